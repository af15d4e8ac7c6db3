/*
 * Checks the main control dialog as it first appears: each listed control's text, enabled state,
 * lamp picture and place; the window's caption, client size and icon; the loaded lamp bitmaps;
 * what construction alone does; how [SYSTEM] MAIN enables the main-shutter button; the status
 * bar's panes and widths; the toolbar's buttons and tooltips; and where the first focus lands.
 * Each test writes the config it needs through the MainWindowTest fixture before building the
 * dialog, because the constructor and createWindow already act on it. It then reads state back
 * through the fixture's item and the dialog's public members.
 */
#include "tests/support/BitmapCompare.h"
#include "tests/support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include "platform/ui/UiApplication.h"

#include <filesystem>
#include <string>

using namespace main_window_testing;

namespace
{

// One expected control. It holds the dialog item id, the text GetDlgItemText must return, whether
// the control starts enabled, whether it shows the green lamp bitmap, and its box in dialog units,
// which expectedPlace turns into client pixels.
struct ControlState
{
    int id;
    const wchar_t* text;
    bool enabled;
    bool lamp; // a picture showing the green lamp
    int x;     // place and size in dialog units
    int y;
    int cx;
    int cy;
};

// Thirteen lamps come first, each with empty text and a 24 x 19 unit box, then the readouts and
// buttons. The three numbered shutter buttons are the only rows that start disabled. The
// main-shutter row is enabled because the test that uses this table writes MAIN=1.
const ControlState FirstStates[] = {
    {IDC_LAMP_INIT, L"", true, true, 158, 60, 24, 19},
    {IDC_LAMP_LASER_STATE, L"", true, true, 158, 79, 24, 19},
    {IDC_LAMP_MAIN_SHUTTER_INHIBIT, L"", true, true, 158, 98, 24, 19},
    {IDC_LAMP_ENABLE_INHIBIT, L"", true, true, 158, 117, 24, 19},
    {IDC_LAMP_OPERATION_FAULT, L"", true, true, 158, 136, 24, 19},
    {IDC_LAMP_ALARM, L"", true, true, 158, 155, 24, 19},
    {IDC_LAMP_COMM, L"", true, true, 158, 174, 24, 19},
    {IDC_LAMP_MAIN_SHUTTER, L"", true, true, 315, 60, 24, 19},
    {IDC_LAMP_SHUTTER1, L"", true, true, 315, 79, 24, 19},
    {IDC_LAMP_SHUTTER2, L"", true, true, 315, 98, 24, 19},
    {IDC_LAMP_SHUTTER3, L"", true, true, 315, 117, 24, 19},
    {IDC_LAMP_LASER_ENABLE, L"", true, true, 315, 136, 24, 19},
    {IDC_LAMP_EMISSION, L"", true, true, 315, 155, 24, 19},
    {IDC_STATIC_WAVE_NO, L"0", true, false, 107, 203, 8, 8},
    {IDC_STATIC_LIGHT_MODE, L"脉冲", true, false, 180, 203, 29, 8},
    {IDC_STATIC_WELD_COUNT, L"", true, false, 267, 203, 50, 8},
    {IDC_BTN_RESET_COUNTER, L"清零", true, false, 326, 198, 23, 14},
    {IDC_BTN_POWER, L"开机", true, false, 243, 236, 65, 16},
    {IDC_BTN_CLEAR_ALARM, L"清除报警", true, false, 243, 252, 65, 14},
    {IDC_STATIC_TEMPERATURE, L"", true, false, 247, 276, 99, 18},
    {IDC_STATIC_ALARM_TEXT, L"", true, false, 201, 309, 127, 8},
    {IDC_BTN_MAIN_SHUTTER, L"开启", true, false, 84, 241, 50, 14},
    {IDC_BTN_SHUTTER1, L"开启", false, false, 84, 261, 50, 14},
    {IDC_BTN_SHUTTER2, L"开启", false, false, 84, 281, 50, 14},
    {IDC_BTN_SHUTTER3, L"开启", false, false, 84, 300, 50, 14},
    {IDC_BTN_RED_LIGHT, L"开启", true, false, 84, 319, 50, 14},
};

// The control's rectangle in the dialog's client coordinates.
CRect placeInClient(const CWnd& dialog, const CWnd& control)
{
    CRect rect;
    control.GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates. Subtracting the screen position of the client's
    // top-left corner moves the rectangle into client coordinates. For example, a control at
    // screen (300, 200) in a client starting at (100, 80) lands at (200, 120).
    POINT origin{0, 0};
    dialog.ClientToScreen(&origin);
    rect.OffsetRect(-origin.x, -origin.y);
    return rect;
}

// Converts the row's dialog-unit box to client pixels. The right and bottom edges are converted
// from x + cx and y + cy on their own, not as left plus a converted width, so each edge carries
// only its own rounding.
CRect expectedPlace(const ControlState& control)
{
    using platform::dialogUnitsToPixelsX;
    using platform::dialogUnitsToPixelsY;
    const int left = dialogUnitsToPixelsX(control.x);
    const int top = dialogUnitsToPixelsY(control.y);
    // A lamp takes the size of its bitmap, which fills its 24 x 19 units.
    if (control.lamp)
        return CRect(left, top, left + 36, top + 31);
    return CRect(left, top, dialogUnitsToPixelsX(control.x + control.cx),
                 dialogUnitsToPixelsY(control.y + control.cy));
}

class FirstState : public MainWindowTest
{
};

// Runs every FirstStates row against the created dialog. SCOPED_TRACE tags each failure with the
// control id, so a mismatch names its row.
TEST_F(FirstState, EveryControlStartsWithItsTextEnableStateLampAndPlace)
{
    writeConfig("[SYSTEM]\r\nMAIN=1\r\n");
    CVantrelDlg& dlg = createWindow();
    // The reference green lamp is loaded apart from the dialog's own handles, and the test deletes
    // it after the loop.
    HBITMAP green = LoadBitmap(IDB_LAMP_GREEN);

    for (const ControlState& expected : FirstStates)
    {
        SCOPED_TRACE(expected.id);
        CWnd* control = item(expected.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(dlg.GetDlgItemText(expected.id), expected.text);
        // Comparing with FALSE turns the BOOL into a bool, so it can be compared with the row's
        // flag.
        EXPECT_EQ(control->IsWindowEnabled() != FALSE, expected.enabled);
        EXPECT_TRUE(control->IsWindowVisible());
        // A control counts as a lamp only when it is a CStatic whose bitmap matches the green one.
        // A control that is not a CStatic gives nullptr here, so it must be listed with lamp
        // false.
        auto* picture = dynamic_cast<CStatic*>(control);
        EXPECT_EQ(picture != nullptr && sameBitmap(picture->GetBitmap(), green), expected.lamp);
        EXPECT_EQ(placeInClient(dlg, *control), expectedPlace(expected));
    }
    DeleteObject(green);
}

TEST_F(FirstState, WindowHasItsCaptionSizeAndIcon)
{
    CVantrelDlg& dlg = createWindow();

    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, L"QCW激光器控制软件");
    CRect client;
    dlg.GetClientRect(&client);
    // The client size is checked in pixels converted from 375 x 365 dialog units, the same
    // conversion expectedPlace uses.
    EXPECT_EQ(client.Width(), platform::dialogUnitsToPixelsX(375));
    EXPECT_EQ(client.Height(), platform::dialogUnitsToPixelsY(365));
    EXPECT_TRUE(dlg.IsWindowVisible());

    // The large and small icons must be one handle, 32 pixels wide. The dialog must also return
    // that handle for WM_QUERYDRAGICON, the icon used while dragging a minimised window.
    const HICON icon = dlg.GetIcon(TRUE);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(dlg.GetIcon(FALSE), icon);
    EXPECT_EQ(platform::iconSize(icon).cx, 32);
    EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON)), icon);
}

// Each of the dialog's three lamp handles must match a fresh load of its resource. The test owns
// the fresh copy and deletes it each round.
TEST_F(FirstState, LampBitmapsAreLoadedForTheStatusDisplay)
{
    CVantrelDlg& dlg = createWindow();

    struct Lamp
    {
        HBITMAP loaded;
        UINT id;
    };
    for (const Lamp& lamp :
         {Lamp{dlg.m_hLampRed, IDB_LAMP_RED}, Lamp{dlg.m_hLampGreen, IDB_LAMP_GREEN},
          Lamp{dlg.m_hLampYellow, IDB_LAMP_YELLOW}})
    {
        SCOPED_TRACE(lamp.id);
        HBITMAP reference = LoadBitmap(lamp.id);
        EXPECT_TRUE(sameBitmap(lamp.loaded, reference));
        DeleteObject(reference);
    }
}

// Constructs the dialog without createWindow, so no window handle exists. Construction still sets
// g_pMainDlg and reads the port number from the config written here, but opens no port and creates
// no log folder.
TEST_F(FirstState, ConstructionTouchesNeitherWindowPortNorFiles)
{
    writeConfig("[COMPORT]\r\nPort=1\r\n");
    CVantrelDlg dlg;

    EXPECT_EQ(g_pMainDlg, &dlg);
    EXPECT_EQ(dlg.m_hWnd, 0u);
    EXPECT_FALSE(dlg.m_ComPort.ComPortIsOpen());
    EXPECT_FALSE(std::filesystem::exists(m_folder / "log"));
    // Port=1 under [COMPORT] becomes the DCB port number. The config gives no baud rate, so it
    // stays at 115200. Polling starts on, and the shutter flag and output state start at zero.
    EXPECT_EQ(dlg.m_ComPortDCB.nPortNumber, 1);
    EXPECT_EQ(dlg.m_ComPortDCB.dwBaudRate, 115200u);
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(dlg.m_bShutterOpened, 0);
    EXPECT_EQ(dlg.m_byOutputState, 0);
}

// [SYSTEM] MAIN decides the main-shutter button; shutters 1 to 3 start disabled whatever
// cfg.ini says, the red light enabled.
struct MainShutterCase
{
    // Text written as cfg.ini before the window is created.
    const char* config;
    // Whether the main-shutter button must then be enabled.
    bool mainShutterEnabled;
};

class MainShutterSetting : public MainWindowTest,
                           public ::testing::WithParamInterface<MainShutterCase>
{
};

TEST_P(MainShutterSetting, EnablesMainShutterButtonOnlyWhenItReadsOne)
{
    writeConfig(GetParam().config);
    CVantrelDlg& dlg = createWindow();

    EXPECT_EQ(item(IDC_BTN_MAIN_SHUTTER)->IsWindowEnabled() != FALSE,
              GetParam().mainShutterEnabled);
    for (const int shutter : {IDC_BTN_SHUTTER1, IDC_BTN_SHUTTER2, IDC_BTN_SHUTTER3})
        EXPECT_FALSE(item(shutter)->IsWindowEnabled()) << shutter;
    EXPECT_TRUE(item(IDC_BTN_RED_LIGHT)->IsWindowEnabled());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_BTN_MAIN_SHUTTER), L"开启");
}

// A lower-case section and key, spaces around '=', and letters after the 1 all still enable the
// button. The values 2, -1 and a word, a missing MAIN key and an empty file all leave it disabled.
// ASSI keys never enable shutters 1 to 3.
INSTANTIATE_TEST_SUITE_P(
    Config, MainShutterSetting,
    ::testing::Values(MainShutterCase{"[SYSTEM]\r\nMAIN=1\r\nASSI1=1\r\nASSI2=1\r\nASSI3=1\r\n",
                                      true},
                      MainShutterCase{"[system]\r\nmain = 1abc\r\n", true},
                      MainShutterCase{"[SYSTEM]\r\nMAIN=0\r\nASSI1=1\r\n", false},
                      MainShutterCase{"[SYSTEM]\r\nMAIN=2\r\n", false},
                      MainShutterCase{"[SYSTEM]\r\nMAIN=-1\r\n", false},
                      MainShutterCase{"[SYSTEM]\r\nMAIN=yes\r\n", false},
                      MainShutterCase{"[SYSTEM]\r\nASSI1=1\r\n", false},
                      MainShutterCase{"", false}));

// The start time reads the same whatever character set the C library has.
class StatusBar : public MainWindowTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(StatusBar, ShowsAnEmptyPaneAndTheStartTimeInTwoThirds)
{
    // The parameter's locale is set before the window is created, because the start-time text
    // already exists once createWindow returns.
    testing_support::ScopedLocale locale(GetParam());
    CVantrelDlg& dlg = createWindow();

    CStatusBar& bar = dlg.m_wndStatusBar;
    // Exactly two panes: an empty message pane and the start-time pane, whose text must match
    // exactly under both locales.
    ASSERT_EQ(bar.GetCount(), 2);
    EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_STATUS_BAR));
    EXPECT_EQ(bar.GetPaneText(0), L"");
    EXPECT_EQ(bar.GetPaneText(1), L"开始时间：18年07月14日 09:05:03");

    int widths[2] = {};
    const UINT ids[2] = {ID_INDICATOR_MESSAGE, ID_INDICATOR_START_TIME};
    for (int index = 0; index < 2; ++index)
    {
        UINT id = 0;
        UINT style = 0;
        // GetPaneInfo fills each pane's id, style and width. Each pane's id and SBPS_NORMAL style
        // are checked, and its width is kept for the check below.
        bar.GetPaneInfo(index, id, style, widths[index]);
        EXPECT_EQ(id, ids[index]);
        EXPECT_EQ(style, SBPS_NORMAL);
    }
    // A third and two thirds of one outer width W, in whole pixels. W lies between the
    // client's width and the frame's: the frame's borders may come only with the window's
    // first showing.
    CRect client;
    dlg.GetClientRect(&client);
    CRect window;
    dlg.GetWindowRect(&window);
    bool fromOneWidth = false;
    // Tries each width from the client's to the window's and passes if integer division yields
    // both pane widths. For example, a width of 751 gives 751 / 3 = 250 and 2 * 751 / 3 = 500.
    for (int width = client.Width(); width <= window.Width(); ++width)
        fromOneWidth = fromOneWidth || (widths[0] == width / 3 && widths[1] == 2 * width / 3);
    EXPECT_TRUE(fromOneWidth) << widths[0] << " " << widths[1];
}

// "C" and "C.UTF-8" are two C library locales; the same start-time text is expected under each.
INSTANTIATE_TEST_SUITE_P(Locale, StatusBar, ::testing::Values("C", "C.UTF-8"));

class ToolBar : public MainWindowTest
{
};

TEST_F(ToolBar, HasTheTwoCommandButtonsWithTheirTextsImagesAndTooltips)
{
    CVantrelDlg& dlg = createWindow();

    CToolBar& bar = dlg.m_wndToolBar;
    EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_TOOLBAR));
    const struct
    {
        UINT id;
        const wchar_t* text;
    } buttons[] = {{ID_SYS_PARAM, L"系统参数"}, {ID_SEPARATOR, L""}, {ID_WAVE_PARAM, L"波形参数"}};
    ASSERT_EQ(bar.GetCount(), 3);
    for (int index = 0; index < 3; ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(bar.GetItemID(index), buttons[index].id);
        EXPECT_EQ(bar.GetButtonText(index), buttons[index].text);
        // hoverToolTip shows the tooltip for the item at that index; the text it returns must
        // equal the button's own text.
        EXPECT_EQ(platform::testing::hoverToolTip(&bar, index), buttons[index].text);
    }
    CRect button;
    bar.GetItemRect(0, &button);
    // The first button measures 80 x 80 pixels. The toolbar draws from the dialog's own image
    // list, which holds two 32 x 32 images.
    EXPECT_EQ(button.Size(), CSize(80, 80));

    ASSERT_EQ(bar.GetToolBarCtrl().GetImageList(), &dlg.m_imageList);
    EXPECT_EQ(dlg.m_imageList.GetImageCount(), 2);
    EXPECT_EQ(dlg.m_imageList.GetImageSize(), CSize(32, 32));
}

// The tooltip request names a command; only the toolbar's own commands get a text.
TEST_F(ToolBar, AnswersTooltipRequestsOnlyForItsButtons)
{
    CVantrelDlg& dlg = createWindow();

    const struct
    {
        UINT_PTR command;
        const wchar_t* text;
    } requests[] = {{ID_SYS_PARAM, L"系统参数"},
                    {ID_WAVE_PARAM, L"波形参数"},
                    {0, L""},
                    {ID_SYS_EXIT, L""},
                    {IDC_BTN_POWER, L""}};
    for (const auto& request : requests)
    {
        SCOPED_TRACE(request.command);
        TOOLTIPTEXTW tip;
        tip.hdr.hwndFrom = dlg.m_wndToolBar.m_hWnd;
        tip.hdr.idFrom = request.command;
        tip.hdr.code = TTN_NEEDTEXTW;
        dlg.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
        // The handler may answer by pointing lpszText at a string or by filling szText. The shown
        // text takes lpszText when it is set and szText otherwise.
        const CString shown = tip.lpszText != nullptr ? CString(tip.lpszText) : CString(tip.szText);
        EXPECT_EQ(shown, request.text);
    }
}

TEST_F(ToolBar, BarsStayWhereTheyWerePlacedWhenTheWindowIsResized)
{
    CVantrelDlg& dlg = createWindow();
    CRect client;
    dlg.GetClientRect(&client);
    CRect toolBar;
    dlg.m_wndToolBar.GetWindowRect(&toolBar);
    CRect statusBar;
    dlg.m_wndStatusBar.GetWindowRect(&statusBar);
    POINT origin{0, 0};
    dlg.ClientToScreen(&origin);
    // Before any resize, the toolbar's top meets the client's top and the status bar's bottom
    // meets the client's bottom.
    EXPECT_EQ(toolBar.top, origin.y);
    EXPECT_EQ(statusBar.bottom, origin.y + client.Height());

    CRect window;
    dlg.GetWindowRect(&window);
    dlg.MoveWindow(window.left, window.top, window.Width() + 200, window.Height() + 150);
    dlg.ShowWindow(SW_MAXIMIZE);
    // Lets the message loop run briefly so the move and the maximise are handled before the bars
    // are measured again.
    platform::UiApplication::runFor(50);

    for (CControlBar* bar : {static_cast<CControlBar*>(&dlg.m_wndToolBar),
                             static_cast<CControlBar*>(&dlg.m_wndStatusBar)})
    {
        CRect placed;
        bar->GetWindowRect(&placed);
        POINT now{0, 0};
        dlg.ClientToScreen(&now);
        // Shifting by how far the client origin moved takes the new screen rectangle back to the
        // first one's frame. The comparison therefore checks place and size within the client, not
        // on screen.
        placed.OffsetRect(origin.x - now.x, origin.y - now.y);
        EXPECT_EQ(placed, bar == &dlg.m_wndToolBar ? toolBar : statusBar);
    }
}

} // namespace

namespace
{

// The first focus is on the red light: a stray Enter right after start-up switches it on
// (visible and harmless) instead of pressing "清零" or a shutter.
TEST_F(FirstState, FirstFocusAndAStrayEnterGoToTheRedLight)
{
    writeConfig("[SYSTEM]\r\nMAIN=1\r\n");
    CVantrelDlg& dlg = createWindow();
    // The window is shown so it can take keyboard focus and receive the simulated key.
    dlg.ShowWindow(SW_SHOW);
    // Waits, with a time limit, until focus reaches the red-light button; the test stops here if
    // it never does.
    ASSERT_TRUE(platform::UiApplication::runUntil(
        [&] { return CWnd::GetFocus() == item(IDC_BTN_RED_LIGHT); }, 5000));

    ASSERT_TRUE(platform::testing::pressKey(VK_RETURN));
    // The result of this wait is not checked on purpose, so that a slow handler still reaches the
    // expectations below and reports the actual button text.
    platform::UiApplication::runUntil(
        [&] { return dlg.GetDlgItemText(IDC_BTN_RED_LIGHT) != L"开启"; }, 2000);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_BTN_RED_LIGHT), L"关闭");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_BTN_MAIN_SHUTTER), L"开启");
    // The log must hold exactly these three lines in order: the two written during start-up, then
    // the red-light line. Nothing is logged for a shutter.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"open", "串口打开失败,关闭软件", "红光开启"}));
}

} // namespace
