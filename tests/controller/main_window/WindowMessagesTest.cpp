/*
 * Tests how the main window answers window messages: its text colours, the about box, default
 * system commands, destruction, the exit command, each way of closing it, and the application's
 * start-up. Each test builds the window through the MainWindowTest fixture, and m_exitCodes holds
 * the exit codes the code under test ends the process with. The modal tests pass a callback to a
 * ModalProbe that keeps returning false until the window it waits for is ready. Once it acts it
 * returns true, and done() reports whether that happened.
 */
#include "controller/CAboutDlg.h"
#include "controller/CVantrelApp.h"
#include "platform/ui/UiApplication.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalProbe.h"
#include "tests/support/TextColours.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace main_window_testing;

namespace
{

// Adds nothing to MainWindowTest; it gives the plain tests their own suite name.
class WindowMessages : public MainWindowTest
{
};

// Two texts draw in their own colour over the dialog's background; every control gets the
// dialog's brush.
TEST_F(WindowMessages, LightModeIsGreenAndAlarmTextRedOverTheBackground)
{
    CVantrelDlg& dlg = createWindow();
    testing_support::expectTextColours(
        dlg, {
                 {IDC_STATIC_LIGHT_MODE, RGB(0, 255, 0), TRANSPARENT},
                 {IDC_STATIC_ALARM_TEXT, RGB(255, 0, 0), TRANSPARENT},
                 {IDC_STATIC_WAVE_NO, GetSysColor(COLOR_WINDOWTEXT), OPAQUE},
                 {IDC_STATIC_TEMPERATURE, GetSysColor(COLOR_WINDOWTEXT), OPAQUE},
             });
}

// The about box opens modally for system command 16 (its low four bits are the platform's)
// and for command 16, owned by the main window; other system commands keep their default
// meaning.
struct AboutRequest
{
    const char* name;
    UINT message;
    WPARAM wParam;
    // Whether the probe must find a CAboutDlg; when false, done() must stay false.
    bool opensAboutBox;
};

class AboutBox : public MainWindowTest, public ::testing::WithParamInterface<AboutRequest>
{
};

TEST_P(AboutBox, OpensModallyForCommandSixteen)
{
    testing_support::Watchdog watchdog(std::chrono::seconds(60));
    CVantrelApp app;
    CVantrelDlg& dlg = createWindow();
    // Makes dlg the window MFC reports as the main one, so the about box is owned by it and
    // ownerEnabled can show that it was disabled.
    app.m_pMainWnd = &dlg;
    CString caption;
    CRect client;
    // Starts true so the later EXPECT_FALSE fails if the probe never reached this line.
    bool ownerEnabled = true;
    ModalProbe probe(
        [&]
        {
            CAboutDlg* about = windowMadeAfter<CAboutDlg>(probe.handle());
            // Returning false leaves the probe waiting for the about box to appear.
            if (about == nullptr)
                return false;
            about->GetWindowText(caption);
            about->GetClientRect(&client);
            ownerEnabled = dlg.IsWindowEnabled() != FALSE;
            // Ends the about box's modal loop so the SendMessage below can return.
            about->EndDialog(IDCANCEL);
            return true;
        });

    // SendMessage returns only once the handler has finished, including any modal loop it ran.
    dlg.SendMessage(GetParam().message, GetParam().wParam, 0);
    // After this the probe no longer acts, so for commands that open nothing done() stays false.
    probe.disarm();

    EXPECT_EQ(probe.done(), GetParam().opensAboutBox);
    if (GetParam().opensAboutBox)
    {
        EXPECT_EQ(caption, L"About Vantrel");
        // The client area is 203 by 67 dialog units, checked after converting to pixels.
        EXPECT_EQ(client.Width(), platform::dialogUnitsToPixelsX(203));
        EXPECT_EQ(client.Height(), platform::dialogUnitsToPixelsY(67));
        EXPECT_FALSE(ownerEnabled);
        EXPECT_TRUE(dlg.IsWindowEnabled());
    }
    EXPECT_TRUE(m_exitCodes.empty());
}

// 0x1F still opens the box because masking off its low four bits gives 0x10, which is 16; 0x20
// masks to 32, which is not.
INSTANTIATE_TEST_SUITE_P(
    Command, AboutBox,
    ::testing::Values(AboutRequest{"SystemCommand16", WM_SYSCOMMAND, 16, true},
                      AboutRequest{"SystemCommand16WithLowBits", WM_SYSCOMMAND, 0x1F, true},
                      AboutRequest{"Command16", WM_COMMAND, 16, true},
                      AboutRequest{"SystemCommand32", WM_SYSCOMMAND, 0x20, false},
                      AboutRequest{"SystemCommandMaximise", WM_SYSCOMMAND, SC_MAXIMIZE, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowMessages, OtherSystemCommandsKeepTheirDefaultHandling)
{
    CVantrelDlg& dlg = createWindow();

    dlg.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // Pumps messages until the window is zoomed or the 2000 limit runs out.
    platform::UiApplication::runUntil([&] { return dlg.IsZoomed() != FALSE; }, 2000);
    EXPECT_TRUE(dlg.IsZoomed());

    dlg.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    platform::UiApplication::runUntil([&] { return dlg.IsZoomed() == FALSE; }, 2000);
    EXPECT_FALSE(dlg.IsZoomed());
}

TEST_F(WindowMessages, DestroyingTheWindowRemovesTheIconAndEndsTheProcessWithZero)
{
    CVantrelDlg& dlg = createWindow();

    dlg.DestroyWindow();

    // Exactly one exit, with code 0.
    EXPECT_EQ(m_exitCodes, std::vector<UINT>{0});
    EXPECT_TRUE(platform::notifyIcons().empty());
}

TEST_F(WindowMessages, ExitCommandEndsTheProcessWithZeroAndLeavesTheWindow)
{
    CVantrelDlg& dlg = createWindow();

    dlg.SendMessage(WM_COMMAND, ID_SYS_EXIT, 0);

    EXPECT_EQ(m_exitCodes, std::vector<UINT>{0});
    // The exit command ends the process, yet the window and its notification icon both remain.
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    EXPECT_EQ(platform::notifyIcons().size(), 1u);
}

// True only when the window exists, is visible and enabled, and is not blocked by a modal window,
// so it can take a key or a click.
bool readyForInput(CVantrelDlg& dlg)
{
    return dlg.m_hWnd != 0 && dlg.IsWindowVisible() && dlg.IsWindowEnabled() &&
           !platform::testing::isBlockedByModal(&dlg);
}

// The program's main window runs modally; every way of closing it ends the process with
// exit code 0 and takes the icon out of the notification area. Each way reports whether it
// could act yet (a key needs the window to be active).
struct CloseWay
{
    const char* name;
    // Returns false when it could not act yet, which makes the probe try again.
    bool (*close)(CVantrelDlg&);
};

class Closing : public MainWindowTest, public ::testing::WithParamInterface<CloseWay>
{
};

TEST_P(Closing, EndsTheProcessWithZeroAndRemovesTheIcon)
{
    testing_support::Watchdog watchdog(std::chrono::seconds(60));
    // Any popup menu opened during the test, as the tray-menu case does, is answered with
    // IDCANCEL.
    platform::setPopupMenuResponderForTesting([](const platform::PopupMenuRecord&)
                                              { return UINT{IDCANCEL}; });
    std::size_t iconsWhileOpen = 0;
    CVantrelDlg dlg;
    ModalProbe probe(
        [&]
        {
            if (!readyForInput(dlg))
                return false;
            // Records the icon count while the window is open; exactly one is expected.
            iconsWhileOpen = platform::notifyIcons().size();
            return GetParam().close(dlg);
        });

    const INT_PTR result = dlg.DoModal();

    EXPECT_TRUE(probe.done());
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(iconsWhileOpen, 1u);
    EXPECT_EQ(m_exitCodes, std::vector<UINT>{0});
    EXPECT_TRUE(platform::notifyIcons().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Way, Closing,
    ::testing::Values(CloseWay{"EscapeKey",
                               [](CVantrelDlg&) { return platform::testing::pressKey(VK_ESCAPE); }},
                      CloseWay{"CloseBox", [](CVantrelDlg& dlg)
                               { return platform::testing::clickCloseBox(&dlg); }},
                      CloseWay{"TrayMenuClose",
                               [](CVantrelDlg& dlg)
                               {
                                   // Turns the BOOL result into the bool that close must return.
                                   return platform::clickNotifyIcon(dlg.m_hWnd, IDR_MAINFRAME,
                                                                    platform::TrayClick::Context) !=
                                          FALSE;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowMessages, ApplicationRunsTheMainWindowModallyAndReturnsFalse)
{
    testing_support::Watchdog watchdog(std::chrono::seconds(60));
    // Cleared so the probe waits for the dialog that InitInstance creates rather than one left by
    // an earlier test.
    g_pMainDlg = nullptr;
    CVantrelApp app;
    CWnd* mainWindow = nullptr;
    ModalProbe probe(
        [&]
        {
            if (g_pMainDlg == nullptr || !readyForInput(*g_pMainDlg))
                return false;
            mainWindow = AfxGetMainWnd();
            return platform::testing::clickCloseBox(g_pMainDlg);
        });

    // InitInstance returns only after the main window's modal loop ends, and it returns FALSE.
    EXPECT_FALSE(app.InitInstance());

    EXPECT_TRUE(probe.done());
    EXPECT_NE(mainWindow, nullptr);
    EXPECT_EQ(mainWindow, static_cast<CWnd*>(g_pMainDlg));
    EXPECT_EQ(m_exitCodes, std::vector<UINT>{0});
    EXPECT_EQ(app.m_dwRestartManagerSupportFlags, AFX_RESTART_MANAGER_SUPPORT_RESTART);
}

} // namespace
