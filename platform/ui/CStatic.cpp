#include "platform/ui/CStatic.h"

#include "platform/ui/detail/GdiObjects.h"
#include "platform/ui/detail/WindowState.h"

#include <QLabel>

BEGIN_MESSAGE_MAP(CStatic, CWnd)
END_MESSAGE_MAP()

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
    platform::ui::WindowState* state = platform::ui::stateOf(m_hWnd);
    auto* label = state != nullptr ? qobject_cast<QLabel*>(state->client) : nullptr;
    if (label == nullptr)
        return nullptr;
    const HBITMAP previous = state->shownBitmap;
    state->shownBitmap = hBitmap;
    if (hBitmap == nullptr)
    {
        state->shownPixmapKey = 0;
        label->clear();
        return previous;
    }
    const QPixmap& pixmap = platform::bitmapObject(hBitmap)->pixmap();
    // A lamp set again to what it shows is not drawn again. The label gives its picture only
    // as a copy: it is asked once, for the picture of its template.
    if (state->shownPixmapKey == 0)
        state->shownPixmapKey = label->pixmap().cacheKey();
    if (state->shownPixmapKey == pixmap.cacheKey())
        return previous;
    label->setPixmap(pixmap);
    state->shownPixmapKey = pixmap.cacheKey();
    // A picture control takes the size of its bitmap.
    label->resize(pixmap.size());
    return previous;
}

HBITMAP CStatic::GetBitmap() const
{
    const platform::ui::WindowState* state = platform::ui::stateOf(m_hWnd);
    return state != nullptr ? state->shownBitmap : nullptr;
}
