#pragma once

#include "platform/system/CString.h"
#include "platform/ui/WinTypes.h"

#include <functional>
#include <vector>

class CWnd;

// A menu bar (LoadMenu) or a pop-up menu (CreatePopupMenu) of items.
class CMenu
{
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }

    BOOL CreatePopupMenu();
    // The registered menu with the id (Resources.h).
    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();

    // MF_STRING with a command id, MF_SEPARATOR, or MF_POPUP with a pop-up's HMENU as the id
    // (the pop-up then belongs to this menu).
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const CString& text = CString());
    UINT GetMenuItemCount() const;
    // The command id of the item at the position, 0 for a separator, -1 for a pop-up.
    UINT GetMenuItemID(int nPos) const;
    int GetMenuString(UINT nIDItem, CString& text, UINT nFlags) const;
    // The pop-up at the position, or null.
    CMenu* GetSubMenu(int nPos) const;

    // Shows the pop-up menu with its top left corner at (x, y) in screen coordinates and
    // waits until the user chooses or dismisses it; the chosen item's WM_COMMAND is then
    // posted to pWnd. With TPM_RETURNCMD the id is returned instead and nothing is posted.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

private:
    bool m_bOwned = false;
};

namespace platform
{

struct PopupMenuItem
{
    UINT flags = 0;
    UINT id = 0;
    CString text;
};

struct PopupMenuRecord
{
    HWND owner = 0;
    int x = 0;
    int y = 0;
    UINT flags = 0;
    std::vector<PopupMenuItem> items;
};

// Answers pop-up menus instead of a person: returns the id of the chosen item, or 0 to
// dismiss the menu. An empty responder lets a person choose again.
using PopupMenuResponder = std::function<UINT(const PopupMenuRecord&)>;
void setPopupMenuResponderForTesting(PopupMenuResponder responder);

} // namespace platform
