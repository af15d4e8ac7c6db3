/*
 * Builds the system-parameter dialog IDD_SYS_PARAM_DIALOG and registers it. It holds shutter
 * enable pairs, the wave-adjust pair, a hidden beam-split pair, a hidden light-mode group, the
 * energy-correction edit, and save and cancel buttons. Each choice is a pair of auto radios whose
 * first member carries Group, so each pair forms its own group. The next Group style ends the last
 * radio group, which is why the energy-correction label carries it. The Classic edition later
 * edits this template by the ids and captions set here.
 */
#include "platform/ui/Resources.h"
#include "res/VantrelResources.h"
#include "res/resource.h"

#include <utility>

using platform::ControlKind;
using platform::ControlTemplate;
namespace style = platform::style;

namespace
{

constexpr int RadioWidth = 36;
constexpr int RadioHeight = 10;
constexpr int ButtonWidth = 50;
constexpr int ButtonHeight = 14;

ControlTemplate groupBox(const wchar_t* title, int x, int y, int cx, int cy,
                         std::uint32_t styles = 0)
{
    return {ControlKind::GroupBox, -1, title, x, y, cx, cy, styles, 0};
}

ControlTemplate text(const wchar_t* caption, int x, int y, int cx, std::uint32_t styles = 0)
{
    // Texts built here are 8 high and take id -1.
    return {ControlKind::Text, -1, caption, x, y, cx, 8, styles, 0};
}

// One "使能" / "禁止" pair, a group of its own: ticking one clears the other.
struct RadioPair
{
    int enableId;
    const wchar_t* enableText;
    int disableId;
    const wchar_t* disableText;
    int x;
    int y;
    std::uint32_t styles;
};

void addPair(std::vector<ControlTemplate>& controls, const RadioPair& pair)
{
    controls.push_back({ControlKind::AutoRadio, pair.enableId, pair.enableText, pair.x, pair.y,
                        RadioWidth, RadioHeight, style::Group | style::TabStop | pair.styles, 0});
    controls.push_back({ControlKind::AutoRadio, pair.disableId, pair.disableText,
                        pair.x + RadioWidth + 8, pair.y, RadioWidth, RadioHeight, pair.styles, 0});
}

struct ShutterRow
{
    const wchar_t* label;
    int enableId;
    int disableId;
};

constexpr ShutterRow ShutterRows[] = {
    {L"主光闸", IDC_RADIO_MAIN_ENABLE, IDC_RADIO_MAIN_DISABLE},
    {L"光闸1", IDC_RADIO_SHUTTER1_ENABLE, IDC_RADIO_SHUTTER1_DISABLE},
    {L"光闸2", IDC_RADIO_SHUTTER2_ENABLE, IDC_RADIO_SHUTTER2_DISABLE},
    {L"光闸3", IDC_RADIO_SHUTTER3_ENABLE, IDC_RADIO_SHUTTER3_DISABLE},
};

void addShutterEnables(std::vector<ControlTemplate>& controls)
{
    // The box ends at 114 and holds four rows at y 30, 50, 70 and 90.
    controls.push_back(groupBox(L"光闸使能", 12, 10, 160, 104));
    int y = 30;
    for (const ShutterRow& row : ShutterRows)
    {
        // One below the radio's top, centring 8-high text on the 10-high radio.
        controls.push_back(text(row.label, 24, y + 1, 40));
        addPair(controls, {row.enableId, L"使能", row.disableId, L"禁止", 72, y, 0});
        y += 20;
    }
}

void addFunctionEnables(std::vector<ControlTemplate>& controls)
{
    controls.push_back(groupBox(L"调波形使能", 184, 10, 98, 36));
    addPair(controls, {IDC_RADIO_WAVE_ADJUST_ENABLE, L"使能", IDC_RADIO_WAVE_ADJUST_DISABLE,
                       L"禁止", 194, 26, 0});
    // High-speed beam split is not offered in this edition: its pair stays hidden, without
    // a group box.
    addPair(controls, {IDC_RADIO_SPLIT_ENABLE, L"使能", IDC_RADIO_SPLIT_DISABLE, L"禁止", 194, 56,
                       style::Hidden});
    // The light-mode box is hidden along with its pulse and continuous pair. The Classic edition
    // shows neither.
    controls.push_back(groupBox(L"出光模式", 184, 74, 98, 36, style::Hidden));
    addPair(controls,
            {IDC_RADIO_PULSE, L"脉冲", IDC_RADIO_CONTINUOUS, L"连续", 194, 90, style::Hidden});
}

void addEnergyCorrection(std::vector<ControlTemplate>& controls)
{
    // Group: the last radio group ends here.
    controls.push_back(text(L"能量矫正", 24, 134, 44, style::Group));
    // Its right edge at 132 leaves 4 units before the percent sign at 136.
    controls.push_back({ControlKind::Edit, IDC_EDIT_ENERGY_CORRECTION, L"", 72, 131, 60, 14,
                        style::TabStop | style::DigitsOnly | style::Border, 0});
    controls.push_back(text(L"%", 136, 134, 12));
}

void addButtons(std::vector<ControlTemplate>& controls)
{
    // Save sits at 72 and cancel at 172, leaving a 50-unit gap after the 50-wide save button. The
    // Classic edition moves both to y 230.
    controls.push_back({ControlKind::PushButton, IDC_BTN_PARAM_SAVE, L"保存", 72, 176, ButtonWidth,
                        ButtonHeight, style::TabStop, 0});
    controls.push_back({ControlKind::PushButton, IDC_BTN_PARAM_CANCEL, L"取消", 172, 176,
                        ButtonWidth, ButtonHeight, style::TabStop, 0});
}

} // namespace

void registerSysParamTemplate()
{
    namespace dialogStyle = platform::dialogStyle;
    platform::DialogTemplate dialog;
    dialog.id = IDD_SYS_PARAM_DIALOG;
    dialog.caption = L"系统参数设置";
    dialog.cx = 294;
    // The 294 width fits the function group, which ends at 282.
    dialog.cy = 209;
    dialog.styles =
        dialogStyle::Popup | dialogStyle::Caption | dialogStyle::SysMenu | dialogStyle::ModalFrame;
    // Called in this order so the last radio pair is followed directly by the Group-styled
    // energy-correction label.
    addShutterEnables(dialog.controls);
    addFunctionEnables(dialog.controls);
    addEnergyCorrection(dialog.controls);
    addButtons(dialog.controls);
    platform::registerDialogTemplate(std::move(dialog));
}
