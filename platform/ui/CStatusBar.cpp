/*
 * Builds a status bar as a plain Qt widget registered as a bar window. Its panes live in a vector,
 * and one label per pane is rebuilt after every change. Before Create, panes are stored but not
 * drawn, because ShowPanes finds no client widget.
 */
#include "platform/ui/CStatusBar.h"

#include "platform/ui/detail/WindowState.h"

#include <QCoreApplication>

#include <QLabel>

namespace
{

// The bar's fixed height, which BarHeight reports, and the gap around and between panes.
constexpr int StatusBarHeight = 22;
constexpr int PaneGap = 2;

} // namespace

CStatusBar::CStatusBar() = default;

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Fails for a bar already created, or when no Qt application exists to host widgets.
    if (m_hWnd != 0 || QCoreApplication::instance() == nullptr)
        return FALSE;
    platform::ui::ensureUiLayer();
    m_dwBarStyle = dwStyle;
    auto* widget = new QWidget;
    widget->setAutoFillBackground(true);
    if (platform::ui::createBarWindow(this, pParentWnd, nID, dwStyle, widget) == nullptr)
    {
        delete widget;
        return FALSE;
    }
    widget->resize(widget->width(), StatusBarHeight);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (lpIDArray == nullptr || nIDCount < 0)
        return FALSE;
    // Every pane starts with width 0, so it shows nothing until SetPaneInfo gives it a width.
    m_panes.assign(static_cast<size_t>(nIDCount), Pane{});
    for (int i = 0; i < nIDCount; ++i)
        m_panes[static_cast<size_t>(i)].id = lpIDArray[i];
    ShowPanes();
    return TRUE;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.id = nID;
    pane.style = nStyle;
    pane.width = cxWidth;
    ShowPanes();
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    nID = 0;
    nStyle = 0;
    cxWidth = 0;
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.id;
    nStyle = pane.style;
    cxWidth = pane.width;
}

// Redraws at once whatever the last argument says.
BOOL CStatusBar::SetPaneText(int nIndex, const CString& text, BOOL)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_panes[static_cast<size_t>(nIndex)].text = text;
    ShowPanes();
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    return m_panes[static_cast<size_t>(nIndex)].text;
}

int CStatusBar::GetCount() const
{
    return static_cast<int>(m_panes.size());
}

// The first pane with the id wins; -1 when none has it.
int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<size_t>(i)].id == nIDFind)
            return i;
    return -1;
}

int CStatusBar::BarHeight() const
{
    return StatusBarHeight;
}

// One sunken label per pane, left to right with their widths; a stretching pane takes what is
// left.
void CStatusBar::ShowPanes()
{
    const platform::ui::WindowState* state = platform::ui::stateOf(m_hWnd);
    if (state == nullptr || !state->client)
        return;
    QWidget* bar = state->client;
    // Only direct QLabel children are deleted, so all pane labels are rebuilt from scratch on each
    // call.
    const QList<QLabel*> old = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(old);
    int x = PaneGap;
    for (const Pane& pane : m_panes)
    {
        auto* label = new QLabel(QString::fromStdWString(pane.text), bar);
        label->setFrameStyle((pane.style & SBPS_NOBORDERS) ? QFrame::NoFrame
                                                           : (QFrame::Panel | QFrame::Sunken));
        // A stretching pane takes the rest from x: in a bar 400 wide after one 100-pixel pane, x =
        // 2+100+2 = 104 and the width is 296.
        const int width = (pane.style & SBPS_STRETCH) ? std::max(0, bar->width() - x) : pane.width;
        // Each label is inset 2 pixels from the top and bottom, so it is 18 pixels high.
        label->setGeometry(x, PaneGap, width, StatusBarHeight - 2 * PaneGap);
        label->show();
        x += width + PaneGap;
    }
}
