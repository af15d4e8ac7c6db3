/*
 * Registers the about box as a captioned, modal-framed popup with no controls, its size given in
 * dialog units.
 */
#include "platform/ui/Resources.h"
#include "res/VantrelResources.h"
#include "res/resource.h"

#include <utility>

void registerAboutBoxTemplate()
{
    namespace dialogStyle = platform::dialogStyle;
    platform::DialogTemplate dialog;
    dialog.id = IDD_ABOUTBOX;
    dialog.caption = L"About Vantrel";
    dialog.cx = 203;
    dialog.cy = 67;
    dialog.styles =
        dialogStyle::Popup | dialogStyle::Caption | dialogStyle::SysMenu | dialogStyle::ModalFrame;
    platform::registerDialogTemplate(std::move(dialog));
}
