/*
 * Builds this edition's system-parameter dialog from the registered IDD_SYS_PARAM_DIALOG template.
 * It shifts every control down, shows the beam-split radio pair inside a new group box, moves the
 * energy correction below it, lowers the save and cancel buttons and registers the result. The
 * general shift runs first, so the later calls to place set final positions that it does not
 * change.
 */
#include "platform/ui/Resources.h"
#include "res/ClassicResources.h"
#include "res/TemplateEdit.h"
#include "res/resource.h"

#include <utility>

using platform::ControlKind;
namespace style = platform::style;
using namespace vantrel_res;

namespace
{

// The shutter, waveform-adjust and light-mode groups lie this much lower than in Vantrel.
constexpr int GroupsLower = 4;

void showBeamSplitGroup(platform::DialogTemplate& dialog)
{
    platform::ControlTemplate& enable = controlWithId(dialog, IDC_RADIO_SPLIT_ENABLE);
    platform::ControlTemplate& disable = controlWithId(dialog, IDC_RADIO_SPLIT_DISABLE);
    // Clearing Hidden shows the pair, which the base template adds hidden and without a box.
    enable.styles &= ~style::Hidden;
    disable.styles &= ~style::Hidden;
    place(enable, 49, 187, enable.cx, enable.cy);
    place(disable, 158, 187, disable.cx, disable.cy);
    // Inserted before the enable radio rather than appended, so the box precedes its buttons in
    // control order.
    insertBefore(dialog, IDC_RADIO_SPLIT_ENABLE,
                 {ControlKind::GroupBox, -1, L"高速分光使能", 15, 166, 251, 40, 0, 0});
}

// The energy correction below the beam-split group, its label and sign beside the edit.
void moveEnergyCorrection(platform::DialogTemplate& dialog)
{
    platform::ControlTemplate& edit = controlWithId(dialog, IDC_EDIT_ENERGY_CORRECTION);
    // This is how far the edit moves across. For the base edit at 72 it is 20, so the labels at 24
    // and 136 go to 44 and 156.
    const int dx = 92 - edit.x;
    place(edit, 92, 212, edit.cx, edit.cy);
    for (const wchar_t* text : {L"能量矫正", L"%"})
    {
        platform::ControlTemplate& label = controlWithText(dialog, text);
        place(label, label.x + dx, 214, label.cx, label.cy);
    }
}

} // namespace

void registerClassicSysParamTemplate()
{
    platform::DialogTemplate dialog = registeredTemplate(IDD_SYS_PARAM_DIALOG);
    // Taller than the base 209 to hold the beam-split group and the buttons, which now sit at 230.
    dialog.cy = 270;
    for (platform::ControlTemplate& control : dialog.controls)
        control.y += GroupsLower;
    showBeamSplitGroup(dialog);
    moveEnergyCorrection(dialog);
    platform::ControlTemplate& cancel = controlWithId(dialog, IDC_BTN_PARAM_CANCEL);
    place(cancel, 42, 230, cancel.cx, cancel.cy);
    platform::ControlTemplate& save = controlWithId(dialog, IDC_BTN_PARAM_SAVE);
    place(save, 159, 230, save.cx, save.cy);
    platform::registerDialogTemplate(std::move(dialog));
}
