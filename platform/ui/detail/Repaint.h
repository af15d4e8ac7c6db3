#pragma once

// Private to the ui layer: when its windows are drawn again. Every control and the drawing
// context ask here; the rules are these.
// - One paint message per invalidation: invalidating marks the window and queues one WM_PAINT,
//   and a handler that does not begin painting leaves the window valid all the same.
// - A drawing through a context invalidates no child: the controls on a surface are shown
//   again over what was drawn on it without paint messages of their own.
// - A change made by the program shows before its call returns, as a native control draws
//   itself inside the call, so that a caption set before a plain sleep shows during it.
// - Nested and self-correcting changes show once: a change made again inside one shows when the
//   outermost one returns, and an edit corrected pass after pass by its own change handler
//   shows the text that stands when the passes end.
// - Only the touched part of a surface is copied to the screen.
// - What is unchanged is not drawn again: a static's text, a picture, a bar's position and a
//   text colour set to what the control shows already.

#include "platform/ui/WinTypes.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <vector>

class QLabel;
class QLineEdit;
class QPixmap;
class QProgressBar;
class QRect;
class QRegion;
class QWidget;

namespace platform::ui
{

struct WindowState;

// Paint messages.

// Marks the window for painting (and erasing) and queues one WM_PAINT for it; a control that
// Qt draws is only scheduled for Qt's paint.
void invalidate(WindowState* state, bool erase);
// Sends the window's WM_PAINT at once when it needs painting.
void updateNow(WindowState* state);
// Delivers the WM_PAINT that invalidate queued, unless the window was painted meanwhile.
void deliverQueuedPaint(HWND hwnd);
// A paint handler begins painting: the window is valid again. True when the invalidation asked
// for erasing, which is due now.
bool beginPaint(WindowState* state);

// Drawn surfaces.

// Schedules Qt's repaint of the rectangle of the surface that a drawing context changed, in the
// widget that shows it. What a drawing context adds to a surface is no paint of the controls on
// it: their repaint over it sends no WM_PAINT, so a window that draws at every paint message of
// its controls does not draw forever.
void showSurface(WindowState* state, const QRect& changed);
// Whether the control is repainted only because the surface of a window under it is shown.
bool repaintsOverDrawnSurface(const WindowState* control);
// Paints the part of a window's surface that the region asks for into the widget, and only
// that part: showing the whole surface at each change would blend every pixel of it.
void paintSurface(QWidget* widget, HWND hwnd, const QRegion& region);

// While a top-level window paints what is due: the windows inside it whose surface was drawn
// into are being shown.
class DrawnSurfacesShown
{
public:
    explicit DrawnSurfacesShown(HWND topLevel);
    ~DrawnSurfacesShown();
    DrawnSurfacesShown(const DrawnSurfacesShown&) = delete;
    DrawnSurfacesShown& operator=(const DrawnSurfacesShown&) = delete;

private:
    std::vector<HWND> m_shown;
};

// Changes by the program.

// What a control shows of the state that the program sets: its text, check and enable state.
struct ControlLook
{
    QString text;
    bool checked = false;
    bool enabled = false;
    bool operator==(const ControlLook&) const = default;
};

// Around a change of a control's text, check or enable state by the program: a visible control
// that looks different when the outermost change returns is repainted then.
class ShownAtOnce
{
public:
    explicit ShownAtOnce(const WindowState* control);
    ~ShownAtOnce();
    ShownAtOnce(const ShownAtOnce&) = delete;
    ShownAtOnce& operator=(const ShownAtOnce&) = delete;

private:
    HWND m_hwnd;
    ControlLook m_before;
    bool m_outermost;
};

// True for a static text that shows the text already: setting it draws nothing and asks for no
// colours, since the parents' colour handlers only answer.
bool showsTextAlready(const WindowState* control, const QString& text);

// An edit's change handler corrects the text pass after pass: the passes are not laid out for
// display, which costs time in proportion to the text's length, until they have ended.
void correctionPassBegins(QLineEdit* edit);
void correctionPassesEnded(QLineEdit* edit);
// True while the control is an edit whose parent handles its own EN_CHANGE: a text set then is
// a correction pass, shown once the passes end.
bool isCorrectingItself(const WindowState* control);

// What is unchanged.

// Asks the parent for a static control's colours (WM_CTLCOLORSTATIC) and applies its text
// colour, the control's background staying transparent; a read-only edit asks the same and
// takes the brush as its background.
void refreshStaticColours(WindowState* control);
// Shows the picture in a picture control, unless it shows those pixels already: true when it
// was set.
bool showPicture(WindowState* state, QLabel* label, const QPixmap& pixmap);
// Moves a progress bar to the position, unless it holds it already: true when it moved.
bool showPosition(WindowState* state, QProgressBar* bar, int position);
// A progress bar that paints itself shows each change through its own WM_PAINT.
void progressChanged(WindowState* state);

// The runs of a text's signs that the font's first family draws as nothing (WenQuanYi's ℃),
// to be drawn from the next stand-in families; found again only when the text or the font
// changes, since the search asks the font for the outline of every character.
class BlankGlyphRuns
{
public:
    const QList<QTextLayout::FormatRange>& of(const QString& text, const QFont& font);

private:
    QString m_text;
    QFont m_font;
    QList<QTextLayout::FormatRange> m_runs;
};

} // namespace platform::ui
