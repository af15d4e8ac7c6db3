/*
 * Checks the classic resource templates without creating any windows. It covers the main dialog's
 * size, control placement and styles, and the controls removed from it. It also covers the menu
 * bar layout, the start-up popup, the beam split group of the system parameters dialog and the
 * about box. Helpers look templates up by id, and controls by id and, for labels sharing id -1, by
 * text.
 */
#include "platform/ui/Resources.h"
#include "platform/ui/PlatformConstants.h"
#include "res/ClassicResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// Throws instead of returning null, so a missing template fails the test with its id instead of a
// null dereference.
const DialogTemplate& dialog(UINT id)
{
    const DialogTemplate* found = platform::findDialogTemplate(id);
    if (found == nullptr)
        throw std::runtime_error("no template " + std::to_string(id));
    return *found;
}

// Finds the first control with this id; when text is given it must match too, which tells apart
// labels that all have id -1. Returns null when none matches.
const ControlTemplate* find(const DialogTemplate& d, int id, const wchar_t* text = nullptr)
{
    const auto it = std::find_if(d.controls.begin(), d.controls.end(),
                                 [&](const ControlTemplate& c)
                                 { return c.id == id && (text == nullptr || c.text == text); });
    return it != d.controls.end() ? &*it : nullptr;
}

// Expected position and size of one control, in the template's dialog units.
struct Place
{
    int id;
    const wchar_t* text; // for controls without id
    int x;
    int y;
    int cx;
    int cy;
};

// Compared exactly against the main dialog template, in this order.
const Place MainWindowPlaces[] = {
    {IDC_BTN_POWER, nullptr, 243, 236, 65, 29},
    {IDC_BTN_CLEAR_ALARM, nullptr, 243, 268, 65, 29},
    {IDC_BTN_ADVANCED, L"高级设置", 243, 302, 65, 28},
    {-1, L"控制", 192, 224, 164, 117},
    {-1, L"温度显示", 363, 85, 72, 256},
    {IDC_PROGRESS_TEMP, nullptr, 379, 110, 40, 201},
    {IDC_STATIC_TEMPERATURE, nullptr, 371, 315, 61, 18},
    {-1, L"当前调用波形号：", 48, 203, 65, 8},
    {IDC_STATIC_WAVE_NO, nullptr, 134, 203, 8, 8},
    {-1, L"出光模式：", 239, 203, 41, 8},
    {IDC_STATIC_LIGHT_MODE, nullptr, 283, 203, 57, 8},
    {-1, L"激光器主电源状态：", 49, 86, 73, 8},
    {IDC_STATIC_LOGO, nullptr, 381, 33, 38, 35},
};

TEST(ClassicResources, MainWindowIsWiderWithGaugeAdvancedButtonAndLogo)
{
    const DialogTemplate& main = dialog(IDD_VANTREL_DIALOG);
    EXPECT_EQ(main.caption, L"KorvexQCW激光器控制软件");
    EXPECT_EQ(main.cx, 447);
    EXPECT_EQ(main.cy, 364);
    for (const Place& place : MainWindowPlaces)
    {
        SCOPED_TRACE(place.id);
        const ControlTemplate* control = find(main, place.id, place.text);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(std::vector<int>({control->x, control->y, control->cx, control->cy}),
                  std::vector<int>({place.x, place.y, place.cx, place.cy}));
    }
    // Dereferenced without a check because the loop above already asserted the gauge exists.
    const ControlTemplate& gauge = *find(main, IDC_PROGRESS_TEMP);
    EXPECT_EQ(gauge.kind, ControlKind::ProgressBar);
    // Masking with all four styles requires vertical, smooth and border to be set and hidden to be
    // clear, whatever other styles the gauge has.
    EXPECT_EQ(gauge.styles & (platform::style::Vertical | platform::style::Smooth |
                              platform::style::Border | platform::style::Hidden),
              platform::style::Vertical | platform::style::Smooth | platform::style::Border);
    EXPECT_EQ(find(main, IDC_STATIC_LOGO)->imageId, IDB_LOGO);
    HBITMAP logo = LoadBitmap(IDB_LOGO);
    // The bitmap size is in pixels, unlike the dialog-unit sizes above.
    EXPECT_EQ(platform::bitmapSize(logo).cx, 57);
    DeleteObject(logo);

    // These ids and labels must be absent from this edition's main window.
    for (const int gone : {IDC_STATIC_WELD_COUNT, IDC_BTN_RESET_COUNTER, IDC_STATIC_ALARM_TEXT})
        EXPECT_EQ(find(main, gone), nullptr) << gone;
    for (const wchar_t* gone : {L"焊点 计数：", L"当前温度：", L"激光器状态："})
        EXPECT_EQ(find(main, -1, gone), nullptr);
    // The lamps and shutters stay as in Vantrel.
    EXPECT_NE(find(main, IDC_LAMP_INIT), nullptr);
    EXPECT_NE(find(main, IDC_BTN_RED_LIGHT), nullptr);
}

TEST(ClassicResources, MenuBarReachesEveryDialogAndExit)
{
    const platform::MenuTemplate* menu = platform::findMenu(IDR_MAIN_MENU);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 3u);
    std::vector<std::vector<UINT>> ids;
    for (const auto& popup : menu->items)
    {
        ids.emplace_back();
        // Separators are recorded as 0 so the comparison below shows where they sit.
        for (const auto& item : popup.popup)
            ids.back().push_back(item.flags == MF_SEPARATOR ? 0 : item.id);
    }
    EXPECT_EQ(menu->items[0].text, L"系统");
    EXPECT_EQ(menu->items[1].text, L"设置");
    EXPECT_EQ(menu->items[2].text, L"帮助");
    EXPECT_EQ(ids,
              (std::vector<std::vector<UINT>>{{0, ID_SYS_EXIT, 0},
                                              {0, ID_SYS_PARAM, 0, ID_WAVE_PARAM, ID_LASER_STATUS},
                                              {IDM_ABOUTBOX}}));
    // Index 4 of the settings popup is the laser status command; its menu text is checked here.
    EXPECT_EQ(menu->items[1].popup[4].text, L"报警信号");
}

TEST(ClassicResources, StartupWindowIsAHiddenBorderlessPopup)
{
    const DialogTemplate& startup = dialog(IDD_DLG_ZT);
    EXPECT_EQ(startup.cx, 167);
    EXPECT_EQ(startup.cy, 61);
    // Compared exactly, so no border or caption style may be added to the popup.
    EXPECT_EQ(startup.styles, platform::dialogStyle::Popup);
    EXPECT_EQ(startup.fontSize, 26);
    ASSERT_EQ(startup.controls.size(), 1u);
    EXPECT_EQ(startup.controls[0].text, L"系统初始化中。。。");
}

TEST(ClassicResources, SystemParametersShowTheBeamSplitGroup)
{
    const DialogTemplate& params = dialog(IDD_SYS_PARAM_DIALOG);
    EXPECT_EQ(params.cy, 270);
    ASSERT_NE(find(params, -1, L"高速分光使能"), nullptr);
    // Only x and y are compared; the size fields are left 0.
    for (const Place& place : {Place{IDC_RADIO_SPLIT_ENABLE, nullptr, 49, 187, 0, 0},
                               Place{IDC_RADIO_SPLIT_DISABLE, nullptr, 158, 187, 0, 0},
                               Place{IDC_EDIT_ENERGY_CORRECTION, nullptr, 92, 212, 0, 0},
                               Place{IDC_BTN_PARAM_CANCEL, nullptr, 42, 230, 0, 0},
                               Place{IDC_BTN_PARAM_SAVE, nullptr, 159, 230, 0, 0}})
    {
        const ControlTemplate& control = *find(params, place.id);
        EXPECT_EQ(std::make_pair(control.x, control.y), std::make_pair(place.x, place.y))
            << place.id;
        // Each of these controls must be visible in the template.
        EXPECT_EQ(control.styles & platform::style::Hidden, 0u) << place.id;
    }
}

TEST(ClassicResources, AboutBoxNamesTheProgramAndItsMaker)
{
    const DialogTemplate& about = dialog(IDD_ABOUTBOX);
    EXPECT_EQ(about.caption, L"About Vantrel");
    EXPECT_EQ(std::make_pair(about.cx, about.cy), std::make_pair(181, 99));
    EXPECT_NE(find(about, -1, L"Korvex"), nullptr);
    // IDOK must exist and be the default push button at this place.
    const ControlTemplate* ok = find(about, IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->kind, ControlKind::DefPushButton);
    EXPECT_EQ(std::make_pair(ok->x, ok->y), std::make_pair(124, 77));
}

} // namespace
