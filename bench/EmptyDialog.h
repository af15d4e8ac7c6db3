#pragma once

// The baselines of the main window's figures: a dialog of the same size, caption and styles
// without controls, bars, port, files or tray icon, started through the same layer.

#include "platform/ui/Afx.h"

#include <utility>

namespace bench
{

constexpr UINT EmptyDialogTemplate = 30001;
// The same with one Chinese text: what showing any text costs, fonts included.
constexpr UINT LabelledDialogTemplate = 30002;

inline void registerEmptyDialogs()
{
    namespace dialogStyle = platform::dialogStyle;
    platform::DialogTemplate dialog;
    dialog.id = EmptyDialogTemplate;
    dialog.caption = L"QCW激光器控制软件";
    dialog.cx = 375;
    dialog.cy = 365;
    dialog.styles = dialogStyle::Popup | dialogStyle::Visible | dialogStyle::Caption |
                    dialogStyle::SysMenu | dialogStyle::ThickFrame | dialogStyle::MinimizeBox |
                    dialogStyle::MaximizeBox | dialogStyle::AppWindow;
    platform::registerDialogTemplate(dialog);
    dialog.id = LabelledDialogTemplate;
    dialog.controls.push_back(
        {platform::ControlKind::Text, -1, L"系统初始化：", 24, 65, 132, 10, 0, 0});
    platform::registerDialogTemplate(std::move(dialog));
}

} // namespace bench
