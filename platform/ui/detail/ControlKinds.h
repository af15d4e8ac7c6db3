#pragma once

// Private to the ui layer: one record per kind of control. The template builder, the window
// code and the dialog code ask a control's record how the control is made, how its text is
// read and set, whether and where it takes the focus, and whether it is a button or has a
// check; nothing else in the layer switches on the kind.
//
// Adding a kind: name it in platform::ControlKind (Resources.h) and add one record to the
// table in ControlKinds.cpp, for example
//
//     {.kind = ControlKind::ProgressBar,
//      .makeObject = objectOf<CProgressCtrl>,
//      .makeWidget = progressWidget,
//      .paintsWhenSubclassed = true},
//
// Every field that a record leaves out has the default written below it: no text, never
// focused, not a button, no colours asked, nothing adjusted.

#include "platform/ui/Resources.h"

#include <QRect>
#include <QString>

#include <memory>

class CWnd;
class QWidget;

namespace platform::ui
{

struct WindowState;

// Where the focus may go.
enum class FocusRule
{
    Never,     // statics, frames, gauges: neither Tab nor a click focuses them
    ByTabStop, // Tab stops here when the control has the tab-stop style; a click focuses it
};

struct ControlKindRecord
{
    ControlKind kind = ControlKind::Text;

    // The layer's own object of a new control (CStatic, CEdit ...); the program may bind one
    // of its own later (DDX_Control). Required.
    std::unique_ptr<CWnd> (*makeObject)() = nullptr;
    // The Qt widget of a new control, from its template, as a child of parent. It may note in
    // the state what it shows (a picture's bitmap). Required.
    QWidget* (*makeWidget)(const ControlTemplate& control, QWidget* parent,
                           WindowState* state) = nullptr;

    // The window text (GetWindowText); null: the control has none and reads as empty.
    QString (*text)(const QWidget* widget) = nullptr;
    // Sets the window text (SetWindowText); null: setting it does nothing.
    void (*setText)(WindowState* state, const QString& text) = nullptr;

    FocusRule focus = FocusRule::Never;
    // The widget inside the control that takes the focus in its place (a tab control's tab
    // bar); null: the control's widget itself.
    QWidget* (*focusWidget)(QWidget* widget) = nullptr;

    // Adjusts the pixel place computed from the template's dialog units (a combo box's field
    // is one line high, a picture takes its bitmap's size); null: the place stands.
    void (*fitPlace)(const QWidget* widget, QRect& place) = nullptr;

    bool pushButton = false;    // Enter presses it while it has the focus
    bool defaultButton = false; // Enter presses it when no push button has the focus
    bool hasCheck = false;      // a check box or radio: CheckDlgButton, IsDlgButtonChecked
    bool autoRadio = false;     // checks itself, clears its group; arrow keys move the check
    bool staticColours = false; // asks its parent for its colours (WM_CTLCOLORSTATIC)
    // While it takes no typing (its widget's readOnly property), it asks as a static control
    // does and is painted with the brush it gets: a field that shows a result.
    bool readOnlyAsStatic = false;
    // Once an object that handles WM_PAINT is bound to it, the control shows its own surface
    // instead of the Qt widget's look.
    bool paintsWhenSubclassed = false;
};

// The record of a kind; every ControlKind has one.
const ControlKindRecord& controlKindRecord(ControlKind kind);

// The record of a window's control; a blank record (no text, no focus, no button) for null and
// for windows that are not controls.
const ControlKindRecord& kindOf(const WindowState* state);

// The widget that takes a control's focus: the record's focus widget, else the control's own.
QWidget* focusWidgetOf(const WindowState* state);

// Gives a new control's widget its focus policy from the record and the template's styles.
void applyFocusRule(const ControlKindRecord& record, QWidget* widget, std::uint32_t styles);

} // namespace platform::ui
