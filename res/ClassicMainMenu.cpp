/*
 * Builds the menu bar IDR_MAIN_MENU from three pop-ups of string items and separators, then
 * registers it. The helpers fill a MenuItemTemplate's flag, command id, text and sub-items. Only
 * popup carries children, and only item carries a command.
 */
#include "platform/ui/PlatformConstants.h"
#include "platform/ui/Resources.h"
#include "res/ClassicResource.h"
#include "res/ClassicResources.h"

#include <utility>

using platform::MenuItemTemplate;

namespace
{

MenuItemTemplate item(UINT id, const wchar_t* text)
{
    return {MF_STRING, id, text, {}};
}

MenuItemTemplate separator()
{
    return {MF_SEPARATOR, 0, L"", {}};
}

MenuItemTemplate popup(const wchar_t* text, std::vector<MenuItemTemplate> items)
{
    return {MF_POPUP, 0, text, std::move(items)};
}

} // namespace

void registerClassicMainMenu()
{
    platform::MenuTemplate menu;
    menu.id = IDR_MAIN_MENU;
    // The laser-status item shares ID_LASER_STATUS with the toolbar icon, so both reach the same
    // command.
    menu.items = {
        popup(L"系统", {separator(), item(ID_SYS_EXIT, L"退出"), separator()}),
        popup(L"设置", {separator(), item(ID_SYS_PARAM, L"系统参数"), separator(),
                        item(ID_WAVE_PARAM, L"波形设置"), item(ID_LASER_STATUS, L"报警信号")}),
        popup(L"帮助", {item(IDM_ABOUTBOX, L"关于")}),
    };
    platform::registerMenu(std::move(menu));
}
