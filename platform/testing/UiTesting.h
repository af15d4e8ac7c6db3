#pragma once

#include "platform/system/CString.h"
#include "platform/ui/WinTypes.h"

#include <vector>

class CWnd;

// Input as a person gives it, for tests: each call builds the window system's events and
// delivers them through the same path as real input, so the application-wide message filter,
// PreTranslateMessage, the dialog rules, disabled windows and windows blocked by an open
// modal dialog or message box behave as with a person. Each returns once the events have been
// delivered (a handler that opens a modal loop runs inside the call).
namespace platform::testing
{

// A left click at the middle of the window. False when the click could not reach it
// (hidden, disabled, or blocked by a modal window).
bool click(CWnd* pWnd);
// The mouse moved, no button held, to a client point of the window. False as for click.
bool moveMouse(CWnd* pWnd, int x, int y);
// A key press and release (virtual-key code) to the window with the focus.
bool pressKey(UINT vk, bool shift = false);
// The two halves of a key stroke, for a key that is held: a key-down (repeat: the keyboard's
// auto-repeat of a key that is down already) and the key-up, each to the window with the
// focus when it is sent.
bool keyDown(UINT vk, bool repeat = false);
bool keyUp(UINT vk);
// Types the text into the window with the focus, one character at a time.
bool typeText(const CString& text);
// The user's choice of a combo box item (as from its drop-down list).
bool chooseComboItem(CWnd* pCombo, int nIndex);
// A click on a tab of a tab control.
bool clickTab(CWnd* pTab, int nIndex);
// The window manager's close box of a top-level window.
bool clickCloseBox(CWnd* pWnd);
// The window manager's minimise box of a top-level window.
bool clickMinimizeBox(CWnd* pWnd);
// A click on the toolbar button at the index (counting separators).
bool clickToolBarButton(CWnd* pToolBar, int nIndex);
// The toolbar button's tooltip as hovering shows it (empty when the owner gave none).
CString hoverToolTip(CWnd* pToolBar, int nIndex);

// The menu bar item with the command id, chosen as a person chooses it in the window's own
// menu bar.
bool chooseMenuItem(CWnd* pWnd, UINT nID);
// The button texts of the message box open now, left to right (empty when none is open).
std::vector<CString> messageBoxButtonTexts();

// What the screen shows at a client point of the window: its surface with the controls on
// top, as composed for display.
COLORREF screenPixel(CWnd* pWnd, int x, int y);
// What the window's screen holds at a client point after Qt's last repaint: only the regions
// that were scheduled for a repaint change there, unlike screenPixel, which composes afresh.
COLORREF shownPixel(CWnd* pWnd, int x, int y);
// The text colour that OnCtlColor gave a static control (black without one).
COLORREF staticTextColor(CWnd* pStatic);
// Whether the window is blocked by an open modal dialog or message box.
bool isBlockedByModal(CWnd* pWnd);

} // namespace platform::testing
