#include "platform/ui/detail/Repaint.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/PlatformConstants.h"
#include "platform/ui/detail/ControlKinds.h"
#include "platform/ui/detail/Widgets.h"
#include "platform/ui/detail/WindowState.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QRawFont>
#include <QRegion>
#include <QTextCharFormat>

#include <algorithm>

namespace platform::ui
{

namespace
{

// After a window's WM_PAINT: a handler that did not begin painting leaves the window valid all
// the same, so that one invalidation gives one WM_PAINT. As on the platform, the controls of
// an invalidated window are repainted after it, each with its own paint message.
void afterPaintMessage(HWND hwnd)
{
    WindowState* state = stateOf(hwnd);
    if (state == nullptr)
        return;
    state->needsPaint = false;
    state->surfaceDrawn = false;
    if (state->client)
        state->client->update();
}

// The window and every window inside it.
template <typename Visit> void forEachInTree(HWND hwnd, const Visit& visit)
{
    WindowState* state = stateOf(hwnd);
    if (state == nullptr)
        return;
    visit(state);
    for (const HWND child : state->children)
        forEachInTree(child, visit);
}

ControlLook lookOf(const WindowState* control)
{
    ControlLook look;
    const ControlKindRecord& kind = kindOf(control);
    if (kind.text)
        look.text = kind.text(control->client);
    if (const auto* check =
            kind.hasCheck ? qobject_cast<QAbstractButton*>(control->client) : nullptr)
        look.checked = check->isChecked();
    look.enabled = control->client->isEnabled();
    return look;
}

// The controls whose change by the program is being made, innermost last.
std::vector<HWND>& changing()
{
    static std::vector<HWND> controls;
    return controls;
}

// In every state of the control: enabled in an active or inactive window, and disabled.
bool textIsEverywhere(const QPalette& palette, const QColor& colour)
{
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        if (palette.color(group, QPalette::WindowText) != colour)
            return false;
    return true;
}

// Most answers of a parent repeat the colour that the text has: setting a palette costs a
// resolve against the whole palette chain even when nothing changes.
void showTextColour(QWidget* label, const QColor& colour)
{
    if (textIsEverywhere(label->palette(), colour))
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// A read-only edit's colours: the brush behind its text, and its text colour.
void showFieldColours(QWidget* edit, const QColor& background, const QColor& text)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    edit->setPalette(palette);
}

bool asksStaticColours(const WindowState* control)
{
    const ControlKindRecord& kind = kindOf(control);
    return kind.staticColours ||
           (kind.readOnlyAsStatic && control->client->property("readOnly").toBool());
}

// The characters of a text that the font's first family draws as nothing, each as a run to be
// drawn from the next stand-in families.
QList<QTextLayout::FormatRange> blankGlyphRuns(const QString& text, const QFont& font)
{
    const QRawFont drawn = QRawFont::fromFont(font);
    QFont next = font;
    next.setFamilies(standInFamilies().mid(1));
    QTextCharFormat fallback;
    fallback.setFont(next);
    QList<QTextLayout::FormatRange> runs;
    for (int i = 0; i < text.size(); ++i)
    {
        const QChar character = text.at(i);
        if (character.isSpace() || character.isSurrogate())
            continue;
        const quint32 glyph = drawn.glyphIndexesForString(QString(character)).value(0);
        if (glyph != 0 && drawn.pathForGlyph(glyph).isEmpty())
            runs.push_back({i, 1, fallback});
    }
    return runs;
}

} // namespace

void invalidate(WindowState* state, bool erase)
{
    if (state == nullptr)
        return;
    const bool surfaceWindow = state->kind == WindowKind::Dialog || state->paintsItself;
    if (!surfaceWindow)
    {
        if (state->client)
            state->client->update();
        return;
    }
    state->needsPaint = true;
    if (erase)
        state->needsErase = true;
    if (!state->paintQueued)
        state->paintQueued = queuePaintRequest(state->hwnd);
}

void updateNow(WindowState* state)
{
    if (state == nullptr || !state->needsPaint)
        return;
    const HWND hwnd = state->hwnd;
    ::SendMessage(hwnd, WM_PAINT, 0, 0);
    afterPaintMessage(hwnd);
}

void deliverQueuedPaint(HWND hwnd)
{
    WindowState* state = stateOf(hwnd);
    if (state == nullptr)
        return;
    state->paintQueued = false;
    if (!state->needsPaint)
        return;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = WM_PAINT;
    translateAndDispatch(msg, true);
    afterPaintMessage(hwnd);
}

bool beginPaint(WindowState* state)
{
    state->needsPaint = false;
    if (!state->needsErase)
        return false;
    state->needsErase = false;
    return true;
}

void showSurface(WindowState* state, const QRect& changed)
{
    if (state == nullptr || !state->client)
        return;
    // A hidden window's controls paint anew when it is shown.
    state->surfaceDrawn = state->client->isVisible();
    state->client->update(changed.translated(clientArea(state).topLeft()));
}

bool repaintsOverDrawnSurface(const WindowState* control)
{
    for (const WindowState* under = stateOf(control->parent); under != nullptr;
         under = under->isTopLevel() ? nullptr : stateOf(under->parent))
        if (under->showingDrawnSurface)
            return true;
    return false;
}

void paintSurface(QWidget* widget, HWND hwnd, const QRegion& region)
{
    QPainter painter(widget);
    const WindowState* state = stateOf(hwnd);
    const QPoint client = state != nullptr ? clientArea(state).topLeft() : QPoint();
    for (const QRect& rect : region)
        if (state != nullptr && !state->surface.isNull())
            painter.drawImage(rect.topLeft(), state->surface, rect.translated(-client));
        else
            painter.fillRect(rect, windowBackground());
}

DrawnSurfacesShown::DrawnSurfacesShown(HWND topLevel)
{
    forEachInTree(topLevel,
                  [this](WindowState* state)
                  {
                      if (!state->surfaceDrawn)
                          return;
                      state->surfaceDrawn = false;
                      state->showingDrawnSurface = true;
                      m_shown.push_back(state->hwnd);
                  });
}

DrawnSurfacesShown::~DrawnSurfacesShown()
{
    for (const HWND hwnd : m_shown)
        if (WindowState* state = stateOf(hwnd))
            state->showingDrawnSurface = false;
}

ShownAtOnce::ShownAtOnce(const WindowState* control)
    : m_hwnd(control->hwnd), m_before(lookOf(control)),
      m_outermost(std::find(changing().begin(), changing().end(), m_hwnd) == changing().end() &&
                  !isCorrectingItself(control))
{
    changing().push_back(m_hwnd);
}

ShownAtOnce::~ShownAtOnce()
{
    changing().pop_back();
    const WindowState* control = stateOf(m_hwnd);
    if (m_outermost && control != nullptr && control->client && control->client->isVisible() &&
        !(lookOf(control) == m_before))
        control->client->repaint();
}

bool showsTextAlready(const WindowState* control, const QString& text)
{
    const ControlKindRecord& kind = kindOf(control);
    return kind.staticColours && kind.text != nullptr && kind.text(control->client) == text;
}

void correctionPassBegins(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::NoEcho);
}

void correctionPassesEnded(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Normal);
}

bool isCorrectingItself(const WindowState* control)
{
    const auto* edit = dynamic_cast<const LineEdit*>(control->client.data());
    return edit != nullptr && edit->isNotifying();
}

void refreshStaticColours(WindowState* control)
{
    static std::vector<HWND> asking; // a handler that changes its own control asks no more
    if (control == nullptr || !control->client || !asksStaticColours(control))
        return;
    const HWND hwnd = control->hwnd;
    if (std::find(asking.begin(), asking.end(), hwnd) != asking.end())
        return;
    asking.push_back(hwnd);
    CDC dc;
    // The brush that the parent gives is the dialog's face in this program.
    const LRESULT brush = ::SendMessage(control->parent, WM_CTLCOLORSTATIC,
                                        reinterpret_cast<WPARAM>(&dc), static_cast<LPARAM>(hwnd));
    std::erase(asking, hwnd);
    control = stateOf(hwnd);
    if (control == nullptr || !control->client)
        return;
    // A static control paints nothing behind its text, so the parent's background shows there
    // and only the text takes the answer's colour; a read-only edit is filled with the brush.
    if (!kindOf(control).staticColours)
    {
        showFieldColours(control->client, toQColor(brushColor(reinterpret_cast<HBRUSH>(brush))),
                         toQColor(dc.GetTextColor()));
        return;
    }
    control->staticTextColor = toQColor(dc.GetTextColor());
    showTextColour(control->client, control->staticTextColor);
}

bool showPicture(WindowState* state, QLabel* label, const QPixmap& pixmap)
{
    // The label gives its picture only as a copy: it is asked once, for the picture of its
    // template.
    if (state->shownPixmapKey == 0)
        state->shownPixmapKey = label->pixmap().cacheKey();
    if (state->shownPixmapKey == pixmap.cacheKey())
        return false;
    label->setPixmap(pixmap);
    state->shownPixmapKey = pixmap.cacheKey();
    return true;
}

bool showPosition(WindowState* state, QProgressBar* bar, int position)
{
    if (position == bar->value())
        return false;
    bar->setValue(position);
    progressChanged(state);
    return true;
}

void progressChanged(WindowState* state)
{
    if (state != nullptr && state->paintsItself)
        invalidate(state, true);
}

const QList<QTextLayout::FormatRange>& BlankGlyphRuns::of(const QString& text, const QFont& font)
{
    if (m_text != text || m_font != font)
    {
        m_text = text;
        m_font = font;
        m_runs = blankGlyphRuns(m_text, m_font);
    }
    return m_runs;
}

} // namespace platform::ui
