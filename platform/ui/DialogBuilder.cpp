/*
 * Turns a DialogTemplate into a live window: a WindowState for the dialog with its font and client
 * surface, then one control state per template entry. A dialog with a parent becomes a child
 * surface inside the parent's client; one without becomes a top-level frame, owned or not.
 * Template coordinates are dialog units, mapped to pixels by mapDialogRect using the dialog's font
 * size. Each control takes its factories and focus and sizing rules from its ControlKindRecord.
 * The dialog is invalidated once all controls exist.
 */
#include "platform/ui/detail/DialogBuilder.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/detail/ControlKinds.h"
#include "platform/ui/detail/Repaint.h"
#include "platform/ui/detail/Widgets.h"

#include <cmath>

namespace platform::ui
{

namespace
{

void placeControl(QWidget* widget, const ControlKindRecord& record, const ControlTemplate& control,
                  int fontSize)
{
    // Converts the template's dialog units to pixels using the dialog's font size.
    QRect place = mapDialogRect(control.x, control.y, control.cx, control.cy, fontSize);
    // Runs after the widget exists, since fitting reads its pixmap or size hint.
    if (record.fitPlace != nullptr)
        record.fitPlace(widget, place);
    widget->setGeometry(place);
}

void createControl(WindowState* dialog, const ControlTemplate& control, bool first)
{
    // The state starts without an object; the record's factory supplies one just below.
    WindowState* state = createState(WindowKind::Control, nullptr);
    state->styles = control.styles;
    state->id = control.id;
    state->parent = dialog->hwnd;
    // The first control always starts a group, whatever its style.
    state->groupStart = first || (control.styles & style::Group) != 0;
    state->font = dialog->font;
    state->fontSize = dialog->fontSize;
    // Children are recorded in template order.
    dialog->children.push_back(state->hwnd);

    const ControlKindRecord& record = controlKindRecord(control.kind);
    state->control = &record;
    // layerObject owns the object; object is a plain pointer to it, bound to this window's handle.
    state->layerObject = record.makeObject();
    state->object = state->layerObject.get();
    state->object->m_hWnd = state->hwnd;
    state->boundObjects.push_back(state->object);

    // The widget is made a child of the dialog's client surface.
    QWidget* widget = record.makeWidget(control, dialog->client, state);
    state->client = widget;
    mapWidget(widget, state->hwnd);
    applyFocusRule(record, widget, control.styles);
    placeControl(widget, record, control, dialog->fontSize);
    widget->setEnabled((control.styles & style::Disabled) == 0);
    widget->setVisible((control.styles & style::Hidden) == 0);
}

Qt::WindowFlags frameFlags(std::uint32_t styles, bool owned)
{
    // CustomizeWindowHint makes the frame show only the hints added below; an owned dialog uses
    // Qt::Dialog.
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (styles & dialogStyle::Caption)
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (styles & dialogStyle::SysMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (styles & dialogStyle::MinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (styles & dialogStyle::MaximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

int fontPixelSize(int points)
{
    // Points to pixels at 96 per inch, rounded to nearest: 8 points gives 10.67, so 11 pixels; 9
    // points gives 12.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

WindowState* buildDialogWindow(CWnd* object, const DialogTemplate& dialog, WindowState* parent,
                               WindowState* owner)
{
    WindowState* state = createState(WindowKind::Dialog, object);
    state->styles = dialog.styles;
    state->fontSize = dialog.fontSize;
    state->font = QFont(QString::fromStdWString(dialog.fontName));
    state->font.setPixelSize(fontPixelSize(dialog.fontSize));
    const QSize clientSize = mapDialogRect(0, 0, dialog.cx, dialog.cy, dialog.fontSize).size();
    QPalette palette;
    palette.setColor(QPalette::Window, windowBackground());

    // A child dialog has no frame; its visibility follows the Visible style and owner is not used.
    if (parent != nullptr)
    {
        state->parent = parent->hwnd;
        parent->children.push_back(state->hwnd);
        auto* client = new SurfaceWidget(parent->client, state->hwnd);
        client->resize(clientSize);
        client->setVisible((dialog.styles & dialogStyle::Visible) != 0);
        state->client = client;
    }
    else
    {
        // 0 when the dialog has no owner.
        state->owner = owner != nullptr ? owner->hwnd : 0;
        auto* frame = new FrameWidget(owner != nullptr ? owner->frame.data() : nullptr,
                                      frameFlags(dialog.styles, owner != nullptr), state->hwnd);
        frame->setWindowTitle(QString::fromStdWString(dialog.caption));
        auto* client = new SurfaceWidget(frame, state->hwnd);
        frame->setClient(client);
        // Without ThickFrame the frame cannot be resized.
        if ((dialog.styles & dialogStyle::ThickFrame) == 0)
            frame->setFixedSize(clientSize);
        frame->setClientSize(clientSize);
        frame->setPalette(palette);
        frame->setFont(state->font);
        state->frame = frame;
        state->client = client;
        mapWidget(frame, state->hwnd);
    }
    // Palette and font are applied to the client in both paths, so controls created next inherit
    // them.
    state->client->setPalette(palette);
    state->client->setFont(state->font);
    mapWidget(state->client, state->hwnd);
    fitSurface(state);

    // Tells createControl which control opens the first group.
    bool first = true;
    for (const ControlTemplate& control : dialog.controls)
    {
        createControl(state, control, first);
        first = false;
    }
    // Called once after every control exists.
    invalidate(state, true);
    return state;
}

} // namespace platform::ui
