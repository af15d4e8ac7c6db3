#pragma once

// Private to the ui layer: what the layer keeps for each window, with the Qt widgets behind
// it. Nothing outside platform/ui includes this header.

#include "platform/ui/Message.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinTypes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class CWnd;
class CMenu;
class QMenuBar;

namespace platform::ui
{

struct ControlKindRecord;

enum class WindowKind
{
    Dialog,     // a window built from a dialog template
    Control,    // a control of a template (its kind record says which)
    ControlBar, // a toolbar or a status bar
};

// The registry's target for one window; messages go on to the object bound to it.
struct WindowState final : MessageTarget
{
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND hwnd = 0;
    WindowKind kind = WindowKind::Control;
    const ControlKindRecord* control = nullptr; // controls: what their kind does
    std::uint32_t styles = 0;                   // control styles or dialog styles
    int id = 0;
    CWnd* object = nullptr;            // the object that gets the messages
    std::unique_ptr<CWnd> layerObject; // the layer's own object of a control, if made
    std::vector<CWnd*> boundObjects;   // every object whose m_hWnd is this handle
    HWND parent = 0;                   // the parent window (children only)
    HWND owner = 0;                    // the owner of a top-level window
    std::vector<HWND> children;        // in creation order: a new child goes at the end
    bool groupStart = false;           // starts a group of controls
    // The first child of each id, made from the children as they were then, and made anew
    // when an id is missing or its child has gone: the lamps and texts of a status report are
    // looked up by id many times a second.
    struct ChildIds
    {
        std::vector<HWND> madeFrom;
        std::unordered_map<int, HWND> firstOfId;
    };
    ChildIds childIds;

    QPointer<QWidget> frame;  // top-level windows: the window with caption and menu bar
    QPointer<QWidget> client; // the client area: the surface's widget, or the control
    QFont font;
    int fontSize = 8;

    // The retained surface: what the screen shows of the client area (dialogs, bars and
    // controls that paint themselves).
    QImage surface;
    bool paintsItself = false; // a control whose object handles WM_PAINT
    // What the repaint rules (Repaint.h) keep of the window.
    bool needsPaint = false;
    bool needsErase = false;
    bool paintQueued = false;
    // Drawn into by a drawing context since the screen last showed it, outside its own
    // WM_PAINT; and being shown now, so that the controls on it only repaint over it.
    bool surfaceDrawn = false;
    bool showingDrawnSurface = false;

    std::map<UINT_PTR, int> timers; // timer id -> Qt timer id
    int modalDisableCount = 0;      // open modal windows owned by this one
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    CMenu* menu = nullptr;
    HBITMAP shownBitmap = nullptr; // a picture control's last SetBitmap
    qint64 shownPixmapKey = 0;     // the cache key of the pixels it shows; 0: not known yet
    QColor staticTextColor = Qt::black;

    bool isTopLevel() const { return frame != nullptr; }
    // The widget that is shown and hidden, moved and sized: the frame or the control.
    QWidget* outerWidget() const { return frame ? frame.data() : client.data(); }
};

// The window of a handle, or null.
WindowState* stateOf(HWND hwnd);

// The Qt widget of a control's window, when the window is of that kind; else null.
template <typename Widget> Widget* clientOf(HWND hwnd)
{
    const WindowState* state = stateOf(hwnd);
    return state != nullptr ? qobject_cast<Widget*>(state->client) : nullptr;
}
// The window of a widget: the nearest enclosing widget of a window of the layer, not crossing
// into another top-level window. 0 when there is none.
HWND hwndOfWidget(const QWidget* widget);
void mapWidget(const QWidget* widget, HWND hwnd);
void unmapWidget(const QWidget* widget);

// Makes a state, registers it and binds the object; the caller fills in the rest.
WindowState* createState(WindowKind kind, CWnd* object);
// The top-level window that contains the window (itself when it is one).
WindowState* topLevelOf(WindowState* state);
// The window's first child, in creation order, with the id; null when it has none.
WindowState* childWithId(WindowState* parent, int id);
// Destroys a window and everything inside it (WM_DESTROY first, to the window, then to its
// children), unbinds the objects and deletes the widgets.
void destroyWindowTree(HWND hwnd);

// Installs the layer into the windowing application once: the message filter, font
// substitutes, no quitting when the last window closes.
void ensureUiLayer();
// The installed families that stand in for the templates' fonts, the preferred one first.
const QStringList& standInFamilies();

// The controls of the control's group, in template order: from the control that starts the
// group to the last one before the next group starts.
std::vector<WindowState*> groupOf(const WindowState* control);

// Sends a control's notification to its parent: WM_COMMAND(MAKEWPARAM(id, code), hwnd).
void notifyParent(WindowState* control, UINT code);

// A message taken from the queue (input, timer, paint): PreTranslateMessage of the target and
// its ancestors up to the top-level window, then, unless one consumed it, dispatched when
// dispatch is true. True when consumed.
bool translateAndDispatch(MSG& msg, bool dispatch);
// Tests watch every message that translateAndDispatch takes, before its filters (an empty
// function: none is watched).
void watchQueuedMessages(std::function<void(const MSG&)> watch);

// Posts a request that delivers the window's queued WM_PAINT (Repaint.h) once the event loop
// runs; false without an application.
bool queuePaintRequest(HWND hwnd);
// The window's client area in its client widget's coordinates: the whole widget, less the
// thin frame of a control with style::Border, which lies outside the client area.
QRect clientArea(const WindowState* state);
// Gives the surface the size of the client area, keeping what is drawn.
void fitSurface(WindowState* state);
// The background of every window of the layer: the system's colour of a button's face.
QColor windowBackground();
QColor toQColor(COLORREF colour);
COLORREF toColorRef(const QColor& colour);

// Timers of windows.
void startTimer(WindowState* state, UINT_PTR idEvent, UINT elapseMs);
bool stopTimer(WindowState* state, UINT_PTR idEvent);

// The modal windows open now, innermost last: dialogs in DoModal and message boxes' owners.
void pushModal(HWND hwnd);
void popModal(HWND hwnd);
HWND innermostModal();
// The owner that a modal window gets when none is given: the innermost modal dialog, else the
// application's main window.
HWND defaultOwner();

// A control bar's window as a child of the parent's client area; null without a parent window.
WindowState* createBarWindow(CWnd* bar, CWnd* parent, UINT id, DWORD style, QWidget* widget);

// The menu bar of a top-level window from a menu; its items send WM_COMMAND to hwnd.
QMenuBar* createMenuBar(HMENU menu, HWND hwnd);

// The application-wide message filter (installed by ensureUiLayer).
void installMessageFilter();

// The pixel geometry of a template rectangle in dialog units.
QRect mapDialogRect(int x, int y, int cx, int cy, int fontSize);

} // namespace platform::ui
