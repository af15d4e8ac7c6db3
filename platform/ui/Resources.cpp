/*
 * Keeps the program's dialogs, bitmaps, icons and menus in process-wide maps keyed by id, filled
 * by the register functions and read by the find and load functions. Find returns a pointer into
 * the map, while LoadBitmap and LoadIcon make a new handle from the stored image on each call.
 * Painted images are filled pixel by pixel from the caller's painter.
 */
#include "platform/ui/Resources.h"

#include "platform/ui/detail/GdiObjects.h"

#include <QImage>

#include <cmath>
#include <map>

namespace platform
{

namespace
{

struct Registry
{
    // Each map holds one resource per id, so one id may name a dialog, a bitmap, an icon and a
    // menu at once.
    std::map<UINT, DialogTemplate> dialogs;
    std::map<UINT, QImage> bitmaps;
    std::map<UINT, QImage> icons;
    std::map<UINT, MenuTemplate> menus;
};

Registry& registry()
{
    // Built on first use, so registering from other static initialisers still finds it.
    static Registry instance;
    return instance;
}

QImage painted(int width, int height, const PixelPainter& painter, QImage::Format format)
{
    // A negative size gives an empty image, and the painter is then never called.
    QImage image(std::max(width, 0), std::max(height, 0), format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, painter(x, y));
    return image;
}

// Dialog units per pixel of an 8-point template font at 96 dpi.
constexpr double PixelsPerUnitX = 1.5;
constexpr double PixelsPerUnitY = 1.625;

} // namespace

void registerDialogTemplate(DialogTemplate dialog)
{
    // The id is taken before the template is moved into the map.
    const UINT id = dialog.id;
    registry().dialogs[id] = std::move(dialog);
}

const DialogTemplate* findDialogTemplate(UINT id)
{
    const auto found = registry().dialogs.find(id);
    // The pointer stays valid when the id is registered again, but it then shows the new template.
    return found == registry().dialogs.end() ? nullptr : &found->second;
}

int dialogUnitsToPixelsX(int units, int fontSize)
{
    // For example, 10 units at 8 points gives 15 px, and at 10 points gives 18.75, rounded to 19.
    return static_cast<int>(std::lround(units * PixelsPerUnitX * fontSize / 8.0));
}

int dialogUnitsToPixelsY(int units, int fontSize)
{
    // For example, 10 units at 8 points gives 16.25, rounded to 16.
    return static_cast<int>(std::lround(units * PixelsPerUnitY * fontSize / 8.0));
}

void registerBitmap(UINT id, int width, int height, const PixelPainter& painter)
{
    registry().bitmaps[id] = painted(width, height, painter, QImage::Format_RGB32);
}

void registerBitmapXpm(UINT id, const char* const* xpm)
{
    // XPM images are converted to the same format as painted bitmaps.
    registry().bitmaps[id] = QImage(xpm).convertToFormat(QImage::Format_RGB32);
}

void registerIcon(UINT id, int width, int height, const PixelPainter& painter)
{
    registry().icons[id] = painted(width, height, painter, QImage::Format_ARGB32);
}

void registerIconXpm(UINT id, const char* const* xpm)
{
    registry().icons[id] = QImage(xpm).convertToFormat(QImage::Format_ARGB32);
}

void registerMenu(MenuTemplate menu)
{
    const UINT id = menu.id;
    registry().menus[id] = std::move(menu);
}

const MenuTemplate* findMenu(UINT id)
{
    const auto found = registry().menus.find(id);
    return found == registry().menus.end() ? nullptr : &found->second;
}

SIZE bitmapSize(HBITMAP hBitmap)
{
    if (hBitmap == nullptr)
        return SIZE{};
    const QImage& image = bitmapObject(hBitmap)->image;
    return SIZE{image.width(), image.height()};
}

SIZE iconSize(HICON hIcon)
{
    if (hIcon == nullptr)
        return SIZE{};
    return SIZE{hIcon->image.width(), hIcon->image.height()};
}

COLORREF bitmapPixel(HBITMAP hBitmap, int x, int y)
{
    if (hBitmap == nullptr)
        return 0;
    const QImage& image = bitmapObject(hBitmap)->image;
    // Coordinates outside the image give 0.
    if (!image.valid(x, y))
        return 0;
    // Alpha is dropped, and RGB packs the channels as 0x00BBGGRR.
    const QRgb pixel = image.pixel(x, y);
    return RGB(static_cast<BYTE>(qRed(pixel)), static_cast<BYTE>(qGreen(pixel)),
               static_cast<BYTE>(qBlue(pixel)));
}

} // namespace platform

HBITMAP LoadBitmap(UINT nIDResource)
{
    const auto& bitmaps = platform::registry().bitmaps;
    const auto found = bitmaps.find(nIDResource);
    // Each call makes a new object, which the caller must release.
    return found == bitmaps.end() ? nullptr : new platform::BitmapObject(found->second);
}

HICON LoadIcon(UINT nIDResource)
{
    const auto& icons = platform::registry().icons;
    const auto found = icons.find(nIDResource);
    return found == icons.end() ? nullptr : new platform::IconImage(found->second);
}
