/*
 * Shows a bitmap on a static control's Qt label and keeps the current handle in the window state,
 * where GetBitmap reads it.
 */
#include "platform/ui/CStatic.h"

#include "platform/ui/detail/GdiObjects.h"
#include "platform/ui/detail/Repaint.h"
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
    // The handle is recorded whatever showPicture returns.
    state->shownBitmap = hBitmap;
    if (hBitmap == nullptr)
    {
        // A null bitmap clears the label and the picture key, and still returns the previous
        // handle.
        state->shownPixmapKey = 0;
        label->clear();
        return previous;
    }
    const QPixmap& pixmap = platform::bitmapObject(hBitmap)->pixmap();
    // A picture control takes the size of its bitmap.
    if (platform::ui::showPicture(state, label, pixmap))
        label->resize(pixmap.size());
    return previous;
}

HBITMAP CStatic::GetBitmap() const
{
    const platform::ui::WindowState* state = platform::ui::stateOf(m_hWnd);
    return state != nullptr ? state->shownBitmap : nullptr;
}
