#include "platform/ui/detail/Widgets.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/PlatformConstants.h"
#include "platform/ui/detail/ControlKinds.h"
#include "platform/ui/detail/WindowState.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionProgressBar>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTextLayout>
#include <QToolTip>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace platform::ui
{

QString& lastShownToolTip()
{
    static QString text;
    return text;
}

namespace
{

constexpr int TabHeight = 20;
// The platform pads a tab's text by 6 pixels on either side.
constexpr int TabTextPadding = 6;

// Lays a tab's text out inside the platform's padding, so that a tab as wide as its text and
// the padding shows all of it.
class TabStyle : public QProxyStyle
{
public:
    explicit TabStyle(QObject* owner) { setParent(owner); }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        return metric == PM_TabBarTabHSpace ? 2 * TabTextPadding
                                            : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

LPARAM sizeParam(QSize size)
{
    return MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height()));
}

// What a native single-line edit takes of a pasted text: everything before its first line
// break.
QString firstLine(const QString& text)
{
    const auto lineBreak =
        std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    return text.left(lineBreak - text.begin());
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

bool FrameWidget::event(QEvent* event)
{
    if (event->type() != QEvent::UpdateRequest)
        return QWidget::event(event);
    const DrawnSurfacesShown shown(m_hwnd);
    return QWidget::event(event);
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

void StaticLabel::paintEvent(QPaintEvent* event)
{
    const QList<QTextLayout::FormatRange>& runs = m_blankRuns.of(text(), font());
    if (!pixmap().isNull() || runs.isEmpty())
        return QLabel::paintEvent(event);
    // Laid out as Qt lays out the label's plain text, with the runs in their own family.
    QTextLayout layout(text(), font(), this);
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setFormats(runs);
    layout.beginLayout();
    qreal top = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    {
        line.setLineWidth(width());
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout.endLayout();
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    layout.draw(&painter, QPointF(0, 0));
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
    setMaxLength(UserTextLimit);
    // A native edit takes no dropped text.
    setAcceptDrops(false);
    QObject::connect(this, &QLineEdit::textChanged, this,
                     [this]
                     {
                         ++m_changeNotifications;
                         notifyChange();
                     });
}

void LineEdit::setTextFromProgram(const QString& text)
{
    // The limit holds for the user only: the program's text goes in whole.
    if (text.size() > maxLength())
        setMaxLength(static_cast<int>(text.size()));
    // A text set while the parent handles this edit's EN_CHANGE is a correction pass; a long
    // paste takes as many of them as it has characters.
    if (m_notifying)
        correctionPassBegins(this);
    const int before = m_changeNotifications;
    setText(text);
    // The platform notifies a set text even when it equals the old one.
    if (m_changeNotifications == before)
        notifyChange();
    if (maxLength() > UserTextLimit && this->text().size() <= UserTextLimit)
        setMaxLength(UserTextLimit);
    setCursorPosition(0);
}

void LineEdit::notifyChange()
{
    ++m_pendingNotifications;
    if (m_notifying)
        return;
    m_notifying = true;
    const QPointer<LineEdit> self(this);
    while (m_pendingNotifications > 0)
    {
        --m_pendingNotifications;
        WindowState* state = stateOf(m_hwnd);
        if (state == nullptr)
            break;
        notifyParent(state, EN_CHANGE);
        // The handler may have destroyed the edit.
        if (!self)
            return;
    }
    m_pendingNotifications = 0;
    m_notifying = false;
    correctionPassesEnded(this);
}

void LineEdit::pasteFirstLine(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString line = firstLine(QGuiApplication::clipboard()->text(mode));
    if (!line.isEmpty() || hasSelectedText())
        insert(line);
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    if (!event->matches(QKeySequence::Paste))
    {
        QLineEdit::keyPressEvent(event);
        return;
    }
    pasteFirstLine(QClipboard::Clipboard);
    event->accept();
}

void LineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The window system's middle-button paste of the selection.
    if (event->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection() ||
        isReadOnly())
    {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    deselect();
    pasteFirstLine(QClipboard::Selection);
    event->accept();
}

void LineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // Its paste (the action that Qt connects to its own paste, by name in some versions and
    // by function in others) takes the first line too.
    for (QAction* action : menu->actions())
        if (QObject::disconnect(action, &QAction::triggered, this, &QLineEdit::paste) ||
            QObject::disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
        {
            // Named as later Qt versions name it, so that it has one name under every version.
            action->setObjectName(QStringLiteral("edit-paste"));
            QObject::connect(action, &QAction::triggered, this,
                             [this] { pasteFirstLine(QClipboard::Clipboard); });
        }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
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
    // The platform's tabs keep the width of their texts, whatever the control's width.
    setExpanding(false);
    setStyle(new TabStyle(this));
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

QSize UserTabBar::tabSizeHint(int index) const
{
    return QSize(fontMetrics().horizontalAdvance(tabText(index)) + 2 * TabTextPadding, TabHeight);
}

QSize UserTabBar::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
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
    if (state == nullptr)
        return QProgressBar::paintEvent(event);
    const QRect client = clientArea(state);
    QStylePainter painter(this);
    if (client != rect())
    {
        // The thin frame of the window's border, around the client area.
        painter.fillRect(rect(), toQColor(GetSysColor(COLOR_WINDOWFRAME)));
        painter.fillRect(client, windowBackground());
    }
    if (state->paintsItself)
    {
        painter.end();
        paintSurface(this, m_hwnd, event->region());
        return;
    }
    QStyleOptionProgressBar bar;
    initStyleOption(&bar);
    bar.rect = client;
    painter.drawControl(QStyle::CE_ProgressBar, bar);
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
    const QString text = QString::fromStdWString(toolBarToolTip(m_bar, m_id));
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
