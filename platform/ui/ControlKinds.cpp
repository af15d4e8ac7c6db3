/*
 * Maps each kind of dialog control to a record of factories, text accessors, flags and focus and
 * sizing rules that the dialog builder applies when it creates controls from a template. A record
 * makes the CWnd-side object and the Qt widget, and its text functions cast the widget, or the
 * state's client, to the class its own factory made, so a record's accessors work only on widgets
 * that record created. controlKindRecord finds a record by kind and throws when none exists, while
 * kindOf gives a blank record for windows that are not controls. applyFocusRule and focusWidgetOf
 * send focus to an inner widget when a record names one.
 */
#include "platform/ui/detail/ControlKinds.h"

#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/detail/GdiObjects.h"
#include "platform/ui/detail/Repaint.h"
#include "platform/ui/detail/Widgets.h"
#include "platform/ui/detail/WindowState.h"

#include <QRegularExpressionValidator>

#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>

namespace platform::ui
{

namespace
{

// Factory for a record's makeObject: a fresh default-constructed object of the control's class.
template <typename Object> std::unique_ptr<CWnd> objectOf()
{
    return std::make_unique<Object>();
}

// Template text is a wide string and is converted to a QString here.
QString textOf(const ControlTemplate& control)
{
    return QString::fromStdWString(control.text);
}

// A template's picture is loaded once and kept for every window that shows it.
HBITMAP templateBitmap(UINT id)
{
    // Keyed by resource id; operator[] leaves a null entry when loading fails, so a later call
    // tries to load that id again.
    static std::map<UINT, std::unique_ptr<BitmapObject>> loaded;
    auto& bitmap = loaded[id];
    if (bitmap == nullptr)
        if (HBITMAP fresh = ::LoadBitmap(id))
        {
            // The cache's unique_ptr takes the object from bitmapObject and owns it from here on,
            // for every window that shows it.
            bitmap.reset(bitmapObject(fresh));
            bitmap->shared = true;
        }
    // Null when the bitmap could not be loaded.
    return bitmap.get();
}

// Static text.

QWidget* textWidget(const ControlTemplate& control, QWidget* parent, WindowState*)
{
    auto* label = new StaticLabel(parent);
    label->setText(textOf(control));
    // Center takes precedence when both alignment styles are set; with neither, the label keeps
    // its default alignment.
    if (control.styles & style::Center)
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    else if (control.styles & style::Right)
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

QString labelText(const QWidget* widget)
{
    // Valid only for a widget made by textWidget; the other text accessors below follow the same
    // pairing.
    return static_cast<const QLabel*>(widget)->text();
}

void setLabelText(WindowState* state, const QString& text)
{
    static_cast<QLabel*>(state->client.data())->setText(text);
    refreshStaticColours(state);
}

// Static pictures.

QWidget* pictureWidget(const ControlTemplate& control, QWidget* parent, WindowState* state)
{
    auto* label = new StaticLabel(parent);
    // An imageId of 0 means no picture; the label stays empty and keeps the template's size.
    if (control.imageId != 0)
        if (HBITMAP bitmap = templateBitmap(control.imageId))
        {
            // The state records the cached bitmap the label shows.
            state->shownBitmap = bitmap;
            label->setPixmap(bitmapObject(bitmap)->pixmap());
        }
    return label;
}

QWidget* iconWidget(const ControlTemplate& control, QWidget* parent, WindowState*)
{
    auto* label = new StaticLabel(parent);
    if (control.imageId != 0)
        if (HICON icon = ::LoadIcon(control.imageId))
        {
            // fromImage makes a separate pixmap, so the icon can be destroyed right after without
            // affecting the label.
            label->setPixmap(QPixmap::fromImage(icon->image));
            DestroyIcon(icon);
        }
    return label;
}

// A picture control takes the size of its bitmap.
void fitPicture(const QWidget* widget, QRect& place)
{
    // With no pixmap the template's size is kept; otherwise the place is resized to the bitmap and
    // keeps its top-left corner.
    if (const QPixmap pixmap = static_cast<const QLabel*>(widget)->pixmap(); !pixmap.isNull())
        place.setSize(pixmap.size());
}

// Group boxes.

QWidget* groupBoxWidget(const ControlTemplate& control, QWidget* parent, WindowState*)
{
    auto* box = new GroupBox(parent);
    box->setTitle(textOf(control));
    return box;
}

QString groupBoxText(const QWidget* widget)
{
    return static_cast<const QGroupBox*>(widget)->title();
}

void setGroupBoxText(WindowState* state, const QString& text)
{
    static_cast<QGroupBox*>(state->client.data())->setTitle(text);
}

// Buttons of every kind.

// A button of the class, made with the extra arguments (whether it is automatic).
template <typename Button, auto... Extra>
QWidget* buttonWidget(const ControlTemplate& control, QWidget* parent, WindowState* state)
{
    // Extra expands to the extra constructor arguments, e.g. true for AutoRadio and none for
    // PushButton.
    auto* button = new Button(parent, state->hwnd, Extra...);
    button->setText(textOf(control));
    return button;
}

QString buttonText(const QWidget* widget)
{
    return static_cast<const QAbstractButton*>(widget)->text();
}

void setButtonText(WindowState* state, const QString& text)
{
    static_cast<QAbstractButton*>(state->client.data())->setText(text);
}

// Edits.

QWidget* editWidget(const ControlTemplate& control, QWidget* parent, WindowState* state)
{
    auto* edit = new LineEdit(parent, state->hwnd);
    edit->setReadOnly((control.styles & style::ReadOnly) != 0);
    // The validator is parented to the edit and goes away with it; the pattern accepts an empty
    // field.
    if (control.styles & style::DigitsOnly)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QString editText(const QWidget* widget)
{
    return static_cast<const QLineEdit*>(widget)->text();
}

void setEditText(WindowState* state, const QString& text)
{
    static_cast<LineEdit*>(state->client.data())->setTextFromProgram(text);
}

// Combo boxes.

template <bool Editable>
QWidget* comboWidget(const ControlTemplate&, QWidget* parent, WindowState* state)
{
    // Editable tells a drop-down combo, whose text can be typed, from a drop-down list, which has
    // no setText in its record.
    return new ComboBox(parent, state->hwnd, Editable);
}

QString comboText(const QWidget* widget)
{
    return static_cast<const QComboBox*>(widget)->currentText();
}

void setComboEditText(WindowState* state, const QString& text)
{
    static_cast<QComboBox*>(state->client.data())->setEditText(text);
}

// The template's height includes the dropped-down list; the field is one line high.
void fitComboField(const QWidget* widget, QRect& place)
{
    // Example: a template height of 120 with a size hint of 24 gives 24; a template height of 20
    // stays 20.
    place.setHeight(std::min(place.height(), widget->sizeHint().height()));
}

// Tab controls and progress bars.

QWidget* tabWidget(const ControlTemplate&, QWidget* parent, WindowState* state)
{
    return new TabControl(parent, state->hwnd);
}

QWidget* tabBarOf(QWidget* widget)
{
    // The tab bar, not the whole tab widget, is what takes keyboard focus.
    return static_cast<TabControl*>(widget)->tabBar();
}

QWidget* progressWidget(const ControlTemplate& control, QWidget* parent, WindowState* state)
{
    auto* bar = new ProgressBar(parent, state->hwnd);
    if (control.styles & style::Vertical)
        bar->setOrientation(Qt::Vertical);
    return bar;
}

// What every kind of button shares: the button's own object and text, a tab stop.
constexpr ControlKindRecord button(ControlKindRecord record)
{
    record.makeObject = objectOf<CButton>;
    record.text = buttonText;
    record.setText = setButtonText;
    record.focus = FocusRule::ByTabStop;
    return record;
}

// Searched in order and the first match wins, so each kind should appear once. Fields left out are
// value-initialised: null function pointers and false flags, which callers test before using.
constexpr ControlKindRecord records[] = {
    {.kind = ControlKind::Text,
     .makeObject = objectOf<CStatic>,
     .makeWidget = textWidget,
     .text = labelText,
     .setText = setLabelText,
     .staticColours = true},
    {.kind = ControlKind::Picture,
     .makeObject = objectOf<CStatic>,
     .makeWidget = pictureWidget,
     .fitPlace = fitPicture},
    {.kind = ControlKind::Icon, .makeObject = objectOf<CStatic>, .makeWidget = iconWidget},
    {.kind = ControlKind::GroupBox,
     .makeObject = objectOf<CButton>,
     .makeWidget = groupBoxWidget,
     .text = groupBoxText,
     .setText = setGroupBoxText},
    button({.kind = ControlKind::PushButton,
            .makeWidget = buttonWidget<PushButton>,
            .pushButton = true}),
    button({.kind = ControlKind::DefPushButton,
            .makeWidget = buttonWidget<PushButton>,
            .pushButton = true,
            .defaultButton = true}),
    {.kind = ControlKind::Edit,
     .makeObject = objectOf<CEdit>,
     .makeWidget = editWidget,
     .text = editText,
     .setText = setEditText,
     .focus = FocusRule::ByTabStop,
     .readOnlyAsStatic = true},
    button({.kind = ControlKind::AutoRadio,
            .makeWidget = buttonWidget<RadioButton, true>,
            .hasCheck = true,
            .autoRadio = true}),
    button({.kind = ControlKind::Radio,
            .makeWidget = buttonWidget<RadioButton, false>,
            .hasCheck = true}),
    button({.kind = ControlKind::AutoCheckBox,
            .makeWidget = buttonWidget<CheckBox, true>,
            .hasCheck = true}),
    button({.kind = ControlKind::CheckBox,
            .makeWidget = buttonWidget<CheckBox, false>,
            .hasCheck = true}),
    {.kind = ControlKind::DropDownList,
     .makeObject = objectOf<CComboBox>,
     .makeWidget = comboWidget<false>,
     .text = comboText,
     .focus = FocusRule::ByTabStop,
     .fitPlace = fitComboField},
    {.kind = ControlKind::DropDownCombo,
     .makeObject = objectOf<CComboBox>,
     .makeWidget = comboWidget<true>,
     .text = comboText,
     .setText = setComboEditText,
     .focus = FocusRule::ByTabStop,
     .fitPlace = fitComboField},
    {.kind = ControlKind::TabControl,
     .makeObject = objectOf<CTabCtrl>,
     .makeWidget = tabWidget,
     .focus = FocusRule::ByTabStop,
     .focusWidget = tabBarOf},
    {.kind = ControlKind::ProgressBar,
     .makeObject = objectOf<CProgressCtrl>,
     .makeWidget = progressWidget,
     .paintsWhenSubclassed = true},
};

// Returned for windows without a control record; every function pointer is null and every flag
// false.
constexpr ControlKindRecord blank{};

} // namespace

// Linear scan over the table; a kind with no entry is a programming error and throws logic_error
// instead of returning a blank record.
const ControlKindRecord& controlKindRecord(ControlKind kind)
{
    const auto found = std::find_if(std::begin(records), std::end(records),
                                    [kind](const ControlKindRecord& r) { return r.kind == kind; });
    if (found == std::end(records))
        throw std::logic_error("a control kind without its record in ControlKinds.cpp");
    return *found;
}

const ControlKindRecord& kindOf(const WindowState* state)
{
    // A null state or a window that is not a control, such as a dialog, gets the blank record.
    return state != nullptr && state->control != nullptr ? *state->control : blank;
}

QWidget* focusWidgetOf(const WindowState* state)
{
    // No state or no widget yet gives null.
    if (state == nullptr || !state->client)
        return nullptr;
    const ControlKindRecord& record = kindOf(state);
    // Example: for a tab control this is its tab bar; for other kinds the client widget itself.
    return record.focusWidget != nullptr ? record.focusWidget(state->client) : state->client.data();
}

void applyFocusRule(const ControlKindRecord& record, QWidget* widget, std::uint32_t styles)
{
    // Kinds whose rule is not ByTabStop never take focus.
    Qt::FocusPolicy policy = Qt::NoFocus;
    if (record.focus == FocusRule::ByTabStop)
        policy = (styles & style::TabStop) ? Qt::StrongFocus : Qt::ClickFocus;
    QWidget* target = record.focusWidget != nullptr ? record.focusWidget(widget) : widget;
    // When focus goes to an inner widget, the outer one is set to NoFocus so only one widget in
    // the pair can take it.
    if (target != widget)
        widget->setFocusPolicy(Qt::NoFocus);
    target->setFocusPolicy(policy);
}

} // namespace platform::ui
