/*
 * Turns test calls into Qt events sent synchronously with QApplication::sendEvent, so filters and
 * handlers have run by the time each call returns. Input helpers map a CWnd to its WindowState's
 * client or frame widget, check that a person could reach it (visible, enabled, not blocked by a
 * modal top-level window) and return false without sending when they could not. Key helpers
 * translate virtual-key codes to Qt keys and target the focus widget or, failing that, the active
 * window. Pixel helpers either render the client afresh with grab or read the window system's copy
 * with grabWindow.
 */
#include "platform/testing/UiTesting.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/detail/SendInbox.h"
#include "platform/ui/detail/Widgets.h"
#include "platform/ui/detail/WindowState.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace platform::testing
{

namespace
{

QWidget* widgetOf(CWnd* pWnd)
{
    // A null CWnd maps to handle 0; a handle with no registered state yields nullptr, which the
    // callers treat as a window that cannot be reached.
    ui::WindowState* state = ui::stateOf(pWnd != nullptr ? pWnd->m_hWnd : 0);
    return state != nullptr ? state->client.data() : nullptr;
}

QWidget* frameOf(CWnd* pWnd)
{
    // The close, minimise and menu-bar helpers work on this frame widget, while clicks, keys and
    // pixels use the client widget.
    ui::WindowState* state = ui::stateOf(pWnd != nullptr ? pWnd->m_hWnd : 0);
    return state != nullptr ? state->frame.data() : nullptr;
}

bool descendsFrom(const QWidget* widget, const QWidget* ancestor)
{
    // The walk starts at the widget itself, so a widget counts as descending from itself.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// As Qt's window system blocks input: an application-modal window blocks every other
// window, a window-modal one the windows that it descends from.
bool blocked(const QWidget* widget)
{
    const QWidget* window = widget->window();
    for (const QWidget* top : QApplication::topLevelWidgets())
    {
        // A modal window never blocks itself or the windows inside it, so the widget's own window
        // and its ancestors are skipped, as are hidden and non-modal windows.
        if (!top->isVisible() || top == window || top->windowModality() == Qt::NonModal ||
            descendsFrom(window, top))
            continue;
        if (top->windowModality() == Qt::ApplicationModal)
            return true;
        // A window-modal top-level blocks only the window it hangs under, for example a dialog
        // parented to this frame; unrelated windows stay usable.
        if (descendsFrom(top, window))
            return true;
    }
    return false;
}

bool reachable(const QWidget* widget)
{
    // sendEvent would deliver to a hidden or disabled widget too, so without this check a test
    // could click where a person could not.
    return widget != nullptr && widget->isVisible() && widget->isEnabled() && !blocked(widget);
}

void sendClick(QWidget* widget, QPoint at)
{
    // The point is local to the widget; the global point is derived from it. The release reports
    // no buttons held, since the button is up by then.
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

QWidget* keyTarget()
{
    // Falls back to the active window so keys still reach a window whose children have no focus;
    // nullptr when no window is active.
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

int qtKeyOf(UINT vk, bool shift)
{
    // Qt's letter and digit keys use the same codes as these virtual keys, so 'C' gives Qt::Key_A
    // + 2, which is Qt::Key_C.
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + static_cast<int>(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + static_cast<int>(vk - '0');
    switch (vk)
    {
    case VK_TAB:
        // Shift+Tab becomes Backtab, the key Qt uses to move the focus backwards.
        return shift ? Qt::Key_Backtab : Qt::Key_Tab;
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_ESCAPE:
        return Qt::Key_Escape;
    case VK_BACK:
        return Qt::Key_Backspace;
    case VK_SPACE:
        return Qt::Key_Space;
    case VK_DELETE:
        return Qt::Key_Delete;
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_UP:
        return Qt::Key_Up;
    case VK_DOWN:
        return Qt::Key_Down;
    case VK_HOME:
        return Qt::Key_Home;
    case VK_END:
        return Qt::Key_End;
    // Unmapped codes give Key_unknown, which makes pressKey, keyDown and keyUp return false
    // without sending anything.
    default:
        return Qt::Key_unknown;
    }
}

QString keyText(int key)
{
    // The text a press carries: letters and digits always lower-case, since shift is not looked at
    // here (Qt::Key_A gives "a"); Return a carriage return; keys without text, such as the arrows,
    // Delete or Backtab, an empty string.
    switch (key)
    {
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QString(QChar(0x1B));
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_Backspace:
        return QString(QChar(0x08));
    default:
        if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
            return QString(QChar(key)).toLower();
        return QString();
    }
}

bool sendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWidget* target = keyTarget();
    // A blocked focus target gets no press at all and the call reports false.
    if (target == nullptr || blocked(target))
        return false;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    // The press may have moved the focus (Tab) or closed the window (Enter, Esc).
    if (QWidget* after = keyTarget())
    {
        // When no window is left to receive it, the release is skipped and the call still reports
        // true, since the press was delivered.
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(after, &release);
    }
    return true;
}

} // namespace

bool click(CWnd* pWnd)
{
    QWidget* widget = widgetOf(pWnd);
    if (!reachable(widget))
        return false;
    // The click lands on the centre of the client widget's rectangle.
    sendClick(widget, widget->rect().center());
    return true;
}

bool moveMouse(CWnd* pWnd, int x, int y)
{
    QWidget* widget = widgetOf(pWnd);
    if (!reachable(widget))
        return false;
    // x and y are local to the client widget; handlers that read screen positions get the mapped
    // global point.
    const QPointF local(x, y);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    return true;
}

bool pressKey(UINT vk, bool shift)
{
    const int key = qtKeyOf(vk, shift);
    if (key == Qt::Key_unknown)
        return false;
    // Shift goes only as a modifier; pressKey('A', true) sends Key_A with ShiftModifier and the
    // text "a".
    return sendKey(key, shift ? Qt::ShiftModifier : Qt::NoModifier, keyText(key));
}

bool keyDown(UINT vk, bool repeat)
{
    const int key = qtKeyOf(vk, false);
    QWidget* target = keyTarget();
    if (key == Qt::Key_unknown || target == nullptr || blocked(target))
        return false;
    // The repeat flag marks the press as an auto-repeat of a key that is already down.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText(key), repeat);
    QApplication::sendEvent(target, &press);
    return true;
}

bool keyUp(UINT vk)
{
    const int key = qtKeyOf(vk, false);
    QWidget* target = keyTarget();
    // Unlike keyDown, a blocked target still gets the release, so a key pressed before a modal
    // window opened is let go.
    if (key == Qt::Key_unknown || target == nullptr)
        return false;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, keyText(key));
    QApplication::sendEvent(target, &release);
    return true;
}

bool typeText(const CString& text)
{
    // Letters and digits go as their upper-case Qt key code, other characters as Key_unknown;
    // every event carries the typed character as its text. Typing stops at the first character
    // that cannot be delivered, leaving the earlier ones typed.
    for (const QChar c : QString::fromStdWString(text))
        if (!sendKey(c.isLetterOrNumber() ? static_cast<int>(c.toUpper().unicode())
                                          : static_cast<int>(Qt::Key_unknown),
                     Qt::NoModifier, QString(c)))
            return false;
    return true;
}

void setClipboardText(const CString& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdWString(text));
}

bool pressPaste()
{
    return sendKey(Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
}

bool pasteFromContextMenu(CWnd* pEdit)
{
    QWidget* edit = widgetOf(pEdit);
    if (!reachable(edit))
        return false;
    const QPoint at = edit->rect().center();
    // The edit receives a context-menu event as from a right click; if it leaves no QMenu as the
    // active popup the call returns false.
    QContextMenuEvent open(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
        return false;
    // The paste entry is looked up by its object name; the menu is closed whether or not paste was
    // triggered.
    QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
    const bool chosen = paste != nullptr && paste->isEnabled();
    if (chosen)
        paste->trigger();
    menu->close();
    return chosen;
}

bool chooseComboItem(CWnd* pCombo, int nIndex)
{
    auto* combo = qobject_cast<QComboBox*>(widgetOf(pCombo));
    // Setting the index alone does not emit activated, the signal for a user's choice, so it is
    // emitted here to run the handlers wired to it; indexes outside 0 to count-1 are refused.
    if (!reachable(combo) || nIndex < 0 || nIndex >= combo->count())
        return false;
    combo->setCurrentIndex(nIndex);
    Q_EMIT combo->activated(nIndex);
    return true;
}

bool clickTab(CWnd* pTab, int nIndex)
{
    auto* tab = dynamic_cast<ui::TabControl*>(widgetOf(pTab));
    if (tab == nullptr || !reachable(tab) || nIndex < 0 || nIndex >= tab->tabBar()->count())
        return false;
    // The click goes to the tab bar at the centre of the tab, so the bar's own press handling
    // switches the tab.
    sendClick(tab->tabBar(), tab->tabBar()->tabRect(nIndex).center());
    return true;
}

CRect tabRect(CWnd* pTab, int nIndex)
{
    const auto* tab = dynamic_cast<ui::TabControl*>(widgetOf(pTab));
    if (tab == nullptr || nIndex < 0 || nIndex >= tab->tabBar()->count())
        return CRect();
    // tabRect is in tab bar coordinates; shifting by the bar's position gives control coordinates.
    // Right and bottom are left plus width and top plus height: a tab at x 10, 40 wide, gives left
    // 10, right 50.
    const QRect place = tab->tabBar()->tabRect(nIndex).translated(tab->tabBar()->pos());
    return CRect(place.left(), place.top(), place.left() + place.width(),
                 place.top() + place.height());
}

bool clickCloseBox(CWnd* pWnd)
{
    QWidget* frame = frameOf(pWnd);
    if (frame == nullptr || !frame->isVisible() || blocked(frame))
        return false;
    QCloseEvent close;
    // Whether the window then closes is up to the handlers of the close event, as with the real
    // close box.
    QApplication::sendEvent(frame, &close);
    return true;
}

bool clickMinimizeBox(CWnd* pWnd)
{
    QWidget* frame = frameOf(pWnd);
    if (frame == nullptr || !frame->isVisible() || blocked(frame))
        return false;
    // The minimised flag is added to the current state, keeping the flags already set there.
    frame->setWindowState(frame->windowState() | Qt::WindowMinimized);
    return true;
}

namespace
{

ui::ToolBarButton* toolBarButton(CWnd* pToolBar, int nIndex)
{
    auto* bar = dynamic_cast<CToolBar*>(pToolBar);
    QWidget* widget = widgetOf(pToolBar);
    if (bar == nullptr || widget == nullptr)
        return nullptr;
    // The index goes through the CToolBar's item id, then the first direct child button with that
    // command id is taken; nullptr when pToolBar is not a CToolBar or no button matches.
    const UINT id = bar->GetItemID(nIndex);
    for (ui::ToolBarButton* button :
         widget->findChildren<ui::ToolBarButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (button->commandId() == id)
            return button;
    return nullptr;
}

} // namespace

bool clickToolBarButton(CWnd* pToolBar, int nIndex)
{
    ui::ToolBarButton* button = toolBarButton(pToolBar, nIndex);
    if (!reachable(button))
        return false;
    sendClick(button, button->rect().center());
    return true;
}

CString hoverToolTip(CWnd* pToolBar, int nIndex)
{
    ui::ToolBarButton* button = toolBarButton(pToolBar, nIndex);
    if (button == nullptr)
        return CString();
    const QPoint at = button->rect().center();
    // The help event makes the button show its tip; the text is read back from what the ui layer
    // recorded as last shown. No reachability check is made here.
    QHelpEvent hover(QEvent::ToolTip, at, button->mapToGlobal(at));
    QApplication::sendEvent(button, &hover);
    return CString(ui::lastShownToolTip().toStdWString());
}

bool chooseMenuItem(CWnd* pWnd, UINT nID)
{
    QWidget* frame = frameOf(pWnd);
    if (frame == nullptr || blocked(frame))
        return false;
    const auto* menuBar = static_cast<ui::FrameWidget*>(frame)->menuBar();
    // A person reaches only the menu bar that the window shows.
    if (menuBar == nullptr || menuBar->window() != frame)
        return false;
    for (QAction* action : menuBar->findChildren<QAction*>())
    {
        // findChildren searches the menu bar's descendants; only command items count, their id
        // kept in the action's data. The first match decides, and a disabled one gives false
        // without triggering.
        if (action->menu() != nullptr || action->isSeparator() || action->data().toUInt() != nID)
            continue;
        if (!action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    return false;
}

std::vector<ShownMenuRow> openMenuBarPopup(CWnd* pWnd, int nPopup)
{
    QWidget* frame = frameOf(pWnd);
    if (frame == nullptr || blocked(frame))
        return {};
    QMenuBar* menuBar = static_cast<ui::FrameWidget*>(frame)->menuBar();
    // nPopup counts the menu bar's top-level actions from the left; a title with no pop-up gives
    // no rows.
    if (menuBar == nullptr || nPopup < 0 || nPopup >= menuBar->actions().size())
        return {};
    QAction* title = menuBar->actions().at(nPopup);
    QMenu* popup = title->menu();
    if (popup == nullptr)
        return {};
    // The pop-up opens below its title; rows whose geometry is empty, those the menu does not
    // show, are left out, and the pop-up is hidden again before returning.
    popup->popup(menuBar->mapToGlobal(menuBar->actionGeometry(title).bottomLeft()));
    std::vector<ShownMenuRow> rows;
    for (QAction* action : popup->actions())
        if (!popup->actionGeometry(action).isEmpty())
            rows.push_back({action->isSeparator(), CString(action->text().toStdWString())});
    popup->hide();
    return rows;
}

std::vector<CString> messageBoxButtonTexts()
{
    std::vector<CString> texts;
    const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
        return texts;
    QList<QAbstractButton*> buttons = box->buttons();
    // Sorting by x gives the on-screen order, which need not match the order the box holds its
    // buttons in.
    std::sort(buttons.begin(), buttons.end(),
              [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
    for (const QAbstractButton* button : buttons)
        texts.push_back(CString(button->text().toStdWString()));
    return texts;
}

namespace
{

RECT rectOf(const QRect& rect)
{
    // QRect's right and bottom are inclusive, RECT's exclusive: a QRect at x 0, 100 wide, has
    // right 99 and gives RECT right 100.
    return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

} // namespace

std::optional<ShownMessageBox> shownMessageBox()
{
    const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box->screen() == nullptr)
        return std::nullopt;
    ShownMessageBox shown{rectOf(box->frameGeometry()), rectOf(box->screen()->availableGeometry())};
    for (const QAbstractButton* button : box->buttons())
        shown.buttonIcons = shown.buttonIcons || !button->icon().isNull();
    return shown;
}

COLORREF redrawnPixel(CWnd* pWnd, int x, int y)
{
    const ui::WindowState* state = ui::stateOf(pWnd != nullptr ? pWnd->m_hWnd : 0);
    if (state == nullptr || !state->client)
        return CLR_INVALID;
    // The point is offset by the client area's top-left within the widget, and grab renders that
    // single pixel afresh, child widgets included.
    const QPoint point = ui::clientArea(state).topLeft() + QPoint(x, y);
    const QImage shot = state->client->grab(QRect(point, QSize(1, 1))).toImage();
    return shot.isNull() ? CLR_INVALID : ui::toColorRef(QColor(shot.pixel(0, 0)));
}

namespace
{

// What the screen holds of a rectangle of the widget, as last handed to the window system.
QImage shownImage(const QWidget* widget, const QRect& rect)
{
    const QWidget* window = widget->window();
    // grabWindow takes coordinates of the top-level window, so the rectangle's corner is mapped
    // from the widget to it.
    const QPoint at = widget->mapTo(window, rect.topLeft());
    return widget->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), rect.width(), rect.height())
        .toImage();
}

} // namespace

std::vector<COLORREF> shownPixels(CWnd* pWnd)
{
    QWidget* widget = widgetOf(pWnd);
    if (widget == nullptr || widget->screen() == nullptr)
        return {};
    const QImage shot = shownImage(widget, widget->rect());
    std::vector<COLORREF> pixels;
    // Row by row: the pixel at (x, y) lands at index y * width + x.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            pixels.push_back(ui::toColorRef(QColor(shot.pixel(x, y))));
    return pixels;
}

COLORREF shownPixel(CWnd* pWnd, int x, int y)
{
    QWidget* widget = widgetOf(pWnd);
    if (widget == nullptr || widget->screen() == nullptr)
        return CLR_INVALID;
    const QImage shot = shownImage(widget, QRect(x, y, 1, 1));
    return shot.isNull() ? CLR_INVALID : ui::toColorRef(QColor(shot.pixel(0, 0)));
}

COLORREF staticTextColor(CWnd* pStatic)
{
    const ui::WindowState* state = ui::stateOf(pStatic != nullptr ? pStatic->m_hWnd : 0);
    // A handle with no state gives black.
    return state != nullptr ? ui::toColorRef(state->staticTextColor) : RGB(0, 0, 0);
}

bool isBlockedByModal(CWnd* pWnd)
{
    QWidget* widget = widgetOf(pWnd);
    return widget != nullptr && blocked(widget);
}

namespace
{

bool isInside(HWND hwnd, HWND ancestor)
{
    // Climbs parent handles, checking each parent against the ancestor, and stops at the first
    // top-level window; the window itself never matches. A button in a group box of a dialog
    // matches the dialog on the second step.
    for (const ui::WindowState* state = ui::stateOf(hwnd); state != nullptr && !state->isTopLevel();
         state = ui::stateOf(state->parent))
        if (state->parent == ancestor)
            return true;
    return false;
}

} // namespace

PaintMessageCount::PaintMessageCount(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : 0)
{
    // The watcher captures this, so it must be removed before the object goes; the destructor does
    // that.
    ui::watchQueuedMessages(
        [this](const MSG& msg)
        {
            if (msg.message == WM_PAINT && isInside(msg.hwnd, m_hWnd))
                ++m_counts[msg.hwnd];
        });
}

PaintMessageCount::~PaintMessageCount()
{
    // An empty function stops the counting before m_counts is destroyed.
    ui::watchQueuedMessages({});
}

int PaintMessageCount::total() const
{
    int sum = 0;
    for (const auto& [hwnd, count] : m_counts)
        sum += count;
    return sum;
}

bool sendsPending()
{
    return platform::detail::sendsPending();
}

void stopServingSends()
{
    platform::detail::stopServingSends();
}

void resumeServingSends()
{
    platform::detail::startServingSends();
}

} // namespace platform::testing
