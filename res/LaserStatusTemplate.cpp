/*
 * Builds the laser-status dialog and registers it under IDD_LASER_STATUS_DIALOG. The dialog is one
 * group box holding fifteen alarm lamps, each with its label beside it. Every lamp and label
 * position comes by hand from an AlarmLamps entry rather than being computed from the column.
 */
#include "platform/ui/Resources.h"
#include "res/LampControl.h"
#include "res/VantrelResources.h"
#include "res/resource.h"

#include <utility>

using platform::ControlKind;
using platform::ControlTemplate;

namespace
{

constexpr int LabelWidth = 69;
constexpr int LabelHeight = 8;

// All positions are dialog units. Each label sits 30 to 33 units right of its lamp and 5 or 6
// lower, near the middle of the 19-high lamp.
struct AlarmLamp
{
    int id;
    const wchar_t* label;
    int lampX;
    int lampY;
    int labelX;
    int labelY;
};

// Four columns, each from the top down.
constexpr AlarmLamp AlarmLamps[] = {
    {IDC_ALARM_CMD_BUFFER_FULL, L"命令缓存区满", 22, 23, 52, 28},
    {IDC_ALARM_POWER_NOT_ON, L"激光器电源未开", 22, 44, 52, 49},
    {IDC_ALARM_INDICATOR_FAULT, L"指示光异常", 22, 65, 52, 70},
    {IDC_ALARM_TEMP_LOW, L"激光器温度过低", 22, 87, 52, 92},
    {IDC_ALARM_TEMP_HIGH, L"激光器温度过高", 122, 23, 153, 28},
    {IDC_ALARM_PULSE_TOO_LONG, L"激光器脉宽过长", 122, 44, 153, 49},
    {IDC_ALARM_PULSE_TOO_SHORT, L"激光器脉宽过短", 122, 65, 153, 70},
    {IDC_ALARM_SEVERE_ERROR, L"激光器严重错误", 122, 86, 153, 91},
    {IDC_ALARM_HIGH_REFLECTION, L"检测到高反材料", 224, 23, 256, 28},
    {IDC_ALARM_GROUND_LEAKAGE, L"激光器接地漏电", 224, 44, 256, 50},
    {IDC_ALARM_PULSE_ENERGY_HIGH, L"脉冲能量过高", 224, 66, 256, 72},
    {IDC_ALARM_FIBER_INTERLOCK, L"光纤互锁", 224, 87, 255, 92},
    {IDC_ALARM_DUTY_CYCLE_HIGH, L"激光器占空比高", 327, 24, 360, 29},
    {IDC_ALARM_POWER_SUPPLY_FAULT, L"激光器电源故障", 327, 48, 360, 53},
    {IDC_ALARM_AVG_POWER_HIGH, L"平均功率过高", 327, 71, 360, 76},
};

} // namespace

void registerLaserStatusTemplate()
{
    namespace dialogStyle = platform::dialogStyle;
    platform::DialogTemplate dialog;
    dialog.id = IDD_LASER_STATUS_DIALOG;
    dialog.caption = L"激光器状态";
    dialog.cx = 448;
    dialog.cy = 142;
    dialog.styles =
        dialogStyle::Popup | dialogStyle::Caption | dialogStyle::SysMenu | dialogStyle::ModalFrame;
    // The box ends at 432 across, past the last column, whose labels run from 360 to 429.
    dialog.controls.push_back({ControlKind::GroupBox, -1, L"状态", 9, 8, 423, 106, 0, 0});
    for (const AlarmLamp& lamp : AlarmLamps)
    {
        // The lamp is pushed before its label, so each pair stays together in control order.
        dialog.controls.push_back(lampControl(lamp.id, lamp.lampX, lamp.lampY));
        dialog.controls.push_back({ControlKind::Text, -1, lamp.label, lamp.labelX, lamp.labelY,
                                   LabelWidth, LabelHeight, 0, 0});
    }
    platform::registerDialogTemplate(std::move(dialog));
}
