/*
 * Builds this edition's main window by editing the main dialog template already registered under
 * IDD_VANTREL_DIALOG, then registers the result. It copies that template, renames and widens it,
 * and drops the weld-count, counter-reset and alarm-text controls and two labels. It then moves
 * controls found by id and labels found by their exact caption. Finally it adds an
 * advanced-settings button, a temperature gauge and the logo picture. The Vantrel template must
 * therefore be registered before this runs.
 */
#include "platform/ui/Resources.h"
#include "res/ClassicResource.h"
#include "res/ClassicResources.h"
#include "res/TemplateEdit.h"

#include <utility>

using platform::ControlKind;
using platform::ControlTemplate;
namespace style = platform::style;
using namespace vantrel_res;

namespace
{

// Controls that keep their kind and text and only take another place.
struct Placement
{
    // All four values are dialog units, passed to place as left, top, width and height.
    int id;
    int x;
    int y;
    int cx;
    int cy;
};

// IDC_STATIC_WAVE_NO keeps its 8 x 8 size and only moves right, from 107 to 134. IDC_BTN_POWER
// grows from 16 to 29 high.
constexpr Placement MovedControls[] = {
    {IDC_BTN_POWER, 243, 236, 65, 29},          {IDC_BTN_CLEAR_ALARM, 243, 268, 65, 29},
    {IDC_STATIC_TEMPERATURE, 371, 315, 61, 18}, {IDC_STATIC_WAVE_NO, 134, 203, 8, 8},
    {IDC_STATIC_LIGHT_MODE, 283, 203, 57, 8},
};

// Used for labels that have id -1 and are found by their text, which must match the base
// template's caption exactly.
struct LabelPlacement
{
    const wchar_t* text;
    int x;
    int y;
    int cx;
    int cy;
};

// The control group box grows from 46 to 117 high, so it holds the power, clear-alarm and advanced
// buttons stacked at 236, 268 and 302.
constexpr LabelPlacement MovedLabels[] = {
    {L"控制", 192, 224, 164, 117},
    {L"当前调用波形号：", 48, 203, 65, 8},
    {L"出光模式：", 239, 203, 41, 8},
};

// This edition counts no weld spots and shows no alarm text.
constexpr int RemovedControls[] = {IDC_STATIC_WELD_COUNT, IDC_BTN_RESET_COUNTER,
                                   IDC_STATIC_ALARM_TEXT};
// Both have id -1 and are removed by exact caption. The first labels the weld counter removed
// above. The second labelled the temperature text, which now sits under the gauge at 371, 315.
constexpr const wchar_t* RemovedLabels[] = {L"焊点 计数：", L"当前温度："};

// The box spans 363 to 435 across. The dialog is widened to 447 so that it fits to the right of
// the old 375 edge.
void addTemperatureGauge(platform::DialogTemplate& dialog)
{
    dialog.controls.push_back({ControlKind::GroupBox, -1, L"温度显示", 363, 85, 72, 256, 0, 0});
    dialog.controls.push_back({ControlKind::ProgressBar, IDC_PROGRESS_TEMP, L"", 379, 110, 40, 201,
                               style::Vertical | style::Smooth | style::Border, 0});
}

void addAdvancedButton(platform::DialogTemplate& dialog)
{
    // A push button like the clear-alarm button, after it in the tab order.
    ControlTemplate advanced = controlWithId(dialog, IDC_BTN_CLEAR_ALARM);
    // The copy keeps the clear-alarm button's kind and styles, so only the id, caption and place
    // change.
    advanced.id = IDC_BTN_ADVANCED;
    advanced.text = L"高级设置";
    place(advanced, 243, 302, 65, 28);
    insertAfter(dialog, IDC_BTN_CLEAR_ALARM, std::move(advanced));
}

} // namespace

void registerClassicMainDialogTemplate()
{
    platform::DialogTemplate dialog = registeredTemplate(IDD_VANTREL_DIALOG);
    dialog.caption = L"KorvexQCW激光器控制软件";
    // Widened from 375 to 447 to make room for the gauge. The height drops by one to 364.
    dialog.cx = 447;
    dialog.cy = 364;
    for (const int id : RemovedControls)
        removeControlWithId(dialog, id);
    for (const wchar_t* text : RemovedLabels)
        removeControlWithText(dialog, text);
    for (const Placement& moved : MovedControls)
        place(controlWithId(dialog, moved.id), moved.x, moved.y, moved.cx, moved.cy);
    for (const LabelPlacement& moved : MovedLabels)
        place(controlWithText(dialog, moved.text), moved.x, moved.y, moved.cx, moved.cy);

    // The laser-state label is the one lamp label with a fixed place. It gets a longer caption,
    // moves from 71 to 49 and widens from 49 to 73, so its right edge shifts only from 120 to 122.
    ControlTemplate& mainPower = controlWithText(dialog, L"激光器状态：");
    mainPower.text = L"激光器主电源状态：";
    place(mainPower, 49, 86, 73, 8);

    addAdvancedButton(dialog);
    addTemperatureGauge(dialog);
    // The last field names the image a picture control shows: here IDB_LOGO, painted by
    // registerClassicImages.
    dialog.controls.push_back(
        {ControlKind::Picture, IDC_STATIC_LOGO, L"", 381, 33, 38, 35, 0, IDB_LOGO});
    platform::registerDialogTemplate(std::move(dialog));
}
