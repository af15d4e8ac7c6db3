/*
 * Builds the ramp page and registers it under IDD_RAMP_PAGE. It is a child dialog with an enable
 * check box above three rows of labelled edits. Each RampRow gives two label and edit pairs,
 * placed at x 20 and 170, with rows 28 units apart starting at y 40.
 */
#include "platform/ui/Resources.h"
#include "res/VantrelResources.h"
#include "res/resource.h"

#include <utility>

using platform::ControlKind;
namespace style = platform::style;

namespace
{

// A row of the page: two labelled edits side by side.
struct RampRow
{
    const wchar_t* leftLabel;
    int leftEdit;
    const wchar_t* rightLabel;
    int rightEdit;
};

constexpr RampRow RampRows[] = {
    {L"初始比例:", IDC_EDIT_RAMP_START, L"结束比例：", IDC_EDIT_RAMP_END},
    {L"缓降单步：", IDC_EDIT_RAMP_DOWN, L"缓升单步：", IDC_EDIT_RAMP_UP},
    {L"保持次数：", IDC_EDIT_RAMP_HOLD, L"使能波形：", IDC_EDIT_RAMP_WAVE},
};

constexpr int LabelWidth = 44;
constexpr int EditWidth = 60;
constexpr int EditHeight = 14;

void addLabelledEdit(std::vector<platform::ControlTemplate>& controls, const wchar_t* label,
                     int edit, int x, int y)
{
    // The label sits 3 below the edit's top, centring 8-high text on the 14-high edit.
    controls.push_back({ControlKind::Text, -1, label, x, y + 3, LabelWidth, 8, 0, 0});
    // The edit starts 4 units after the 44-wide label: at 68 in the left column and at 218 in the
    // right.
    controls.push_back({ControlKind::Edit, edit, L"", x + LabelWidth + 4, y, EditWidth, EditHeight,
                        style::TabStop | style::Border, 0});
}

} // namespace

void registerRampPageTemplate()
{
    platform::DialogTemplate dialog;
    dialog.id = IDD_RAMP_PAGE;
    dialog.cx = 353;
    dialog.cy = 333;
    dialog.styles = platform::dialogStyle::Child;
    dialog.controls.push_back({ControlKind::AutoCheckBox, IDC_CHECK_RAMP_ENABLE, L"启用", 20, 14,
                               40, 10, style::TabStop, 0});
    int y = 40;
    for (const RampRow& row : RampRows)
    {
        addLabelledEdit(dialog.controls, row.leftLabel, row.leftEdit, 20, y);
        addLabelledEdit(dialog.controls, row.rightLabel, row.rightEdit, 170, y);
        // Rows land at y 40, 68 and 96.
        y += 28;
    }
    platform::registerDialogTemplate(std::move(dialog));
}
