/*
 * Implements the GDI handle calls and the pen, brush and bitmap wrappers over heap-allocated
 * platform objects, where a handle points at a GdiObject subclass. A wrapper takes ownership
 * through Attach only while it is empty, and Detach gives it up. The wrapper's DeleteObject passes
 * the handle to the global DeleteObject, which frees it unless it is a stock brush or a shared
 * bitmap. System brushes come from a per-index cache.
 */
#include "platform/ui/detail/GdiObjects.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/PlatformConstants.h"
#include "platform/ui/Resources.h"

#include <QImage>

#include <map>
#include <memory>

namespace platform
{

GdiObject::~GdiObject() = default;

MenuData::~MenuData()
{
    // A menu owns its popup submenus, so destroying it destroys the whole tree below it.
    for (const Item& item : items)
        delete item.popup;
}

COLORREF penColor(HPEN hPen)
{
    return hPen != nullptr ? static_cast<const PenObject*>(hPen)->color : 0;
}

COLORREF brushColor(HBRUSH hBrush)
{
    return hBrush != nullptr ? static_cast<const BrushObject*>(hBrush)->color : 0;
}

} // namespace platform

BOOL DeleteObject(HGDIOBJ hObject)
{
    if (hObject == nullptr)
        return FALSE;
    // Stock brushes and shared bitmaps report success without being freed, so other holders keep a
    // valid handle.
    if (const auto* brush = dynamic_cast<const platform::BrushObject*>(hObject);
        brush != nullptr && brush->stock)
        return TRUE;
    if (const auto* bitmap = dynamic_cast<const platform::BitmapObject*>(hObject);
        bitmap != nullptr && bitmap->shared)
        return TRUE;
    delete hObject;
    return TRUE;
}

BOOL DestroyIcon(HICON hIcon)
{
    if (hIcon == nullptr)
        return FALSE;
    delete hIcon;
    return TRUE;
}

COLORREF GetSysColor(int nIndex)
{
    switch (nIndex)
    {
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
        return RGB(0, 0, 0);
    case COLOR_WINDOWFRAME:
        return RGB(100, 100, 100);
    default:
        // Every index other than the three named ones gets light grey.
        return RGB(240, 240, 240);
    }
}

HBRUSH GetSysColorBrush(int nIndex)
{
    static std::map<int, std::unique_ptr<platform::BrushObject>> brushes;
    // Each index gets one brush, created on first request and kept for the process's life, so
    // repeated calls return the same handle.
    auto& brush = brushes[nIndex];
    if (brush == nullptr)
        brush = std::make_unique<platform::BrushObject>(GetSysColor(nIndex), true);
    return brush.get();
}

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (m_hObject != nullptr || hObject == nullptr)
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    ::DeleteObject(Detach());
    return TRUE;
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    CreatePen(nPenStyle, nWidth, crColor);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // A width of 0 or less is stored as 1.
    return Attach(new platform::PenObject(nPenStyle, std::max(nWidth, 1), crColor));
}

CBrush::CBrush(COLORREF crColor)
{
    CreateSolidBrush(crColor);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(new platform::BrushObject(crColor));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    HBITMAP bitmap = ::LoadBitmap(nIDResource);
    if (bitmap == nullptr)
        return FALSE;
    // Attach fails when the wrapper already holds a handle, and the loaded bitmap is then freed
    // rather than left unowned.
    if (!Attach(bitmap))
    {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight)
{
    // The device context is not used, and each side is at least 1 pixel, so a request for 0 by 0
    // gives a 1 by 1 black image.
    QImage image(std::max(nWidth, 1), std::max(nHeight, 1), QImage::Format_RGB32);
    image.fill(Qt::black);
    return Attach(new platform::BitmapObject(std::move(image)));
}
