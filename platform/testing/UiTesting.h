#pragma once

#include "platform/system/CString.h"
#include "platform/ui/WinTypes.h"

#include <map>
#include <optional>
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
// The clipboard's text, as another program copies it.
void setClipboardText(const CString& text);
// Ctrl+V to the window with the focus.
bool pressPaste();
// Paste chosen from the edit's context menu (opened with the right mouse button). False when
// the edit cannot be reached or the menu offers no paste.
bool pasteFromContextMenu(CWnd* pEdit);
// The user's choice of a combo box item (as from its drop-down list).
bool chooseComboItem(CWnd* pCombo, int nIndex);
// A click on a tab of a tab control.
bool clickTab(CWnd* pTab, int nIndex);
// Where a tab of a tab control is shown, in the control's client coordinates (empty when the
// control has no such tab).
CRect tabRect(CWnd* pTab, int nIndex);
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
// A row that an open pop-up menu shows: a separator line or an item's text.
struct ShownMenuRow
{
    bool separator = false;
    CString text;
    bool operator==(const ShownMenuRow&) const = default;
};
// Opens the pop-up at the index of the window's menu bar as a person does, takes the rows it
// shows from top to bottom (leaving out those it hides) and closes it again.
std::vector<ShownMenuRow> openMenuBarPopup(CWnd* pWnd, int nPopup);
// The button texts of the message box open now, left to right (empty when none is open).
std::vector<CString> messageBoxButtonTexts();
// The message box open now as it stands on the screen: its frame and the work area of its
// screen, in screen coordinates, and whether a button of it carries an icon.
struct ShownMessageBox
{
    RECT frame;
    RECT workArea;
    bool buttonIcons = false;
};
std::optional<ShownMessageBox> shownMessageBox();

// What the screen would show at a client point of the window if it were redrawn now: its
// surface with the controls on top, composed afresh (unlike shownPixel).
COLORREF redrawnPixel(CWnd* pWnd, int x, int y);
// The client area of the window as the screen shows it now, row by row, without drawing
// anything anew: what was last painted and handed to the window system.
std::vector<COLORREF> shownPixels(CWnd* pWnd);
// What the window's screen holds at a client point after Qt's last repaint: only the regions
// that were scheduled for a repaint change there, unlike redrawnPixel, which composes afresh.
COLORREF shownPixel(CWnd* pWnd, int x, int y);
// The text colour that OnCtlColor gave a static control (black without one).
COLORREF staticTextColor(CWnd* pStatic);
// Whether the window is blocked by an open modal dialog or message box.
bool isBlockedByModal(CWnd* pWnd);

// Counts the paint messages of the windows inside a window (not of the window itself) while
// it lives: every WM_PAINT that passes the filters, whether Qt draws the control or the
// window draws itself. One count at a time.
class PaintMessageCount
{
public:
    explicit PaintMessageCount(CWnd* pWnd);
    ~PaintMessageCount();
    PaintMessageCount(const PaintMessageCount&) = delete;
    PaintMessageCount& operator=(const PaintMessageCount&) = delete;

    // The paint messages counted so far, of each window that got one.
    const std::map<HWND, int>& byWindow() const { return m_counts; }
    int total() const;

private:
    HWND m_hWnd;
    std::map<HWND, int> m_counts;
};

// The UI thread's inbox of sends from other threads.
// True when another thread waits in SendMessage for the UI thread to run its handler.
bool sendsPending();
// From now on the UI thread serves no send: those waiting, and every later one, give 0, and
// posted messages are dropped, as when no application runs.
void stopServingSends();
// The calling thread, the UI thread, serves sends and posted messages again.
void resumeServingSends();

} // namespace platform::testing
