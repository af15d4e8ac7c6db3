/*
 * Keeps the ui layer's window records, owned by a map keyed by handle, and a map from Qt widgets
 * back to the handles they show. A dispatcher object on the UI thread delivers queued paint
 * requests and timer ticks, and frees the records of destroyed windows later. createState
 * registers a handle and binds the object to it. destroyWindowTree sends WM_DESTROY down the tree,
 * then releases each window's timers, widget entries, registry entry, bound objects and modal
 * entry, and hands the record to the dispatcher. The rest are shared helpers: child lookup by id,
 * radio groups, timers, the modal stack, drawn surfaces, colours and dialog units.
 */
#include "platform/ui/detail/WindowState.h"

#include "platform/ui/CGdiObject.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/PlatformConstants.h"
#include "platform/ui/detail/Repaint.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace platform::ui
{

namespace
{

// Owns every record. The raw pointers that stateOf returns stay usable until retireState moves the
// record out of this map.
std::unordered_map<HWND, std::unique_ptr<WindowState>>& states()
{
    static std::unordered_map<HWND, std::unique_ptr<WindowState>> instance;
    return instance;
}

// Holds a frame's and a client's widget against their window; hwndOfWidget walks up from any
// widget to the nearest entry.
QHash<const QWidget*, HWND>& widgetWindows()
{
    static QHash<const QWidget*, HWND> instance;
    return instance;
}

// Registered once at static initialisation, so customEvent can tell a paint request from a retire
// request by type alone.
const QEvent::Type PaintRequestType = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type RetireType = static_cast<QEvent::Type>(QEvent::registerEventType());

class PaintRequest : public QEvent
{
public:
    explicit PaintRequest(HWND target) : QEvent(PaintRequestType), hwnd(target) {}
    HWND hwnd;
};

struct TimerBinding
{
    HWND hwnd;
    UINT_PTR idEvent;
};

// Lives on the UI thread: delivers queued paint requests and the windows' timer ticks, and
// frees the records of destroyed windows once nothing on the stack can still use them.
class LayerDispatcher : public QObject
{
public:
    void queuePaint(HWND hwnd)
    {
        // Posted at low priority, so events of normal priority that are already queued are handled
        // first.
        QCoreApplication::postEvent(this, new PaintRequest(hwnd), Qt::LowEventPriority);
    }

    int startWindowTimer(HWND hwnd, UINT_PTR idEvent, UINT elapseMs)
    {
        // An elapse of 0 is raised to 1 ms. Qt returns 0 when it cannot start a timer, and then no
        // binding is kept.
        const int id =
            QObject::startTimer(static_cast<int>(std::max<UINT>(elapseMs, 1)), Qt::PreciseTimer);
        if (id != 0)
            m_timers[id] = TimerBinding{hwnd, idEvent};
        return id;
    }

    void stopWindowTimer(int qtTimerId)
    {
        QObject::killTimer(qtTimerId);
        m_timers.erase(qtTimerId);
    }

    void retire(std::unique_ptr<WindowState> state)
    {
        // Only the first record retired since the last clear posts an event. Every record retired
        // before that event arrives is freed with it, after the handler that destroyed the window
        // has returned.
        if (m_retired.empty())
            QCoreApplication::postEvent(this, new QEvent(RetireType));
        m_retired.push_back(std::move(state));
    }

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == PaintRequestType)
            deliverQueuedPaint(static_cast<PaintRequest*>(event)->hwnd);
        else if (event->type() == RetireType)
            m_retired.clear();
    }

    void timerEvent(QTimerEvent* event) override
    {
        // A tick of a timer that was stopped meanwhile is dropped.
        const auto found = m_timers.find(event->timerId());
        if (found == m_timers.end())
            return;
        MSG msg;
        msg.hwnd = found->second.hwnd;
        msg.message = WM_TIMER;
        msg.wParam = found->second.idEvent;
        translateAndDispatch(msg, true);
    }

private:
    std::unordered_map<int, TimerBinding> m_timers;
    std::vector<std::unique_ptr<WindowState>> m_retired;
};

LayerDispatcher* dispatcher()
{
    // Created only once a QCoreApplication exists. Until then it is null, and callers skip
    // painting and timers.
    static LayerDispatcher* instance = nullptr;
    if (instance == nullptr && QCoreApplication::instance() != nullptr)
        instance = new LayerDispatcher;
    return instance;
}

std::vector<HWND>& modalStack()
{
    static std::vector<HWND> instance;
    return instance;
}

void retireState(HWND hwnd)
{
    auto found = states().find(hwnd);
    if (found == states().end())
        return;
    std::unique_ptr<WindowState> state = std::move(found->second);
    states().erase(found);
    // Without a dispatcher the moved record is freed when this function returns.
    if (LayerDispatcher* d = dispatcher())
        d->retire(std::move(state));
}

// Everything of the window but its children: timers, widget map, registry, objects.
void releaseWindow(WindowState* state)
{
    // Stopping needs the dispatcher; the map is cleared either way.
    for (const auto& [idEvent, qtTimerId] : state->timers)
        if (LayerDispatcher* d = dispatcher())
            d->stopWindowTimer(qtTimerId);
    state->timers.clear();
    unmapWidget(state->frame);
    unmapWidget(state->client);
    unregisterWindow(state->hwnd);
    // The bound objects lose their handle, so they no longer refer to a window that is gone.
    for (CWnd* object : state->boundObjects)
        object->m_hWnd = 0;
    state->boundObjects.clear();
    if (WindowState* parent = stateOf(state->parent))
        std::erase(parent->children, state->hwnd);
    popModal(state->hwnd);
}

void destroyTree(HWND hwnd)
{
    WindowState* state = stateOf(hwnd);
    if (state == nullptr)
        return;
    ::SendMessage(hwnd, WM_DESTROY, 0, 0);
    // Looked up again, since a WM_DESTROY handler may itself have destroyed this window and
    // retired its record.
    state = stateOf(hwnd);
    if (state == nullptr)
        return;
    // Copied, since releasing each child erases it from this parent's children.
    const std::vector<HWND> children = state->children;
    for (const HWND child : children)
        destroyTree(child);
    // Runs after the children are gone, so the parent is released last while its WM_DESTROY was
    // sent first.
    releaseWindow(state);
    retireState(hwnd);
}

} // namespace

LRESULT WindowState::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* target = object;
    // With no bound object the message is answered with 0.
    return target == nullptr ? 0 : target->WindowProc(message, wParam, lParam);
}

WindowState* stateOf(HWND hwnd)
{
    if (hwnd == 0)
        return nullptr;
    const auto found = states().find(hwnd);
    return found == states().end() ? nullptr : found->second.get();
}

HWND hwndOfWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
    {
        const auto found = widgetWindows().constFind(w);
        if (found != widgetWindows().constEnd())
            return found.value();
        // The walk stops at a top-level widget, so a widget is never attributed to a window beyond
        // its own top-level window.
        if (w->isWindow())
            return 0;
    }
    return 0;
}

void mapWidget(const QWidget* widget, HWND hwnd)
{
    if (widget != nullptr)
        widgetWindows().insert(widget, hwnd);
}

void unmapWidget(const QWidget* widget)
{
    if (widget != nullptr)
        widgetWindows().remove(widget);
}

WindowState* createState(WindowKind kind, CWnd* object)
{
    auto state = std::make_unique<WindowState>();
    WindowState* raw = state.get();
    raw->kind = kind;
    // The handle is the registry's next counter value, so handles are never reused within a run.
    raw->hwnd = registerWindow(raw);
    raw->object = object;
    if (object != nullptr)
    {
        // The layer's own object is bound at once; objects bound later are added to boundObjects
        // elsewhere.
        object->m_hWnd = raw->hwnd;
        raw->boundObjects.push_back(object);
    }
    states().emplace(raw->hwnd, std::move(state));
    return raw;
}

WindowState* topLevelOf(WindowState* state)
{
    while (state != nullptr && !state->isTopLevel())
        state = stateOf(state->parent);
    return state;
}

WindowState* childWithId(WindowState* parent, int id)
{
    if (parent == nullptr)
        return nullptr;
    WindowState::ChildIds& index = parent->childIds;
    // Children are only ever added at the end: a child found that still exists is still the
    // first of its id.
    const auto found = index.firstOfId.find(id);
    // A cached handle whose window was destroyed yields null from stateOf, and the index is then
    // checked for staleness.
    if (found != index.firstOfId.end())
        if (WindowState* child = stateOf(found->second))
            return child;
    // When the children are unchanged since the index was built, a missing id is a real miss and
    // nothing is rebuilt.
    if (index.madeFrom == parent->children)
        return nullptr;
    index.madeFrom = parent->children;
    index.firstOfId.clear();
    for (const HWND child : parent->children)
        if (const WindowState* state = stateOf(child))
            index.firstOfId.emplace(state->id, child);
    const auto made = index.firstOfId.find(id);
    return made != index.firstOfId.end() ? stateOf(made->second) : nullptr;
}

void destroyWindowTree(HWND hwnd)
{
    WindowState* state = stateOf(hwnd);
    if (state == nullptr)
        return;
    // A QPointer, since handlers run during destroyTree may delete the widget themselves.
    QPointer<QWidget> outer = state->outerWidget();
    destroyTree(hwnd);
    if (outer)
    {
        outer->hide();
        // Deleted from the event loop rather than inside this call.
        outer->deleteLater();
    }
}

void ensureUiLayer()
{
    static bool installed = false;
    // Runs once, and only once the application exists.
    if (installed || QCoreApplication::instance() == nullptr)
        return;
    installed = true;
    installMessageFilter();
    // Closing the last window does not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    for (const char* family :
         {"MS Shell Dlg", "MS Shell Dlg 2", "Microsoft Sans Serif", "SimSun", "宋体", "System"})
        QFont::insertSubstitutions(QString::fromUtf8(family), standInFamilies());
}

const QStringList& standInFamilies()
{
    // The templates name the platform's fonts. WenQuanYi Micro Hei draws Chinese, and its
    // Latin letters and digits are as wide as the platform's dialog font's (a digit 6 pixels
    // at 8 points), so that a text fits the control sized for it; DejaVu Sans draws what
    // WenQuanYi lacks.
    static const QStringList families{QStringLiteral("WenQuanYi Micro Hei"),
                                      QStringLiteral("DejaVu Sans")};
    return families;
}

std::vector<WindowState*> groupOf(const WindowState* control)
{
    const WindowState* parent = stateOf(control != nullptr ? control->parent : 0);
    if (parent == nullptr)
        return {};
    const auto& siblings = parent->children;
    const auto self = std::find(siblings.begin(), siblings.end(), control->hwnd);
    if (self == siblings.end())
        return {};
    auto first = self;
    // Walks back to the nearest sibling that starts a group, or to the first sibling, then forward
    // to the next start. Example: R1(start), R2, R3, E(start): R3 gives R1, R2, R3.
    while (first != siblings.begin() && !stateOf(*first)->groupStart)
        --first;
    std::vector<WindowState*> group{stateOf(*first)};
    for (auto it = std::next(first); it != siblings.end() && !stateOf(*it)->groupStart; ++it)
        group.push_back(stateOf(*it));
    return group;
}

void notifyParent(WindowState* control, UINT code)
{
    ::SendMessage(control->parent, WM_COMMAND,
                  MAKEWPARAM(static_cast<WORD>(control->id), static_cast<WORD>(code)),
                  static_cast<LPARAM>(control->hwnd));
}

bool queuePaintRequest(HWND hwnd)
{
    LayerDispatcher* d = dispatcher();
    if (d == nullptr)
        return false;
    d->queuePaint(hwnd);
    return true;
}

QRect clientArea(const WindowState* state)
{
    if (state == nullptr || !state->client)
        return {};
    const QRect whole = state->client->rect();
    // A bordered control loses one pixel on each side for the frame. Example: 100×20 gives 98×18.
    const bool framed = state->kind == WindowKind::Control && (state->styles & style::Border) != 0;
    return framed ? whole.adjusted(1, 1, -1, -1) : whole;
}

void fitSurface(WindowState* state)
{
    if (state == nullptr || !state->client)
        return;
    // At least 1×1. The old pixels stay at the top left, a grown area takes the window background,
    // and shrinking crops.
    const QSize size = clientArea(state).size().expandedTo(QSize(1, 1));
    if (state->surface.size() == size)
        return;
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(windowBackground());
    if (!state->surface.isNull())
    {
        QPainter painter(&grown);
        painter.drawImage(0, 0, state->surface);
    }
    state->surface = std::move(grown);
}

QColor windowBackground()
{
    return toQColor(GetSysColor(COLOR_BTNFACE));
}

QColor toQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF toColorRef(const QColor& colour)
{
    return RGB(static_cast<BYTE>(colour.red()), static_cast<BYTE>(colour.green()),
               static_cast<BYTE>(colour.blue()));
}

void startTimer(WindowState* state, UINT_PTR idEvent, UINT elapseMs)
{
    LayerDispatcher* d = dispatcher();
    if (d == nullptr)
        return;
    // Starting an id that already runs replaces its timer, so one window never has two ticks for
    // one id.
    stopTimer(state, idEvent);
    const int qtTimerId = d->startWindowTimer(state->hwnd, idEvent, elapseMs);
    // On failure the id is left with no timer.
    if (qtTimerId != 0)
        state->timers[idEvent] = qtTimerId;
}

bool stopTimer(WindowState* state, UINT_PTR idEvent)
{
    const auto found = state->timers.find(idEvent);
    if (found == state->timers.end())
        return false;
    if (LayerDispatcher* d = dispatcher())
        d->stopWindowTimer(found->second);
    state->timers.erase(found);
    return true;
}

void pushModal(HWND hwnd)
{
    modalStack().push_back(hwnd);
}

void popModal(HWND hwnd)
{
    auto& stack = modalStack();
    // Removes the last occurrence only. std::next(found).base() is the forward iterator to the
    // same element.
    const auto found = std::find(stack.rbegin(), stack.rend(), hwnd);
    if (found != stack.rend())
        stack.erase(std::next(found).base());
}

HWND innermostModal()
{
    const auto& stack = modalStack();
    // Skips handles of windows destroyed while still on the stack.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (stateOf(*it) != nullptr)
            return *it;
    return 0;
}

HWND defaultOwner()
{
    if (const HWND modal = innermostModal())
        return modal;
    // With no modal window, the main window is the owner, or none.
    CWnd* mainWnd = AfxGetMainWnd();
    return mainWnd == nullptr ? 0 : mainWnd->m_hWnd;
}

QRect mapDialogRect(int x, int y, int cx, int cy, int fontSize)
{
    // Both edges are converted and then subtracted, rather than converting cx and cy, so controls
    // that adjoin in dialog units adjoin in pixels.
    const int left = dialogUnitsToPixelsX(x, fontSize);
    const int top = dialogUnitsToPixelsY(y, fontSize);
    const int right = dialogUnitsToPixelsX(x + cx, fontSize);
    const int bottom = dialogUnitsToPixelsY(y + cy, fontSize);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace platform::ui
