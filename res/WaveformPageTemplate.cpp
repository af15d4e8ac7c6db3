/*
 * Builds the child-style waveform page template and registers it under IDD_WAVE_PAGE. Controls are
 * appended in a fixed order: the point rows' time and power edits, the right-hand field edits, the
 * buttons and lists, then all static labels. That order is the tab order, so moving a group
 * changes tabbing. The Fields table feeds both the edits and their labels, which keeps each label
 * on its edit's row and hidden along with it. The first row's label comes from the caller, and
 * rows 2 to 15 come from RowLabels.
 */
#include "platform/ui/Resources.h"
#include "res/VantrelResources.h"
#include "res/resource.h"

#include <iterator>
#include <utility>

using platform::ControlKind;
using platform::ControlTemplate;
namespace style = platform::style;

namespace
{

using Controls = std::vector<ControlTemplate>;

// Labels of rows 2 to 15; the first row's label is the edition's.
constexpr const wchar_t* RowLabels[] = {
    L"第二号拐点",   L"第三号拐点",   L"第四号拐点",   L"第五号拐点",  L"第六号拐点",
    L"第七号拐点",   L"第八号拐点",   L"第九号拐点",   L"第十号拐点",  L"第十一号拐点",
    L"第十二号拐点", L"第十三号拐点", L"第十四号拐点", L"第十五号拐点"};
// 14 labels plus the caller's first row give 15 points, and the static_assert ties this count to
// the last edit ids.
constexpr int PointCount = static_cast<int>(std::size(RowLabels)) + 1;
// A row for each point's time and power edits; the waveform page asserts its count against
// the same edits.
static_assert(timeEditId(PointCount) == IDC_EDIT_TIME15 &&
              powerEditId(PointCount) == IDC_EDIT_POWER15);

constexpr int EditHeight = 14;
constexpr int PointEditWidth = 40;
constexpr int FieldWidth = 48;
constexpr int FieldX = 277;
constexpr std::uint32_t EditStyles = style::TabStop | style::Border;

// Static text is 8 units high with id -1, the form that controlWithText searches for.
ControlTemplate text(const wchar_t* caption, int x, int y, int cx, std::uint32_t styles = 0)
{
    return {ControlKind::Text, -1, caption, x, y, cx, 8, styles, 0};
}

ControlTemplate edit(int id, int x, int y, int cx, std::uint32_t styles = 0)
{
    // Each edit gets a tab stop and a border, and extra styles such as ReadOnly or Hidden are
    // added on top.
    return {ControlKind::Edit, id, L"", x, y, cx, EditHeight, EditStyles | styles, 0};
}

int rowTop(int point)
{
    // Point 1 sits at y 38 and each later point 15 lower, so point 15 sits at 38 + 210 = 248.
    return 38 + 15 * (point - 1);
}

// Row by row, time before power: the tab order runs time 1, power 1, time 2 ... power 15.
void addPointEdits(Controls& controls)
{
    for (int point = 1; point <= PointCount; ++point)
    {
        // Ids come from timeEditId and powerEditId, so point 3 gets time 1012 and power 1025, not
        // adjacent ids as points 1 and 2 have.
        controls.push_back(edit(timeEditId(point), 75, rowTop(point), PointEditWidth));
        controls.push_back(edit(powerEditId(point), 135, rowTop(point), PointEditWidth));
    }
}

// A power field of the light modes, or one of the energy fields, with its label on its left.
struct Field
{
    int id;
    const wchar_t* label;
    // The label's left edge; its width is derived so that it ends 3 units before FieldX.
    int labelX;
    int y;
    // Applied to the edit; only the Hidden bit carries over to the label.
    std::uint32_t styles;
};

// Rows are 15 units apart from y 59. The energy fields are read-only, and the lower limit starts
// hidden.
constexpr Field Fields[] = {
    {IDC_EDIT_PEAK_POWER, L"最大峰值功率(W)", 204, 59, 0},
    {IDC_EDIT_FREQUENCY, L"出光频率(Hz)", 219, 74, 0},
    {IDC_EDIT_AVG_POWER, L"平均功率(W)", 219, 89, 0},
    {IDC_EDIT_ENERGY, L"预计激光能量(J)", 204, 104, style::ReadOnly},
    {IDC_EDIT_ENERGY_MAX, L"能量报警上限(J)", 204, 119, style::ReadOnly},
    {IDC_EDIT_ENERGY_MIN, L"能量报警下限(J)", 204, 134, style::ReadOnly | style::Hidden},
};

void addFields(Controls& controls)
{
    for (const Field& field : Fields)
        controls.push_back(edit(field.id, FieldX, field.y, FieldWidth, field.styles));
}

void addButtonsAndLists(Controls& controls)
{
    controls.push_back({ControlKind::PushButton, IDC_BTN_DOWNLOAD, L"下传波形", 119, 264, 58, 29,
                        style::TabStop, 0});
    controls.push_back({ControlKind::DropDownList, IDC_COMBO_WAVE_NO, L"", FieldX, 27, FieldWidth,
                        150, style::TabStop, 0});
    controls.push_back({ControlKind::PushButton, IDC_BTN_SAVE, L"保存波形", 16, 264, 58, 29,
                        style::TabStop | style::Hidden, 0});
    controls.push_back(
        {ControlKind::GroupBox, -1, L"出光模式", 190, 145, 136, 40, style::Hidden, 0});
    // Group on the pulse radio starts a radio group that the continuous radio joins, and Group on
    // the light-mode combo ends it.
    controls.push_back({ControlKind::AutoRadio, IDC_RADIO_PULSE, L"脉冲", 203, 162, 40, 10,
                        style::Group | style::TabStop | style::Hidden, 0});
    controls.push_back({ControlKind::AutoRadio, IDC_RADIO_CONTINUOUS, L"连续", 274, 162, 40, 10,
                        style::Hidden, 0});
    controls.push_back({ControlKind::DropDownCombo, IDC_COMBO_LIGHT_MODE, L"", FieldX, 43,
                        FieldWidth, 60, style::Group | style::TabStop | style::Sorted, 0});
}

void addLabels(Controls& controls, const wchar_t* firstRowLabel)
{
    for (int point = 1; point <= PointCount; ++point)
    {
        const wchar_t* label = point == 1 ? firstRowLabel : RowLabels[point - 2];
        // Labels sit 2 units below their edits, e.g. point 15's label at 250 against the edit's
        // 248.
        const int y = 40 + 15 * (point - 1);
        // Rows 11 to 15 start 8 units further left and are 8 wider, so both forms end at x 62 (21
        // + 41, 13 + 49).
        controls.push_back(point <= 10 ? text(label, 21, y, 41) : text(label, 13, y, 49));
    }
    controls.push_back(text(L"时间（ms）", 75, 22, 44));
    controls.push_back(text(L"功率（%）", 141, 23, 40));
    for (const Field& field : Fields)
        controls.push_back(text(field.label, field.labelX, field.y + 3, FieldX - 3 - field.labelX,
                                field.styles & style::Hidden));
    controls.push_back(text(L"波形号", 240, 30, 30));
    controls.push_back(text(L"出光模式", 231, 44, 40));
    // The chart's axis titles: by the top of the power axis and the right end of the time axis.
    controls.push_back(text(L"功率(%)", 190, 191, 40));
    controls.push_back(text(L"时间(ms)", 318, 295, 38));
}

} // namespace

void registerWaveformPageTemplate(const wchar_t* firstRowLabel)
{
    platform::DialogTemplate dialog;
    dialog.id = IDD_WAVE_PAGE;
    dialog.cx = 359;
    dialog.cy = 319;
    dialog.styles = platform::dialogStyle::Child;
    // The order of these four calls sets the tab order, with labels last.
    addPointEdits(dialog.controls);
    addFields(dialog.controls);
    addButtonsAndLists(dialog.controls);
    addLabels(dialog.controls, firstRowLabel);
    platform::registerDialogTemplate(std::move(dialog));
}
