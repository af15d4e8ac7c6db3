/*
 * Builds and registers the waveform-settings dialog: a modal popup whose only control is a tab
 * control. That control fills the dialog with a 7-unit margin on every side (7 + 351 + 7 = 365
 * wide, 7 + 326 + 7 = 340 high).
 */
#include "platform/ui/Resources.h"
#include "res/VantrelResources.h"
#include "res/resource.h"

#include <utility>

void registerWaveformDialogTemplate()
{
    namespace dialogStyle = platform::dialogStyle;
    platform::DialogTemplate dialog;
    dialog.id = IDD_WAVE_SETTINGS_DIALOG;
    dialog.caption = L"波形设置";
    dialog.cx = 365;
    dialog.cy = 340;
    dialog.styles =
        dialogStyle::Popup | dialogStyle::Caption | dialogStyle::SysMenu | dialogStyle::ModalFrame;
    dialog.controls.push_back(
        {platform::ControlKind::TabControl, IDC_TAB_PAGES, L"", 7, 7, 351, 326, 0, 0});
    platform::registerDialogTemplate(std::move(dialog));
}
