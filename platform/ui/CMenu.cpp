/*
 * Builds menus as trees of MenuData items, either from registered templates or by appending, and
 * shows them through Qt. createMenuBar turns a tree into a menu bar whose choices are sent as
 * WM_COMMAND to a window. TrackPopupMenu shows a pop-up, or asks the responder when one is set.
 * Each Qt action carries its item's command id in its data, and that is how a choice maps back to
 * a command. A CMenu deletes only a tree it created or loaded; wrappers from GetSubMenu point into
 * a parent's tree.
 */
#include "platform/ui/CMenu.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/Resources.h"
#include "platform/ui/detail/GdiObjects.h"
#include "platform/ui/detail/WindowState.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace
{

// A function-local static, so every pop-up sees the one responder last set.
platform::PopupMenuResponder& popupResponder()
{
    static platform::PopupMenuResponder responder;
    return responder;
}

// Copies a template recursively, giving each MF_POPUP item a newly allocated sub-tree built from
// its nested items.
HMENU menuFromTemplate(const std::vector<platform::MenuItemTemplate>& items)
{
    auto* menu = new platform::MenuData;
    for (const platform::MenuItemTemplate& item : items)
    {
        platform::MenuData::Item entry;
        entry.flags = item.flags;
        entry.id = item.id;
        entry.text = CString(item.text);
        if (item.flags & MF_POPUP)
            entry.popup = menuFromTemplate(item.popup);
        menu->items.push_back(std::move(entry));
    }
    return menu;
}

// Draws a menu's separators as the platform does: a row 9 pixels high with an etched line
// across its middle, a grey line over a white one.
class SeparatorStyle : public QProxyStyle
{
public:
    // Parented to the menu it styles, so Qt deletes it with that menu.
    explicit SeparatorStyle(QObject* owner) { setParent(owner); }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const QSize natural = QProxyStyle::sizeFromContents(type, option, size, widget);
        return type == CT_MenuItem && isSeparator(option) ? QSize(natural.width(), RowHeight)
                                                          : natural;
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element != CE_MenuItem || !isSeparator(option))
            return QProxyStyle::drawControl(element, option, painter, widget);
        const QRect row = option->rect;
        // The grey line sits one pixel above the row's centre and the white one on it, 2 pixels in
        // from each side; a row starting at y=20 gets lines at 23 and 24.
        const int middle = row.top() + RowHeight / 2 - 1;
        painter->fillRect(row.left() + Inset, middle, row.width() - 2 * Inset, 1,
                          QColor(160, 160, 160));
        painter->fillRect(row.left() + Inset, middle + 1, row.width() - 2 * Inset, 1, Qt::white);
    }

private:
    static constexpr int RowHeight = 9;
    static constexpr int Inset = 2;

    static bool isSeparator(const QStyleOption* option)
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        return item != nullptr && item->menuItemType == QStyleOptionMenuItem::Separator;
    }
};

// Fills a Qt menu with the items; each string item remembers its command id.
void fillMenu(QMenu* target, const platform::MenuData& menu)
{
    // The platform shows every separator that a menu lists, the first and last ones too.
    target->setSeparatorsCollapsible(false);
    // Each filled menu, nested ones included, gets its own style object owned by that menu.
    target->setStyle(new SeparatorStyle(target));
    for (const platform::MenuData::Item& item : menu.items)
    {
        if (item.flags & MF_SEPARATOR)
        {
            target->addSeparator();
            continue;
        }
        const QString text = QString::fromStdWString(item.text);
        // A pop-up flag with no sub-menu falls through and becomes an ordinary action.
        if ((item.flags & MF_POPUP) && item.popup != nullptr)
        {
            fillMenu(target->addMenu(text), *item.popup);
            continue;
        }
        QAction* action = target->addAction(text);
        // The id stored here is what TrackPopupMenu and the menu bar read back from the chosen
        // action.
        action->setData(item.id);
        action->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
        action->setCheckable((item.flags & MF_CHECKED) != 0);
        action->setChecked((item.flags & MF_CHECKED) != 0);
    }
}

// Sent rather than posted, so the window handles the command before the menu's signal handler
// returns.
void sendCommand(HWND hwnd, UINT id)
{
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

// Copies only the top level for the responder; a pop-up item keeps its flags, id and text but not
// its contents.
std::vector<platform::PopupMenuItem> recordedItems(const platform::MenuData& menu)
{
    std::vector<platform::PopupMenuItem> items;
    for (const platform::MenuData::Item& item : menu.items)
        items.push_back(platform::PopupMenuItem{item.flags, item.id, item.text});
    return items;
}

} // namespace

namespace platform
{

// Takes effect for every later TrackPopupMenu call in the process.
void setPopupMenuResponderForTesting(PopupMenuResponder responder)
{
    popupResponder() = std::move(responder);
}

} // namespace platform

namespace platform::ui
{

// Top-level pop-ups become the bar's menus and top-level string items become actions on the bar
// itself; top-level separators are dropped. A null menu gives a null bar.
QMenuBar* createMenuBar(HMENU menu, HWND hwnd)
{
    if (menu == nullptr)
        return nullptr;
    auto* bar = new QMenuBar;
    for (const MenuData::Item& item : menu->items)
    {
        const QString text = QString::fromStdWString(item.text);
        if ((item.flags & MF_POPUP) && item.popup != nullptr)
        {
            QMenu* popup = bar->addMenu(text);
            fillMenu(popup, *item.popup);
        }
        else if ((item.flags & MF_SEPARATOR) == 0)
        {
            bar->addAction(text)->setData(item.id);
        }
    }
    // Actions in the bar's pop-ups report here too; the id in each action's data goes out as
    // WM_COMMAND to the captured window.
    QObject::connect(bar, &QMenuBar::triggered, bar,
                     [hwnd](QAction* action) { sendCommand(hwnd, action->data().toUInt()); });
    return bar;
}

} // namespace platform::ui

CMenu::CMenu() = default;

CMenu::~CMenu()
{
    DestroyMenu();
}

BOOL CMenu::CreatePopupMenu()
{
    // Fails while a menu is held, so a held tree is never replaced; DestroyMenu comes first.
    if (m_hMenu != nullptr)
        return FALSE;
    m_hMenu = new platform::MenuData;
    m_bOwned = true;
    return TRUE;
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const platform::MenuTemplate* menu = platform::findMenu(nIDResource);
    if (m_hMenu != nullptr || menu == nullptr)
        return FALSE;
    m_hMenu = menuFromTemplate(menu->items);
    m_bOwned = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    // A wrapper from GetSubMenu owns nothing, so it only forgets its handle and the parent keeps
    // the pop-up.
    if (m_bOwned)
        delete m_hMenu;
    m_hMenu = nullptr;
    m_bOwned = false;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CString& text)
{
    if (m_hMenu == nullptr)
        return FALSE;
    platform::MenuData::Item item;
    item.flags = nFlags;
    item.text = text;
    // For a pop-up the id argument carries the pop-up's handle, and the item's id stays 0.
    if (nFlags & MF_POPUP)
        item.popup = reinterpret_cast<HMENU>(nIDNewItem);
    else
        item.id = static_cast<UINT>(nIDNewItem);
    m_hMenu->items.push_back(std::move(item));
    return TRUE;
}

UINT CMenu::GetMenuItemCount() const
{
    return m_hMenu != nullptr ? static_cast<UINT>(m_hMenu->items.size()) : 0;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    // An out-of-range position yields 0, the same as a separator.
    if (m_hMenu == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= m_hMenu->items.size())
        return 0;
    const platform::MenuData::Item& item = m_hMenu->items[static_cast<size_t>(nPos)];
    if (item.flags & MF_POPUP)
        return static_cast<UINT>(-1);
    return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

int CMenu::GetMenuString(UINT nIDItem, CString& text, UINT nFlags) const
{
    text.clear();
    if (m_hMenu == nullptr)
        return 0;
    const auto& items = m_hMenu->items;
    for (size_t i = 0; i < items.size(); ++i)
    {
        // By position the argument is an index, so 2 picks the third item; by command the first
        // matching id wins, searching only this menu's own items.
        const bool found = (nFlags & MF_BYPOSITION) ? i == nIDItem : items[i].id == nIDItem;
        if (found)
        {
            text = items[i].text;
            return text.GetLength();
        }
    }
    return 0;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    if (m_hMenu == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= m_hMenu->items.size())
        return nullptr;
    const HMENU popup = m_hMenu->items[static_cast<size_t>(nPos)].popup;
    if (popup == nullptr)
        return nullptr;
    // Created once and kept in the pop-up's data, so repeated calls return the same pointer for as
    // long as the pop-up lives.
    if (popup->wrapper == nullptr)
    {
        // The pop-up stays its parent menu's; the wrapper does not own it.
        popup->wrapper = std::make_unique<CMenu>();
        popup->wrapper->m_hMenu = popup;
    }
    return popup->wrapper.get();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    if (m_hMenu == nullptr || pWnd == nullptr)
        return FALSE;
    UINT chosen = 0;
    // A set responder answers at once and no Qt menu is shown.
    if (popupResponder())
    {
        platform::PopupMenuRecord record;
        record.owner = pWnd->m_hWnd;
        record.x = x;
        record.y = y;
        record.flags = nFlags;
        record.items = recordedItems(*m_hMenu);
        chosen = popupResponder()(record);
    }
    else
    {
        // exec runs a nested event loop until the user chooses or dismisses.
        QMenu menu;
        fillMenu(&menu, *m_hMenu);
        const QAction* action = menu.exec(QPoint(x, y));
        chosen = action != nullptr ? action->data().toUInt() : 0;
    }
    // Dismissal and failure both return 0 here.
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // Posted, so the command runs after TrackPopupMenu returns; a dismissed menu posts nothing.
    if (chosen != 0)
        pWnd->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return TRUE;
}
