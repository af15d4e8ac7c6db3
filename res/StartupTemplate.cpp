#include "platform/ui/Resources.h"
#include "res/VantrelResources.h"
#include "res/resource.h"

#include <utility>

void registerStartupTemplate()
{
    platform::DialogTemplate dialog;
    dialog.id = IDD_DLG_ZT;
    dialog.cx = 167;
    dialog.cy = 61;
    dialog.fontName = L"Microsoft Sans Serif";
    dialog.fontSize = 26;
    // A pop-up without caption or border, and not visible: nothing shows it.
    dialog.styles = platform::dialogStyle::Popup;
    dialog.controls = {{platform::ControlKind::Text, -1, L"系统初始化中。。。", 30, 25, 106, 9,
                        platform::style::Center, 0}};
    platform::registerDialogTemplate(std::move(dialog));
}
