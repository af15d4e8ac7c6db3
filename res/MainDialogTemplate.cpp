/*
 * Builds Vantrel's main window template IDD_VANTREL_DIALOG from fixed tables and registers it.
 * Controls are appended in a set order that becomes the tab order: the red-light button, the
 * status group with its lamps, the readouts, the power and alarm controls, and the shutter group.
 * Small helpers turn each table row into a label plus a lamp or button. The Classic edition later
 * copies this template and edits controls by id or by exact caption, so those ids and captions tie
 * the two files together.
 */
#include "platform/ui/Resources.h"
#include "res/LampControl.h"
#include "res/VantrelResources.h"
#include "res/resource.h"

#include <utility>

using platform::ControlKind;
using platform::ControlTemplate;
namespace style = platform::style;

namespace
{

constexpr int ButtonWidth = 50;
constexpr int ButtonHeight = 14;
// A label ends this far to the left of what it names.
constexpr int LabelGap = 2;

ControlTemplate groupBox(const wchar_t* title, int x, int y, int cx, int cy)
{
    return {ControlKind::GroupBox, -1, title, x, y, cx, cy, 0, 0};
}

ControlTemplate text(int id, const wchar_t* caption, int x, int y, int cx, int cy)
{
    return {ControlKind::Text, id, caption, x, y, cx, cy, 0, 0};
}

// A right-aligned label that ends just left of rightEdge, where the template gives no place.
ControlTemplate label(const wchar_t* caption, int left, int rightEdge, int y, int cy)
{
    // Width is the space before rightEdge less the gap. For a lamp at 158 with a label from 24,
    // the label is 158 - 2 - 24 = 132 wide.
    return {ControlKind::Text,           -1, caption,      left, y,
            rightEdge - LabelGap - left, cy, style::Right, 0};
}

ControlTemplate pushButton(int id, const wchar_t* caption, int x, int y, int cx, int cy)
{
    // Every push button built here is a tab stop.
    return {ControlKind::PushButton, id, caption, x, y, cx, cy, style::TabStop, 0};
}

// x and y place the lamp; lampLabel derives the label's place from them.
struct LampRow
{
    int id;
    const wchar_t* label;
    int x;
    int y;
};

// Left column of lamps, then the right one.
constexpr LampRow LampRows[] = {
    {IDC_LAMP_INIT, L"系统初始化：", 158, 60},
    {IDC_LAMP_LASER_STATE, L"激光器状态：", 158, 79},
    {IDC_LAMP_MAIN_SHUTTER_INHIBIT, L"主光闸禁止出光：", 158, 98},
    {IDC_LAMP_ENABLE_INHIBIT, L"使能开关禁止出光：", 158, 117},
    {IDC_LAMP_OPERATION_FAULT, L"操作异常：", 158, 136},
    {IDC_LAMP_ALARM, L"激光器报警信号：", 158, 155},
    {IDC_LAMP_COMM, L"激光器通讯状态：", 158, 174},
    {IDC_LAMP_MAIN_SHUTTER, L"主光闸状态：", 315, 60},
    {IDC_LAMP_SHUTTER1, L"光闸1状态：", 315, 79},
    {IDC_LAMP_SHUTTER2, L"光闸2状态：", 315, 98},
    {IDC_LAMP_SHUTTER3, L"光闸3状态：", 315, 117},
    {IDC_LAMP_LASER_ENABLE, L"激光器使能：", 315, 136},
    {IDC_LAMP_EMISSION, L"激光器出光：", 315, 155},
};

struct ShutterRow
{
    int id;
    const wchar_t* label;
    int y;
    bool enabled;
};

// Shutters 1 to 3 start disabled until the system parameters allow them.
constexpr ShutterRow ShutterRows[] = {
    {IDC_BTN_MAIN_SHUTTER, L"主光闸", 241, true}, {IDC_BTN_SHUTTER1, L"光闸1", 261, false},
    {IDC_BTN_SHUTTER2, L"光闸2", 281, false},     {IDC_BTN_SHUTTER3, L"光闸3", 300, false},
    {IDC_BTN_RED_LIGHT, L"红光", 319, true},
};
// Names a table entry by index, so reordering ShutterRows changes which row this is. addShutters
// compares addresses with it.
constexpr const ShutterRow& RedLightRow = ShutterRows[4];

ControlTemplate lampLabel(const LampRow& row)
{
    // The laser-state label is left-aligned text at a fixed place, not a right-aligned column
    // label. The Classic edition finds it by this caption and moves it.
    if (row.id == IDC_LAMP_LASER_STATE)
        return text(-1, row.label, 71, 86, 49, 8);
    // The column of labels starts after the previous column of lamps.
    const int labelLeft = row.x == 158 ? 24 : 190;
    // The label's top is 5 below the lamp's. A left-column lamp at 158 gets a label from 24 to
    // 156; a right-column lamp at 315 gets one from 190 to 313.
    return label(row.label, labelLeft, row.x, row.y + 5, 10);
}

// Each label is pushed just before the lamp it names.
void addLamps(std::vector<ControlTemplate>& controls)
{
    for (const LampRow& row : LampRows)
    {
        controls.push_back(lampLabel(row));
        controls.push_back(lampControl(row.id, row.x, row.y));
    }
}

// The Classic edition moves or removes these labels by their exact captions, so a caption changed
// here must also change there.
void addReadouts(std::vector<ControlTemplate>& controls)
{
    controls.push_back(text(-1, L"当前调用波形号：", 21, 203, 65, 8));
    controls.push_back(text(IDC_STATIC_WAVE_NO, L"0", 107, 203, 8, 8));
    controls.push_back(text(-1, L"出光模式：", 135, 203, 41, 8));
    controls.push_back(text(IDC_STATIC_LIGHT_MODE, L"脉冲", 180, 203, 29, 8));
    // A right-aligned label from 215 that ends at 265, two units before the count text at 267.
    controls.push_back(label(L"焊点 计数：", 215, 267, 203, 8));
    controls.push_back(text(IDC_STATIC_WELD_COUNT, L"", 267, 203, 50, 8));
    controls.push_back(pushButton(IDC_BTN_RESET_COUNTER, L"清零", 326, 198, 23, 14));
}

void addControlGroup(std::vector<ControlTemplate>& controls)
{
    // The 46 height holds the power and clear-alarm buttons at 236 and 252. The temperature and
    // alarm texts at 276 and 309 fall below the box.
    controls.push_back(groupBox(L"控制", 192, 224, 164, 46));
    controls.push_back(pushButton(IDC_BTN_POWER, L"开机", 243, 236, 65, 16));
    controls.push_back(pushButton(IDC_BTN_CLEAR_ALARM, L"清除报警", 243, 252, 65, 14));
    controls.push_back(label(L"当前温度：", 200, 247, 276, 8));
    controls.push_back(text(IDC_STATIC_TEMPERATURE, L"", 247, 276, 99, 18));
    controls.push_back(text(IDC_STATIC_ALARM_TEXT, L"", 201, 309, 127, 8));
}

// Every output button starts at x 84, just right of the shutter labels that end at 82. Rows not
// enabled add Disabled to the button's TabStop.
ControlTemplate outputButton(const ShutterRow& row)
{
    ControlTemplate button = pushButton(row.id, L"开启", 84, row.y, ButtonWidth, ButtonHeight);
    if (!row.enabled)
        button.styles |= style::Disabled;
    return button;
}

// The first tab stop takes the first focus, so a stray Enter right after start-up presses it:
// the red light, whose press is visible and harmless, rather than "清零" or a shutter.
void addFirstTabStop(std::vector<ControlTemplate>& controls)
{
    // The red-light button is pushed only here; addShutters skips that row so the button is not
    // added twice.
    controls.push_back(outputButton(RedLightRow));
}

void addShutters(std::vector<ControlTemplate>& controls)
{
    // The box spans 224 to 341 and holds rows at 241 to 319. Label tops sit 3 below the buttons,
    // centring 8-high text on 14-high buttons.
    controls.push_back(groupBox(L"光闸", 14, 224, 173, 117));
    for (const ShutterRow& row : ShutterRows)
    {
        controls.push_back(label(row.label, 24, 84, row.y + 3, 8));
        // Comparing addresses picks out the red-light row, whose button already heads the list.
        if (&row != &RedLightRow)
            controls.push_back(outputButton(row));
    }
}

} // namespace

void registerMainDialogTemplate()
{
    namespace dialogStyle = platform::dialogStyle;
    platform::DialogTemplate dialog;
    dialog.id = IDD_VANTREL_DIALOG;
    dialog.caption = L"QCW激光器控制软件";
    dialog.cx = 375;
    dialog.cy = 365;
    dialog.fontName = L"MS Shell Dlg";
    dialog.fontSize = 8;
    // Unlike the status and parameter dialogs, which use ModalFrame, this one has a ThickFrame and
    // minimize and maximize boxes.
    dialog.styles = dialogStyle::Popup | dialogStyle::Visible | dialogStyle::Caption |
                    dialogStyle::SysMenu | dialogStyle::ThickFrame | dialogStyle::MinimizeBox |
                    dialogStyle::MaximizeBox | dialogStyle::AppWindow;
    // Kept ahead of every other call so the red-light button heads the control list.
    addFirstTabStop(dialog.controls);
    dialog.controls.push_back(groupBox(L"系统状态", 14, 44, 342, 174));
    addLamps(dialog.controls);
    addReadouts(dialog.controls);
    addControlGroup(dialog.controls);
    addShutters(dialog.controls);
    platform::registerDialogTemplate(std::move(dialog));
}
