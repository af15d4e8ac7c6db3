#pragma once

// Private to the ui layer: the contents of the drawing-object, icon and menu handles.

#include "platform/system/CString.h"
#include "platform/ui/WinTypes.h"

#include <QImage>
#include <QPixmap>

#include <memory>
#include <vector>

class CMenu;

namespace platform
{

struct BitmapObject final : GdiBitmap
{
    explicit BitmapObject(QImage pixels, bool isShared = false)
        : image(std::move(pixels)), shared(isShared)
    {
    }
    QImage image; // Format_RGB32
    bool shared;  // a template's picture, kept by the layer: DeleteObject leaves it

    // The pixels as a picture control shows them, converted again only after a drawing
    // has changed the image.
    const QPixmap& pixmap()
    {
        if (shownImageKey != image.cacheKey())
        {
            shown = QPixmap::fromImage(image);
            shownImageKey = image.cacheKey();
        }
        return shown;
    }

private:
    QPixmap shown;
    qint64 shownImageKey = 0;
};

struct PenObject final : GdiPen
{
    PenObject(int penStyle, int penWidth, COLORREF penColor)
        : style(penStyle), width(penWidth), color(penColor)
    {
    }
    int style;
    int width;
    COLORREF color;
};

struct BrushObject final : GdiBrush
{
    explicit BrushObject(COLORREF brushColor, bool isStock = false)
        : color(brushColor), stock(isStock)
    {
    }
    COLORREF color;
    bool stock; // a system brush: DeleteObject leaves it
};

struct IconImage
{
    explicit IconImage(QImage pixels) : image(std::move(pixels)) {}
    QImage image; // Format_ARGB32
};

struct MenuData
{
    struct Item
    {
        UINT flags = 0;
        UINT id = 0;
        CString text;
        HMENU popup = nullptr; // owned by this menu
    };
    std::vector<Item> items;
    std::unique_ptr<CMenu> wrapper; // the CMenu that GetSubMenu gives for this pop-up
    ~MenuData();
};

inline BitmapObject* bitmapObject(HBITMAP h)
{
    return static_cast<BitmapObject*>(h);
}

} // namespace platform
