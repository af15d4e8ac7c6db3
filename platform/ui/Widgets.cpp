#include "platform/ui/detail/Widgets.h"

#include "platform/system/CString.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/PlatformConstants.h"
#include "platform/ui/detail/ControlKinds.h"
#include "platform/ui/detail/WindowState.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QToolTip>
#include <QWindowStateChangeEvent>

namespace platform::ui
{

QString& lastShownToolTip()
{
    static QString text;
    return text;
}

void paintSurface(QWidget* widget, HWND hwnd, const QRegion& region)
{
    QPainter painter(widget);
    const WindowState* state = stateOf(hwnd);
    for (const QRect& rect : region)
        if (state != nullptr && !state->surface.isNull())
            painter.drawImage(rect.topLeft(), state->surface, rect);
        else
            painter.fillRect(rect, backgroundOf(state));
}

namespace
{

constexpr int TabHeight = 20;

LPARAM sizeParam(QSize size)
{
    return MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height()));
}

// Clears the other automatic radios of the control's group.
void clearRadioGroup(WindowState* checked)
{
    for (WindowState* sibling : groupOf(checked))
        if (sibling != checked && kindOf(sibling).autoRadio)
            if (auto* radio = qobject_cast<QRadioButton*>(sibling->client))
                radio->setChecked(false);
}

// A click sends BN_CLICKED to the button's parent, after an automatic button has changed.
void notifyClicks(QAbstractButton* button, HWND hwnd)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [hwnd]
                     {
                         if (WindowState* state = stateOf(hwnd))
                             notifyParent(state, BN_CLICKED);
                     });
}

} // namespace

SurfaceWidget::SurfaceWidget(QWidget* parent, HWND hwnd) : QWidget(parent), m_hwnd(hwnd)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    paintSurface(this, m_hwnd, event->region());
}

void SurfaceWidget::resizeEvent(QResizeEvent*)
{
    WindowState* state = stateOf(m_hwnd);
    if (state == nullptr)
        return;
    fitSurface(state);
    invalidate(state, true);
    const bool maximized = state->frame && state->frame->isMaximized();
    ::SendMessage(m_hwnd, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, sizeParam(size()));
}

FrameWidget::FrameWidget(QWidget* owner, Qt::WindowFlags flags, HWND hwnd)
    : QWidget(owner, flags), m_hwnd(hwnd)
{
}

void FrameWidget::setClient(QWidget* client)
{
    m_client = client;
    placeChildren();
}

void FrameWidget::setMenuBar(QMenuBar* menuBar)
{
    const QSize clientSize = m_client != nullptr ? m_client->size() : QSize();
    delete m_menuBar;
    m_menuBar = menuBar;
    // A child of the frame, drawn above the client area; without a parent it would be a
    // window of its own in the screen's corner.
    if (m_menuBar != nullptr)
    {
        m_menuBar->setParent(this);
        m_menuBar->show();
    }
    // The menu bar lies outside the client area, which keeps its size.
    setClientSize(clientSize);
}

int FrameWidget::menuBarHeight() const
{
    return m_menuBar != nullptr ? m_menuBar->sizeHint().height() : 0;
}

void FrameWidget::setClientSize(QSize size)
{
    const QSize outer(size.width(), size.height() + menuBarHeight());
    if (minimumSize() == maximumSize() && minimumSize() != QSize(0, 0))
        setFixedSize(outer);
    resize(outer);
    placeChildren();
}

void FrameWidget::closeEvent(QCloseEvent* event)
{
    // The close box is a system command; the window decides what closing means.
    event->ignore();
    ::SendMessage(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FrameWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const Qt::WindowStates now = windowState();
    if (now.testFlag(Qt::WindowMinimized) && !before.testFlag(Qt::WindowMinimized))
        ::SendMessage(m_hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    else if (before.testFlag(Qt::WindowMinimized) && !now.testFlag(Qt::WindowMinimized) &&
             m_client != nullptr)
        ::SendMessage(m_hwnd, WM_SIZE,
                      now.testFlag(Qt::WindowMaximized) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                      sizeParam(m_client->size()));
}

void FrameWidget::resizeEvent(QResizeEvent*)
{
    placeChildren();
}

void FrameWidget::placeChildren()
{
    const int top = menuBarHeight();
    if (m_menuBar != nullptr)
        m_menuBar->setGeometry(0, 0, width(), top);
    if (m_client != nullptr)
        m_client->setGeometry(0, top, width(), std::max(0, height() - top));
}

StaticLabel::StaticLabel(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setMouseTracking(true);
}

PushButton::PushButton(QWidget* parent, HWND hwnd) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
    notifyClicks(this, hwnd);
}

RadioButton::RadioButton(QWidget* parent, HWND hwnd, bool automatic)
    : QRadioButton(parent), m_hwnd(hwnd), m_automatic(automatic)
{
    setAutoExclusive(false);
    notifyClicks(this, hwnd);
}

void RadioButton::nextCheckState()
{
    if (!m_automatic)
        return;
    setChecked(true);
    if (WindowState* state = stateOf(m_hwnd))
        clearRadioGroup(state);
}

CheckBox::CheckBox(QWidget* parent, HWND hwnd, bool automatic)
    : QCheckBox(parent), m_automatic(automatic)
{
    notifyClicks(this, hwnd);
}

void CheckBox::nextCheckState()
{
    if (m_automatic)
        QCheckBox::nextCheckState();
}

LineEdit::LineEdit(QWidget* parent, HWND hwnd) : QLineEdit(parent), m_hwnd(hwnd)
{
    QObject::connect(this, &QLineEdit::textChanged, this,
                     [this]
                     {
                         ++m_changeNotifications;
                         if (WindowState* state = stateOf(m_hwnd))
                             notifyParent(state, EN_CHANGE);
                     });
}

void LineEdit::setTextFromProgram(const QString& text)
{
    const int before = m_changeNotifications;
    setText(text);
    // The platform notifies a set text even when it equals the old one.
    if (m_changeNotifications == before)
        if (WindowState* state = stateOf(m_hwnd))
            notifyParent(state, EN_CHANGE);
    setCursorPosition(0);
}

ComboBox::ComboBox(QWidget* parent, HWND hwnd, bool editable) : QComboBox(parent)
{
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(this, &QComboBox::activated, this,
                     [hwnd]
                     {
                         if (WindowState* state = stateOf(hwnd))
                             notifyParent(state, CBN_SELCHANGE);
                     });
}

UserTabBar::UserTabBar(QWidget* parent, HWND hwnd) : QTabBar(parent), m_hwnd(hwnd)
{
    setDrawBase(false);
    QObject::connect(this, &QTabBar::currentChanged, this,
                     [this]
                     {
                         if (!m_userAction)
                             return;
                         WindowState* state = stateOf(m_hwnd);
                         if (state == nullptr)
                             return;
                         NMHDR header;
                         header.hwndFrom = state->hwnd;
                         header.idFrom = static_cast<UINT_PTR>(state->id);
                         header.code = TCN_SELCHANGE;
                         ::SendMessage(state->parent, WM_NOTIFY, header.idFrom,
                                       reinterpret_cast<LPARAM>(&header));
                     });
}

void UserTabBar::setCurrentFromProgram(int index)
{
    const bool user = m_userAction;
    m_userAction = false;
    setCurrentIndex(index);
    m_userAction = user;
}

void UserTabBar::mousePressEvent(QMouseEvent* event)
{
    m_userAction = true;
    QTabBar::mousePressEvent(event);
    m_userAction = false;
}

void UserTabBar::keyPressEvent(QKeyEvent* event)
{
    m_userAction = true;
    QTabBar::keyPressEvent(event);
    m_userAction = false;
}

void UserTabBar::wheelEvent(QWheelEvent* event)
{
    m_userAction = true;
    QTabBar::wheelEvent(event);
    m_userAction = false;
}

TabControl::TabControl(QWidget* parent, HWND hwnd)
    : QWidget(parent), m_tabBar(new UserTabBar(this, hwnd))
{
    setMouseTracking(true);
}

void TabControl::resizeEvent(QResizeEvent*)
{
    // The platform's tabs are 20 pixels high for an 8-point font; pages placed at y = 20
    // begin right below them.
    m_tabBar->setGeometry(0, 0, width(), TabHeight);
    m_tabBar->lower();
}

void TabControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = QRect(0, m_tabBar->height() - 1, width(), height() - m_tabBar->height() + 1);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

ProgressBar::ProgressBar(QWidget* parent, HWND hwnd) : QProgressBar(parent), m_hwnd(hwnd)
{
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void ProgressBar::paintEvent(QPaintEvent* event)
{
    const WindowState* state = stateOf(m_hwnd);
    if (state != nullptr && state->paintsItself)
        paintSurface(this, m_hwnd, event->region());
    else
        QProgressBar::paintEvent(event);
}

void ProgressBar::resizeEvent(QResizeEvent* event)
{
    QProgressBar::resizeEvent(event);
    WindowState* state = stateOf(m_hwnd);
    if (state != nullptr && state->paintsItself)
    {
        fitSurface(state);
        invalidate(state, true);
    }
}

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupBox::paintEvent(QPaintEvent*)
{
    // The title begins a little in from the left edge, with a small gap in the line on
    // either side of it.
    constexpr int TitleLeft = 9;
    constexpr int TitleGap = 2;
    const QColor shadow(160, 160, 160);
    const QColor highlight(255, 255, 255);

    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The line runs through the middle of the title text.
    const int top = metrics.height() / 2;
    const int right = width() - 2;
    const int bottom = height() - 2;
    const int titleWidth = title().isEmpty() ? 0 : metrics.horizontalAdvance(title());
    const int gapLeft = TitleLeft - TitleGap;
    const int gapRight = TitleLeft + titleWidth + TitleGap;

    // Etched: a shadow line with a highlight line one pixel right of and below it.
    for (const auto& [colour, offset] : {std::pair{shadow, 0}, std::pair{highlight, 1}})
    {
        painter.setPen(colour);
        const int x0 = offset;
        const int y0 = top + offset;
        const int x1 = right + offset;
        const int y1 = bottom + offset;
        if (titleWidth > 0)
        {
            painter.drawLine(x0, y0, gapLeft, y0);
            painter.drawLine(gapRight, y0, x1, y0);
        }
        else
            painter.drawLine(x0, y0, x1, y0);
        painter.drawLine(x0, y0, x0, y1);
        painter.drawLine(x0, y1, x1, y1);
        painter.drawLine(x1, y0, x1, y1);
    }
    if (titleWidth > 0)
    {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(QRect(TitleLeft, 0, titleWidth, metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
    }
}

ToolBarButton::ToolBarButton(QWidget* parent, HWND bar, UINT id)
    : QToolButton(parent), m_bar(bar), m_id(id)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(this, &QToolButton::clicked, this,
                     [bar, id]
                     {
                         if (WindowState* state = stateOf(bar))
                             ::SendMessage(state->parent, WM_COMMAND,
                                           MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                                           static_cast<LPARAM>(bar));
                     });
}

bool ToolBarButton::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QToolButton::event(event);
    auto* bar = dynamic_cast<CToolBar*>(CWnd::FromHandle(m_bar));
    const QString text =
        bar != nullptr ? QString::fromStdWString(bar->RequestToolTipText(m_id)) : QString();
    lastShownToolTip() = text;
    if (text.isEmpty())
    {
        QToolTip::hideText();
        event->ignore();
    }
    else
    {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, this);
    }
    return true;
}

} // namespace platform::ui
