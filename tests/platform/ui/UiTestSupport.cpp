/*
 * Builds five dialog templates in memory and registers them, with a test bitmap and icon, with the
 * platform layer once per process. runUntil forwards to the application's event loop. runSoon
 * posts a heap copy of an action to a hidden message target, which runs and frees it from
 * whichever loop dispatches the post, including a modal one.
 */
#include "UiTestSupport.h"

#include "platform/ui/UiApplication.h"

namespace ui_test
{

namespace
{

using platform::ControlKind;
namespace style = platform::style;
namespace dialogStyle = platform::dialogStyle;

// The main test template is 200 by 150 dialog units. Each control entry is kind, id, text, x, y,
// width, height, styles and a resource id that only the picture uses.
platform::DialogTemplate testDialog()
{
    platform::DialogTemplate dialog;
    dialog.id = IDD_TEST;
    dialog.caption = L"测试对话框";
    dialog.cx = 200;
    dialog.cy = 150;
    dialog.styles = dialogStyle::Popup | dialogStyle::Caption | dialogStyle::SysMenu |
                    dialogStyle::MinimizeBox | dialogStyle::ModalFrame;
    // Group on radios A and C splits the four radios into the groups A–B and C–D. IDOK and
    // IDCANCEL reach OnOK and OnCancel, and the hidden and disabled controls give tests children
    // that are neither visible nor enabled.
    dialog.controls = {
        {ControlKind::Text, IDC_LABEL, L"标签", 10, 10, 50, 8, 0, 0},
        {ControlKind::Edit, IDC_EDIT, L"", 10, 25, 60, 14, style::TabStop, 0},
        {ControlKind::PushButton, IDC_BUTTON, L"按钮", 80, 25, 50, 14, style::TabStop, 0},
        {ControlKind::AutoCheckBox, IDC_CHECK, L"选择", 10, 45, 50, 10, style::TabStop, 0},
        {ControlKind::AutoRadio, IDC_RADIO_A, L"甲", 10, 60, 40, 10, style::Group | style::TabStop,
         0},
        {ControlKind::AutoRadio, IDC_RADIO_B, L"乙", 60, 60, 40, 10, 0, 0},
        {ControlKind::AutoRadio, IDC_RADIO_C, L"丙", 10, 75, 40, 10, style::Group | style::TabStop,
         0},
        {ControlKind::AutoRadio, IDC_RADIO_D, L"丁", 60, 75, 40, 10, 0, 0},
        {ControlKind::DropDownList, IDC_LIST, L"", 10, 90, 60, 60, style::Group | style::TabStop,
         0},
        {ControlKind::DropDownCombo, IDC_COMBO, L"", 80, 90, 60, 60, style::Sorted | style::TabStop,
         0},
        {ControlKind::TabControl, IDC_TAB, L"", 110, 5, 85, 50, style::TabStop, 0},
        {ControlKind::ProgressBar, IDC_PROGRESS, L"", 150, 60, 10, 50,
         style::Vertical | style::Smooth | style::Border, 0},
        {ControlKind::Picture, IDC_PICTURE, L"", 170, 60, 24, 19, 0, IDB_TEST},
        {ControlKind::Text, IDC_HIDDEN, L"隐藏", 10, 110, 40, 8, style::Hidden, 0},
        {ControlKind::Edit, IDC_DISABLED, L"", 60, 110, 40, 14, style::Disabled | style::TabStop,
         0},
        {ControlKind::PushButton, IDOK, L"确定", 40, 130, 50, 14, style::TabStop, 0},
        {ControlKind::PushButton, IDCANCEL, L"取消", 100, 130, 50, 14, style::TabStop, 0},
    };
    return dialog;
}

// A captioned popup with no controls.
platform::DialogTemplate emptyDialog()
{
    platform::DialogTemplate dialog;
    dialog.id = IDD_EMPTY;
    dialog.caption = L"空";
    dialog.cx = 100;
    dialog.cy = 60;
    dialog.styles =
        dialogStyle::Popup | dialogStyle::Caption | dialogStyle::SysMenu | dialogStyle::ModalFrame;
    return dialog;
}

platform::DialogTemplate pageDialog()
{
    platform::DialogTemplate dialog;
    dialog.id = IDD_PAGE;
    dialog.cx = 80;
    dialog.cy = 40;
    // Child style, so the template can be placed inside another window.
    dialog.styles = dialogStyle::Child;
    dialog.controls = {{ControlKind::Edit, IDC_PAGE_EDIT, L"", 5, 5, 40, 14, style::TabStop, 0}};
    return dialog;
}

platform::DialogTemplate popupDialog()
{
    platform::DialogTemplate dialog;
    dialog.id = IDD_POPUP;
    dialog.cx = 80;
    dialog.cy = 30;
    // A popup with no caption and a larger font, holding one centred label.
    dialog.fontSize = 16;
    dialog.styles = dialogStyle::Popup;
    dialog.controls = {
        {ControlKind::Text, IDC_LABEL, L"系统初始化中。。。", 10, 10, 60, 9, style::Center, 0}};
    return dialog;
}

platform::DialogTemplate groupedDialog()
{
    return {
        .id = IDD_GROUPED,
        .caption = L"分组",
        .cx = 140,
        .cy = 80,
        .styles = dialogStyle::Popup,
        .controls = {{ControlKind::GroupBox, -1, L"状态", GroupX, GroupY, GroupCx, GroupCy, 0, 0},
                     {ControlKind::Text, IDC_LABEL, L"标签", GroupedLabelX, GroupedLabelY,
                      GroupedLabelCx, GroupedLabelCy, 0, 0}}};
}

} // namespace

void registerTestResources()
{
    // Repeated calls return at once, so every fixture's SetUp may call this.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    platform::registerDialogTemplate(testDialog());
    platform::registerDialogTemplate(emptyDialog());
    platform::registerDialogTemplate(pageDialog());
    platform::registerDialogTemplate(popupDialog());
    platform::registerDialogTemplate(groupedDialog());
    // A 36 by 31 bitmap: columns 0–17 get the first colour and columns 18–35 the second, matching
    // BitmapLeft and BitmapRight.
    platform::registerBitmap(IDB_TEST, 36, 31,
                             [](int x, int) { return x < 18 ? 0xFFFF0000u : 0xFF0000FFu; });
    // A 32 by 32 icon whose pixels alternate in a checkerboard: cells with even x + y take the
    // first value, and the rest take the second.
    platform::registerIcon(IDI_TEST, 32, 32,
                           [](int x, int y)
                           { return (x + y) % 2 == 0 ? 0xFF00FF00u : 0x00000000u; });
}

bool runUntil(const std::function<bool()>& done, unsigned timeoutMs)
{
    return platform::UiApplication::runUntil(done, timeoutMs);
}

// A posted message to a window of its own runs the action from whatever loop is running.
namespace
{

class ActionWindow : public platform::MessageTarget
{
public:
    // The handle comes from registering this target, and the destructor unregisters it so the
    // handle no longer routes to a dead object.
    ActionWindow() : m_hwnd(platform::registerWindow(this)) {}
    ~ActionWindow() { platform::unregisterWindow(m_hwnd); }
    LRESULT WindowProc(UINT message, WPARAM, LPARAM lParam) override
    {
        if (message == WM_USER)
        {
            // lParam holds a pointer that runSoon allocated. It is deleted right after the call,
            // so each posted action runs once and is freed.
            auto* action = reinterpret_cast<std::function<void()>*>(lParam);
            (*action)();
            delete action;
        }
        return 0;
    }
    HWND m_hwnd;
};

} // namespace

void runSoon(const std::function<void()>& action)
{
    // Created on the first call and kept for the process. The message is posted, not sent, so the
    // action waits until a loop dispatches it.
    static ActionWindow window;
    ::PostMessage(window.m_hwnd, WM_USER, 0,
                  reinterpret_cast<LPARAM>(new std::function<void()>(action)));
}

} // namespace ui_test
