#include "platform/ui/detail/DialogBuilder.h"

#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/detail/GdiObjects.h"
#include "platform/ui/detail/Widgets.h"

#include <QRegularExpressionValidator>

#include <cmath>
#include <map>

namespace platform::ui
{

namespace
{

// A template's picture is loaded once and kept for every window that shows it.
HBITMAP templateBitmap(UINT id)
{
    static std::map<UINT, std::unique_ptr<BitmapObject>> loaded;
    auto& bitmap = loaded[id];
    if (bitmap == nullptr)
        if (HBITMAP fresh = ::LoadBitmap(id))
        {
            bitmap.reset(bitmapObject(fresh));
            bitmap->shared = true;
        }
    return bitmap.get();
}

std::unique_ptr<CWnd> controlObject(ControlKind kind)
{
    switch (kind)
    {
    case ControlKind::Text:
    case ControlKind::Picture:
    case ControlKind::Icon:
        return std::make_unique<CStatic>();
    case ControlKind::Edit:
        return std::make_unique<CEdit>();
    case ControlKind::DropDownList:
    case ControlKind::DropDownCombo:
        return std::make_unique<CComboBox>();
    case ControlKind::TabControl:
        return std::make_unique<CTabCtrl>();
    case ControlKind::ProgressBar:
        return std::make_unique<CProgressCtrl>();
    default:
        return std::make_unique<CButton>();
    }
}

QWidget* controlWidget(const ControlTemplate& control, QWidget* parent, WindowState* state)
{
    const HWND hwnd = state->hwnd;
    const QString text = QString::fromStdWString(control.text);
    switch (control.kind)
    {
    case ControlKind::Text:
    {
        auto* label = new StaticLabel(parent);
        label->setText(text);
        if (control.styles & style::Center)
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        else if (control.styles & style::Right)
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return label;
    }
    case ControlKind::Picture:
    case ControlKind::Icon:
    {
        auto* label = new StaticLabel(parent);
        if (control.kind == ControlKind::Picture && control.imageId != 0)
            if (HBITMAP bitmap = templateBitmap(control.imageId))
            {
                state->shownBitmap = bitmap;
                label->setPixmap(QPixmap::fromImage(bitmapObject(bitmap)->image));
            }
        if (control.kind == ControlKind::Icon && control.imageId != 0)
            if (HICON icon = ::LoadIcon(control.imageId))
            {
                label->setPixmap(QPixmap::fromImage(icon->image));
                DestroyIcon(icon);
            }
        return label;
    }
    case ControlKind::GroupBox:
    {
        auto* box = new GroupBox(parent);
        box->setTitle(text);
        return box;
    }
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    {
        auto* button = new PushButton(parent, hwnd);
        button->setText(text);
        return button;
    }
    case ControlKind::AutoRadio:
    case ControlKind::Radio:
    {
        auto* radio = new RadioButton(parent, hwnd, control.kind == ControlKind::AutoRadio);
        radio->setText(text);
        return radio;
    }
    case ControlKind::AutoCheckBox:
    case ControlKind::CheckBox:
    {
        auto* box = new CheckBox(parent, hwnd, control.kind == ControlKind::AutoCheckBox);
        box->setText(text);
        return box;
    }
    case ControlKind::Edit:
    {
        auto* edit = new LineEdit(parent, hwnd);
        edit->setReadOnly((control.styles & style::ReadOnly) != 0);
        if (control.styles & style::DigitsOnly)
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
        return edit;
    }
    case ControlKind::DropDownList:
    case ControlKind::DropDownCombo:
        return new ComboBox(parent, hwnd, control.kind == ControlKind::DropDownCombo);
    case ControlKind::TabControl:
        return new TabControl(parent, hwnd);
    case ControlKind::ProgressBar:
    {
        auto* bar = new ProgressBar(parent, hwnd);
        if (control.styles & style::Vertical)
            bar->setOrientation(Qt::Vertical);
        return bar;
    }
    }
    return new QWidget(parent);
}

Qt::FocusPolicy focusPolicyOf(const ControlTemplate& control)
{
    switch (control.kind)
    {
    case ControlKind::Text:
    case ControlKind::Picture:
    case ControlKind::Icon:
    case ControlKind::GroupBox:
    case ControlKind::ProgressBar:
        return Qt::NoFocus;
    default:
        return (control.styles & style::TabStop) ? Qt::StrongFocus : Qt::ClickFocus;
    }
}

void placeControl(QWidget* widget, const ControlTemplate& control, int fontSize)
{
    QRect place = mapDialogRect(control.x, control.y, control.cx, control.cy, fontSize);
    if (control.kind == ControlKind::DropDownList || control.kind == ControlKind::DropDownCombo)
        // The template's height includes the dropped-down list; the field is one line high.
        place.setHeight(std::min(place.height(), widget->sizeHint().height()));
    if (control.kind == ControlKind::Picture)
        if (auto* label = static_cast<QLabel*>(widget); !label->pixmap().isNull())
            // A picture control takes the size of its bitmap.
            place.setSize(label->pixmap().size());
    widget->setGeometry(place);
}

void createControl(WindowState* dialog, const ControlTemplate& control, bool first)
{
    WindowState* state = createState(WindowKind::Control, nullptr);
    state->controlKind = control.kind;
    state->styles = control.styles;
    state->id = control.id;
    state->parent = dialog->hwnd;
    state->groupStart = first || (control.styles & style::Group) != 0;
    state->font = dialog->font;
    state->fontSize = dialog->fontSize;
    dialog->children.push_back(state->hwnd);

    state->layerObject = controlObject(control.kind);
    state->object = state->layerObject.get();
    state->object->m_hWnd = state->hwnd;
    state->boundObjects.push_back(state->object);

    QWidget* widget = controlWidget(control, dialog->client, state);
    state->client = widget;
    mapWidget(widget, state->hwnd);
    if (control.kind == ControlKind::TabControl)
        static_cast<TabControl*>(widget)->tabBar()->setFocusPolicy(focusPolicyOf(control));
    widget->setFocusPolicy(control.kind == ControlKind::TabControl ? Qt::NoFocus
                                                                   : focusPolicyOf(control));
    placeControl(widget, control, dialog->fontSize);
    widget->setEnabled((control.styles & style::Disabled) == 0);
    widget->setVisible((control.styles & style::Hidden) == 0);
}

Qt::WindowFlags frameFlags(std::uint32_t styles, bool owned)
{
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
    palette.setColor(QPalette::Window, backgroundOf(state));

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
        state->owner = owner != nullptr ? owner->hwnd : 0;
        auto* frame = new FrameWidget(owner != nullptr ? owner->frame.data() : nullptr,
                                      frameFlags(dialog.styles, owner != nullptr), state->hwnd);
        frame->setWindowTitle(QString::fromStdWString(dialog.caption));
        auto* client = new SurfaceWidget(frame, state->hwnd);
        frame->setClient(client);
        if ((dialog.styles & dialogStyle::ThickFrame) == 0)
            frame->setFixedSize(clientSize);
        frame->setClientSize(clientSize);
        frame->setPalette(palette);
        frame->setFont(state->font);
        state->frame = frame;
        state->client = client;
        mapWidget(frame, state->hwnd);
    }
    state->client->setPalette(palette);
    state->client->setFont(state->font);
    mapWidget(state->client, state->hwnd);
    fitSurface(state);

    bool first = true;
    for (const ControlTemplate& control : dialog.controls)
    {
        createControl(state, control, first);
        first = false;
    }
    invalidate(state, true);
    return state;
}

} // namespace platform::ui
