/*
 * Tests the classic main window as a user first meets it: caption, menu, status bar, toolbar,
 * gauge and hidden start-up window. It also checks that start-up makes that window before opening
 * the port, the text colours, the poll period and that no log folder is ever written. The last
 * tests cover the modal dialogs and the outside program that its commands reach. Tests drive the
 * window by sending WM_COMMAND messages. The fixture's m_boxes records and answers message boxes,
 * and the simulated laser records every frame it receives with its time.
 */
#include "tests/classic/ClassicWindowFixture.h"
#include "tests/support/StandInProgram.h"
#include "tests/support/TextColours.h"

#include "controller/CAboutDlg.h"
#include "platform/ui/UiApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <vector>

using namespace classic_testing;

namespace
{

using SteadyClock = std::chrono::steady_clock;

class ClassicMainWindow : public ClassicWindowTest
{
};

TEST_F(ClassicMainWindow, StartsWithMenuStatusBarToolbarGaugeAndHiddenStartupWindow)
{
    CVantrelDlg& dlg = openWindow();

    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, L"KorvexQCW激光器控制软件");
    CMenu* menu = dlg.GetMenu();
    ASSERT_NE(menu, nullptr);
    // The three top-level menus are system, settings and help, which the menu test below checks
    // item by item.
    EXPECT_EQ(menu->GetMenuItemCount(), 3u);

    EXPECT_EQ(dlg.m_wndStatusBar.GetPaneText(0), L"Korvex");
    EXPECT_EQ(dlg.m_wndStatusBar.GetPaneText(1), L"18年07月14日 09:05:03");

    // The separator counts as a toolbar entry with an empty label; the three image-list images
    // match the three real buttons.
    const std::vector<std::pair<UINT, const wchar_t*>> buttons = {{ID_SYS_PARAM, L"系统参数"},
                                                                  {ID_SEPARATOR, L""},
                                                                  {ID_WAVE_PARAM, L"波形参数"},
                                                                  {ID_LASER_STATUS, L"激光器状态"}};
    ASSERT_EQ(dlg.m_wndToolBar.GetCount(), static_cast<int>(buttons.size()));
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
    {
        EXPECT_EQ(dlg.m_wndToolBar.GetItemID(i), buttons[i].first) << i;
        EXPECT_EQ(dlg.m_wndToolBar.GetButtonText(i), buttons[i].second) << i;
    }
    EXPECT_EQ(dlg.m_imageList.GetImageCount(), 3);

    CColorProgressCtrl& gauge = edition(dlg).m_progressTemp;
    EXPECT_EQ(gauge.m_hWnd, dlg.GetDlgItem(IDC_PROGRESS_TEMP)->m_hWnd) << "bound to 1001";
    int low = -1;
    int high = -1;
    gauge.GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    // The gauge starts empty with a range of 0 to 100, which the gauge tests rely on when they
    // scale positions to pixels.
    EXPECT_EQ(gauge.GetPos(), 0);

    ASSERT_NE(edition(dlg).m_pDlgInit, nullptr);
    CDlgZT& startup = *edition(dlg).m_pDlgInit;
    // The start-up window is created with the main window as parent but is not shown.
    EXPECT_TRUE(::IsWindow(startup.m_hWnd));
    EXPECT_FALSE(startup.IsWindowVisible());
    EXPECT_EQ(startup.GetParent(), &dlg);
    EXPECT_TRUE(dlg.m_ComPort.ComPortIsOpen());

    // No red alarm text in this edition: only the light mode is coloured.
    EXPECT_EQ(dlg.GetDlgItem(IDC_STATIC_ALARM_TEXT), nullptr);
    EXPECT_FALSE(logFolderExists());
}

// The start-up window exists by the time the port is opened: the message of a port that
// cannot be opened finds it made.
TEST_F(ClassicMainWindow, StartupWindowIsMadeBeforeThePortIsOpened)
{
    ::setenv(m_portVariable.c_str(), (m_folder / "no-such-port").c_str(), 1);
    // The port variable names a path that does not exist, so opening the port fails and start-up
    // shows its failure message.
    writeConfig("[COMPORT]\r\nPort=4\r\n");
    bool startupMadeAtTheMessage = false;
    m_boxes.whileOpen(
        [&](const platform::MessageBoxRecord&)
        {
            // The window is still being created when the box appears, so it is reached through the
            // global pointer rather than through a returned reference.
            const auto* startup = edition(*g_pMainDlg).m_pDlgInit.get();
            startupMadeAtTheMessage = startup != nullptr && ::IsWindow(startup->m_hWnd);
        });
    CVantrelDlg& dlg = createWindow();
    EXPECT_FALSE(dlg.m_ComPort.ComPortIsOpen());
    EXPECT_EQ(m_boxes.texts(), std::vector<CString>{L"串口打开失败,关闭软件！"});
    EXPECT_TRUE(startupMadeAtTheMessage);
}

// Only the light mode has a colour of its own in this edition: green over the background.
TEST_F(ClassicMainWindow, OnlyTheLightModeIsColoured)
{
    CVantrelDlg& dlg = openWindow();
    testing_support::expectTextColours(
        dlg, {
                 {IDC_STATIC_LIGHT_MODE, RGB(0, 255, 0), TRANSPARENT},
                 {IDC_STATIC_WAVE_NO, GetSysColor(COLOR_WINDOWTEXT), OPAQUE},
                 {IDC_STATIC_TEMPERATURE, GetSysColor(COLOR_WINDOWTEXT), OPAQUE},
             });
}

TEST_F(ClassicMainWindow, PollsEvery400Milliseconds)
{
    // Timing starts before creation so the check below covers the delay before the first poll.
    const auto created = SteadyClock::now();
    openWindow();
    // Five frames give four periods to average.
    ASSERT_TRUE(runUntil([&] { return m_laser.frameCount() >= 5; }));
    const auto record = m_laser.receivedFrames();
    EXPECT_GE(record[0].time - created, std::chrono::milliseconds(350))
        << "nothing is sent before the first tick";
    std::vector<double> periods;
    for (std::size_t i = 1; i < record.size(); ++i)
        periods.push_back(
            std::chrono::duration<double, std::milli>(record[i].time - record[i - 1].time).count());
    const double mean = std::accumulate(periods.begin(), periods.end(), 0.0) / periods.size();
    // Between Vantrel's 600 ms and a burst: a loaded machine stretches single periods.
    EXPECT_GT(mean, 300.0);
    EXPECT_LT(mean, 550.0);
    // Every frame sent while idle is a status query.
    for (const Frame& frame : framesFrom(0))
        EXPECT_EQ(frame, commandFrame(CMD_QUERY_STATUS));
}

TEST_F(ClassicMainWindow, NoLogFolderWhateverTheOperatorDoes)
{
    // The ASSI1 setting, the shutter, red-light and clear-alarm clicks, and an injected alarm with
    // a fault each exercise paths that could write a log. Waiting for two message boxes ensures
    // the alarm reports were handled before the folder is checked.
    CVantrelDlg& dlg = openWindow("[SYSTEM]\r\nASSI1=1\r\n");
    for (const int button : {IDC_BTN_MAIN_SHUTTER, IDC_BTN_RED_LIGHT, IDC_BTN_CLEAR_ALARM,
                             IDC_BTN_MAIN_SHUTTER, IDC_BTN_RED_LIGHT})
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                        static_cast<LPARAM>(dlg.GetDlgItem(button)->m_hWnd));
    m_laser.injectSystemBits(SYS_ALARM | SYS_OPERATION_FAULT, 2);
    m_laser.setAlarmCode(ALARM_TEMP_HIGH);
    ASSERT_TRUE(runUntil([&] { return m_boxes.shown().size() >= 2; }));
    EXPECT_FALSE(logFolderExists());
}

TEST_F(ClassicMainWindow, LaserStatusCommandFromToolbarAndMenuOpensTheDialogModally)
{
    CVantrelDlg& dlg = openWindow();
    // Two rounds show that the same member dialog opens again after being destroyed on close.
    for (int round = 0; round < 2; ++round)
    {
        int opened = 0;
        EXPECT_TRUE(whileDialogOpen<CLaserStatusDlg>(
            [&] { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_LASER_STATUS, 0), 0); },
            [&](CLaserStatusDlg& status)
            {
                ++opened;
                EXPECT_EQ(&status, &dlg.m_dlgLaserStatus);
            }));
        EXPECT_EQ(opened, 1);
        EXPECT_FALSE(::IsWindow(dlg.m_dlgLaserStatus.m_hWnd)) << "destroyed when it closes";
    }
}

TEST_F(ClassicMainWindow, MenuReachesExitAndTheAboutBox)
{
    CVantrelDlg& dlg = openWindow();
    CMenu* system = dlg.GetMenu()->GetSubMenu(0);
    CMenu* settings = dlg.GetMenu()->GetSubMenu(1);
    CMenu* help = dlg.GetMenu()->GetSubMenu(2);
    // Submenu indices count separators, so the settings commands sit at 1, 3 and 4.
    ASSERT_TRUE(system && settings && help);
    EXPECT_EQ(system->GetMenuItemID(1), ID_SYS_EXIT);
    EXPECT_EQ(settings->GetMenuItemID(1), ID_SYS_PARAM);
    EXPECT_EQ(settings->GetMenuItemID(3), ID_WAVE_PARAM);
    EXPECT_EQ(settings->GetMenuItemID(4), ID_LASER_STATUS);
    EXPECT_EQ(help->GetMenuItemID(0), IDM_ABOUTBOX);

    EXPECT_TRUE(whileDialogOpen<CAboutDlg>(
        [&] { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDM_ABOUTBOX, 0), 0); }, [](CAboutDlg&) {}));
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_SYS_EXIT, 0), 0);
    // The fixture records exit codes; exit asks for exactly one, code 0.
    EXPECT_EQ(m_exitCodes, std::vector<UINT>{0});
}

// A stand-in for the motion-control program on a temporary drive D:.
class AdvancedSettings : public ClassicMainWindow
{
protected:
    // Sends the click as the button itself would, with its window handle in lParam.
    void clickAdvanced(CVantrelDlg& dlg)
    {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_ADVANCED, BN_CLICKED),
                        static_cast<LPARAM>(dlg.GetDlgItem(IDC_BTN_ADVANCED)->m_hWnd));
    }

    testing_support::StandInProgram m_program{"StageJog.exe"};
};

TEST_F(AdvancedSettings, OkStartsTheProgramOncePerClickEvenWhileOneRuns)
{
    CVantrelDlg& dlg = openWindow();
    clickAdvanced(dlg);
    clickAdvanced(dlg);
    // Both clicks start a run, the second while the first is still running, so two runs with
    // distinct process ids are expected.
    ASSERT_TRUE(m_program.waitForRuns(2, std::chrono::seconds(10)));

    ASSERT_EQ(m_boxes.shown().size(), 2u);
    EXPECT_EQ(m_boxes.shown()[0].text, L"需要高速分光吗？");
    EXPECT_EQ(m_boxes.shown()[0].type, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_EQ(m_boxes.shown()[0].caption, platform::applicationTitle());
    for (const auto& run : m_program.runs())
        EXPECT_EQ(run.argumentCount, 0);
    EXPECT_NE(m_program.runs()[0].pid, m_program.runs()[1].pid);
    m_program.release();
    for (const auto& run : m_program.runs())
        EXPECT_TRUE(testing_support::processGone(run.pid, std::chrono::seconds(10)))
            << "no zombie is left";
}

TEST_F(AdvancedSettings, CancelStartsNothing)
{
    CVantrelDlg& dlg = openWindow();
    m_boxes.answerNext(IDCANCEL);
    clickAdvanced(dlg);
    // Half a second with no run after Cancel is taken as nothing started.
    EXPECT_FALSE(m_program.waitForRuns(1, std::chrono::milliseconds(500)));
    EXPECT_EQ(m_boxes.shown().size(), 1u);
}

TEST_F(ClassicMainWindow, MissingProgramChangesNothing)
{
    testing_support::TempFolder emptyDrive;
    // Drive D: points to an empty folder, so the program is not found.
    testing_support::ScopedEnvironment drive("VANTREL_DRIVE_D", emptyDrive.path());
    CVantrelDlg& dlg = openWindow();
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_ADVANCED, BN_CLICKED), 0);
    // The only box is the question itself; a missing program adds no message and leaves polling
    // on.
    EXPECT_EQ(m_boxes.shown().size(), 1u) << "nothing is reported";
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
}

} // namespace
