/*
 * Drives the Qt progress bar behind the window handle. Range and position changes clamp the
 * position into the range and then go through the window state, which repaints a control that
 * paints itself.
 */
#include "platform/ui/CProgressCtrl.h"

#include "platform/ui/detail/Repaint.h"
#include "platform/ui/detail/WindowState.h"

#include <QProgressBar>

#include <algorithm>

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
        platform::ui::progressChanged(platform::ui::stateOf(m_hWnd));
    }
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    const QProgressBar* bar = platform::ui::clientOf<QProgressBar>(m_hWnd);
    // Without a bar, both ends read 0.
    nLower = bar != nullptr ? bar->minimum() : 0;
    nUpper = bar != nullptr ? bar->maximum() : 0;
}

int CProgressCtrl::SetPos(int nPos)
{
    QProgressBar* bar = platform::ui::clientOf<QProgressBar>(m_hWnd);
    if (bar == nullptr)
        return 0;
    const int previous = bar->value();
    // SetPos(150) on a 0..100 bar shows 100, while the return value is the position shown before.
    platform::ui::showPosition(platform::ui::stateOf(m_hWnd), bar,
                               std::clamp(nPos, bar->minimum(), bar->maximum()));
    return previous;
}

int CProgressCtrl::GetPos() const
{
    const QProgressBar* bar = platform::ui::clientOf<QProgressBar>(m_hWnd);
    return bar != nullptr ? bar->value() : 0;
}
