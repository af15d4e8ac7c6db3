/*
 * Maps tab control calls to the UserTabBar inside the TabControl widget behind the window handle.
 * When the handle is not a tab control, each call does nothing and returns -1 or 0.
 */
#include "platform/ui/CTabCtrl.h"

#include "platform/ui/detail/ControlKinds.h"
#include "platform/ui/detail/Widgets.h"
#include "platform/ui/detail/WindowState.h"

#include <algorithm>

namespace
{

platform::ui::UserTabBar* tabBarOf(HWND hwnd)
{
    const platform::ui::WindowState* state = platform::ui::stateOf(hwnd);
    // The kind is checked first, so the static_cast below only ever sees a TabControl client.
    if (state == nullptr || platform::ui::kindOf(state).kind != platform::ControlKind::TabControl ||
        !state->client)
        return nullptr;
    return static_cast<platform::ui::TabControl*>(state->client.data())->tabBar();
}

} // namespace

BEGIN_MESSAGE_MAP(CTabCtrl, CWnd)
END_MESSAGE_MAP()

LONG CTabCtrl::InsertItem(int nItem, const CString& text)
{
    platform::ui::UserTabBar* bar = tabBarOf(m_hWnd);
    if (bar == nullptr || nItem < 0)
        return -1;
    // A first tab becomes current; that is no user's choice.
    const int current = bar->currentIndex();
    // A position past the end appends; nItem 9 with 3 tabs inserts at 3.
    const int index = bar->insertTab(std::min(nItem, bar->count()), QString::fromStdWString(text));
    // current < 0 means the bar had no tabs, so the new tab is selected through the program's
    // path, the one SetCurSel uses.
    if (current < 0)
        bar->setCurrentFromProgram(0);
    return index;
}

int CTabCtrl::GetItemCount() const
{
    const platform::ui::UserTabBar* bar = tabBarOf(m_hWnd);
    return bar != nullptr ? bar->count() : 0;
}

int CTabCtrl::GetCurSel() const
{
    const platform::ui::UserTabBar* bar = tabBarOf(m_hWnd);
    return bar != nullptr ? bar->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int nItem)
{
    platform::ui::UserTabBar* bar = tabBarOf(m_hWnd);
    if (bar == nullptr || nItem < 0 || nItem >= bar->count())
        return -1;
    const int previous = bar->currentIndex();
    bar->setCurrentFromProgram(nItem);
    return previous;
}
