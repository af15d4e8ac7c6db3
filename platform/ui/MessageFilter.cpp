// The application-wide filter that turns the input events of the layer's windows, and Qt's
// paints of their controls, into the platform's messages and runs PreTranslateMessage on them
// before Qt delivers them.

#include "platform/system/Clock.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/detail/KeyboardState.h"
#include "platform/ui/detail/Repaint.h"
#include "platform/ui/detail/WindowState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>

#include <set>
#include <utility>

namespace platform::ui
{

namespace
{

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

UINT virtualKeyOf(const QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key)
    {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    default:
        return 0;
    }
}

MSG messageAt(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = tickCount();
    GetCursorPos(&msg.pt);
    return msg;
}

bool filterKey(QWidget* widget, QKeyEvent* event)
{
    // A key event goes to the focus widget first and may then travel up to its parents; only
    // its first delivery is a message.
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr ? widget != focus : !widget->isWindow())
        return false;
    const HWND hwnd = hwndOfWidget(widget);
    const UINT vk = virtualKeyOf(event);
    if (hwnd == 0 || vk == 0)
        return false;
    const bool press = event->type() == QEvent::KeyPress;
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    const UINT message =
        press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lParam = 1;
    if (event->isAutoRepeat())
        lParam |= 0x40000000;
    if (!press)
        lParam |= static_cast<LPARAM>(0xC0000000u);
    MSG msg = messageAt(hwnd, message, vk, lParam);
    const KeyboardState::Scope scope(event->modifiers().testFlag(Qt::ShiftModifier) ||
                                     event->key() == Qt::Key_Backtab);
    return translateAndDispatch(msg, false);
}

// A key pressed in a message box belongs to the box until it is released: its repeats and its
// release reach no window, even after the key-down has closed the box, so a key that answers
// a box (a held one included) does nothing else. True when the event is such a key's.
bool belongsToMessageBox(const QWidget* widget, const QKeyEvent* event)
{
    static std::set<int> held;
    const int key = event->key();
    if (event->type() == QEvent::KeyPress && !event->isAutoRepeat())
    {
        if (qobject_cast<const QMessageBox*>(widget->window()) != nullptr)
            held.insert(key);
        else
            held.erase(key);
        return false;
    }
    if (!held.contains(key))
        return false;
    if (event->type() == QEvent::KeyRelease && !event->isAutoRepeat())
        held.erase(key);
    return true;
}

UINT mouseMessageOf(const QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    const int column = button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 6 : 0;
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
        return WM_LBUTTONDOWN + static_cast<UINT>(column);
    case QEvent::MouseButtonRelease:
        return WM_LBUTTONUP + static_cast<UINT>(column);
    case QEvent::MouseButtonDblClick:
        return WM_LBUTTONDBLCLK + static_cast<UINT>(column);
    default:
        return WM_MOUSEMOVE;
    }
}

WPARAM mouseKeysOf(const QMouseEvent* event)
{
    WPARAM keys = 0;
    if (event->buttons().testFlag(Qt::LeftButton))
        keys |= MK_LBUTTON;
    if (event->buttons().testFlag(Qt::RightButton))
        keys |= MK_RBUTTON;
    if (event->buttons().testFlag(Qt::MiddleButton))
        keys |= MK_MBUTTON;
    if (event->modifiers().testFlag(Qt::ShiftModifier))
        keys |= MK_SHIFT;
    if (event->modifiers().testFlag(Qt::ControlModifier))
        keys |= MK_CONTROL;
    return keys;
}

std::function<void(const MSG&)>& queuedMessageWatch()
{
    static std::function<void(const MSG&)> instance;
    return instance;
}

bool filterMouse(QWidget* widget, QMouseEvent* event)
{
    // A mouse event that the widget ignores travels up to its parents as the same event.
    static const QEvent* lastEvent = nullptr;
    static QEvent::Type lastType = QEvent::None;
    static quint64 lastTimestamp = 0;
    if (event == lastEvent && event->type() == lastType && event->timestamp() == lastTimestamp)
        return false;
    lastEvent = event;
    lastType = event->type();
    lastTimestamp = event->timestamp();

    if (!widget->isEnabled())
        return false;
    const HWND hwnd = hwndOfWidget(widget);
    WindowState* state = stateOf(hwnd);
    if (state == nullptr || !state->client)
        return false;
    const QPoint at = state->client->mapFromGlobal(event->globalPosition().toPoint());
    MSG msg = messageAt(hwnd, mouseMessageOf(event), mouseKeysOf(event),
                        MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y())));
    return translateAndDispatch(msg, false);
}

// Qt is about to draw a control (or a part of one, such as a combo box's edit field): its
// WM_PAINT passes the filters, and Qt's drawing of the control stands for its dispatch. A
// control drawn again only over what a window under it drew is no paint of its own.
bool filterControlPaint(QWidget* widget)
{
    const HWND hwnd = hwndOfWidget(widget);
    const WindowState* state = stateOf(hwnd);
    if (state == nullptr || state->kind != WindowKind::Control || state->paintsItself ||
        repaintsOverDrawnSurface(state))
        return false;
    MSG msg = messageAt(hwnd, WM_PAINT, 0, 0);
    return translateAndDispatch(msg, false);
}

class MessageFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (auto* widget = qobject_cast<QWidget*>(watched))
            {
                auto* key = static_cast<QKeyEvent*>(event);
                return belongsToMessageBox(widget, key) || filterKey(widget, key);
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            if (auto* widget = qobject_cast<QWidget*>(watched))
                return filterMouse(widget, static_cast<QMouseEvent*>(event));
            return false;
        case QEvent::Paint:
            if (auto* widget = qobject_cast<QWidget*>(watched))
                return filterControlPaint(widget);
            return false;
        default:
            return false;
        }
    }
};

} // namespace

void installMessageFilter()
{
    qApp->installEventFilter(new MessageFilter(qApp));
}

void watchQueuedMessages(std::function<void(const MSG&)> watch)
{
    queuedMessageWatch() = std::move(watch);
}

bool translateAndDispatch(MSG& msg, bool dispatch)
{
    if (queuedMessageWatch())
        queuedMessageWatch()(msg);
    for (HWND current = msg.hwnd; current != 0;)
    {
        WindowState* state = stateOf(current);
        if (state == nullptr)
            return false;
        CWnd* object = state->object;
        if (object != nullptr && object->PreTranslateMessage(&msg))
            return true;
        state = stateOf(current);
        if (state == nullptr || state->isTopLevel())
            break;
        current = state->parent;
    }
    if (dispatch)
        ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    return false;
}

} // namespace platform::ui
