/*
 * Registers the about box's template: an icon, lines of text and a default OK button, each placed
 * in dialog units.
 */
#include "platform/ui/PlatformConstants.h"
#include "platform/ui/Resources.h"
#include "res/ClassicResource.h"
#include "res/ClassicResources.h"

#include <utility>

using platform::ControlKind;
using platform::ControlTemplate;

namespace
{

// Each text line takes id -1, a 114 by 8 box in dialog units, and no styles.
ControlTemplate line(const wchar_t* text, int x, int y)
{
    return {ControlKind::Text, -1, text, x, y, 114, 8, 0, 0};
}

} // namespace

void registerClassicAboutBoxTemplate()
{
    namespace dialogStyle = platform::dialogStyle;
    platform::DialogTemplate dialog;
    dialog.id = IDD_ABOUTBOX;
    dialog.caption = L"About Vantrel";
    dialog.cx = 181;
    dialog.cy = 99;
    dialog.styles =
        dialogStyle::Popup | dialogStyle::Caption | dialogStyle::SysMenu | dialogStyle::ModalFrame;
    // The OK button carries TabStop and Group, so it starts a control group.
    dialog.controls = {
        {ControlKind::Icon, -1, L"", 14, 14, 21, 20, 0, IDI_ABOUT},
        line(L"Vantrel 1.1 版", 42, 14),
        line(L"Korvex", 42, 26),
        // Contact details are the maker's; the program names none of its own.
        line(L"技术支持：请联系设备供应商", 43, 39),
        line(L"联系方式：见设备随附文档", 43, 50),
        line(L"网址：见设备铭牌", 43, 59),
        {ControlKind::DefPushButton, IDOK, L"OK", 124, 77, 50, 14,
         platform::style::TabStop | platform::style::Group, 0},
    };
    platform::registerDialogTemplate(std::move(dialog));
}
