#include "platform/ui/CProgressCtrl.h"

#include "platform/ui/detail/WindowState.h"

#include <QProgressBar>

#include <algorithm>

namespace
{

// A bar that paints itself shows each change through its own WM_PAINT.
void changed(HWND hwnd)
{
    platform::ui::WindowState* state = platform::ui::stateOf(hwnd);
    if (state != nullptr && state->paintsItself)
        platform::ui::invalidate(state, true);
}

} // namespace

BEGIN_MESSAGE_MAP(CProgressCtrl, CWnd)
END_MESSAGE_MAP()

void CProgressCtrl::SetRange(short nLower, short nUpper)
{
    SetRange32(nLower, nUpper);
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    if (QProgressBar* bar = platform::ui::clientOf<QProgressBar>(m_hWnd))
    {
        const int position = bar->value();
        bar->setRange(nLower, nUpper);
        // Qt forgets a position outside the new range; the platform keeps the nearer end.
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
        changed(m_hWnd);
    }
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    const QProgressBar* bar = platform::ui::clientOf<QProgressBar>(m_hWnd);
    nLower = bar != nullptr ? bar->minimum() : 0;
    nUpper = bar != nullptr ? bar->maximum() : 0;
}

int CProgressCtrl::SetPos(int nPos)
{
    QProgressBar* bar = platform::ui::clientOf<QProgressBar>(m_hWnd);
    if (bar == nullptr)
        return 0;
    const int previous = bar->value();
    const int position = std::clamp(nPos, bar->minimum(), bar->maximum());
    // The bar shows nothing new at the position it holds.
    if (position == previous)
        return previous;
    bar->setValue(position);
    changed(m_hWnd);
    return previous;
}

int CProgressCtrl::GetPos() const
{
    const QProgressBar* bar = platform::ui::clientOf<QProgressBar>(m_hWnd);
    return bar != nullptr ? bar->value() : 0;
}
