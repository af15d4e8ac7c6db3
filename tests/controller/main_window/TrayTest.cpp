/*
 * Tests the main window's notification-area behaviour: the icon it adds, how its callback message
 * is answered, its context menu, and hiding on minimise then restoring from the icon. The platform
 * layer's testing hooks list the added icons, send clicks to an icon, turn the notification area
 * off or on, and swap menu display for a responder. The responder records each menu and returns a
 * chosen command. The Tray fixture bundles the minimise step and the menu recording that the tests
 * share.
 */
#include "platform/ui/UiApplication.h"
#include "tests/support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace main_window_testing;

namespace
{

class Tray : public MainWindowTest
{
protected:
    // The window as a person leaves it with the minimise box.
    void minimise()
    {
        // Clicks the minimise box as a user would. The wait ends when the window is either iconic
        // or hidden, because which of the two happens depends on whether an icon can bring it
        // back.
        platform::testing::clickMinimizeBox(&*m_dlg);
        platform::UiApplication::runUntil(
            [this] { return m_dlg->IsIconic() || !m_dlg->IsWindowVisible(); }, 2000);
    }

    // Every popup menu the window tried to show, in order.
    std::vector<platform::PopupMenuRecord> m_menus;
    void recordMenus(UINT choice)
    {
        // The responder records the menu and returns choice as the picked command; 0 leaves the
        // menu dismissed, as the context-menu test relies on.
        platform::setPopupMenuResponderForTesting(
            [this, choice](const platform::PopupMenuRecord& menu)
            {
                m_menus.push_back(menu);
                return choice;
            });
    }
};

TEST_F(Tray, IconIsAddedWithTheWindowsIconTipAndCallback)
{
    CVantrelDlg& dlg = createWindow();

    const std::vector<platform::NotifyIconInfo> icons = platform::notifyIcons();
    // Exactly one icon must exist. It belongs to the dialog, uses id IDR_MAINFRAME, this callback
    // message and tip, and the dialog's large icon.
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].hWnd, dlg.m_hWnd);
    EXPECT_EQ(icons[0].uID, IDR_MAINFRAME);
    EXPECT_EQ(icons[0].uCallbackMessage, 0x3345u);
    EXPECT_EQ(icons[0].tip, L"服务器程序");
    EXPECT_EQ(icons[0].hIcon, dlg.GetIcon(TRUE));
}

// Callbacks for the window's own icon act on the left button's press and the context click;
// another icon's callbacks are ignored whatever they carry.
struct TrayCallback
{
    // Used as the generated test name's suffix.
    const char* name;
    WPARAM iconId;
    LPARAM mouseMessage;
    LRESULT result;
    bool shown;
    bool menuOffered;
};

class TrayCallbacks : public Tray, public ::testing::WithParamInterface<TrayCallback>
{
};

TEST_P(TrayCallbacks, ActOnlyOnTheProgramsIcon)
{
    CVantrelDlg& dlg = createWindow();
    recordMenus(0);
    // The window is hidden first so that a show shows up as a change. recordMenus(0) counts any
    // context menu and dismisses it at once.
    dlg.ShowWindow(SW_HIDE);

    const LRESULT result =
        dlg.SendMessage(WM_TRAY_NOTIFY, GetParam().iconId, GetParam().mouseMessage);

    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(dlg.IsWindowVisible() != FALSE, GetParam().shown);
    EXPECT_EQ(m_menus.size(), GetParam().menuOffered ? 1u : 0u);
}

// With wParam 5, WM_LBUTTONDOWN shows the window and WM_RBUTTONUP offers a menu, both returning 0.
// Other mouse messages with 5 return 0 and do nothing. Any other wParam, including 0, returns 1
// whatever the mouse message.
INSTANTIATE_TEST_SUITE_P(
    Message, TrayCallbacks,
    ::testing::Values(TrayCallback{"LeftDownShows", 5, WM_LBUTTONDOWN, 0, true, false},
                      TrayCallback{"RightUpOffersMenu", 5, WM_RBUTTONUP, 0, false, true},
                      TrayCallback{"LeftUpIgnored", 5, WM_LBUTTONUP, 0, false, false},
                      TrayCallback{"DoubleClickIgnored", 5, WM_LBUTTONDBLCLK, 0, false, false},
                      TrayCallback{"RightDownIgnored", 5, WM_RBUTTONDOWN, 0, false, false},
                      TrayCallback{"MoveIgnored", 5, WM_MOUSEMOVE, 0, false, false},
                      TrayCallback{"OtherIconLeftDown", 6, WM_LBUTTONDOWN, 1, false, false},
                      TrayCallback{"OtherIconRightUp", 4, WM_RBUTTONUP, 1, false, false},
                      TrayCallback{"NoIconRightUp", 0, WM_RBUTTONUP, 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tray, ContextMenuOffersCloseAtTheCursor)
{
    CVantrelDlg& dlg = createWindow();
    recordMenus(0);

    ASSERT_TRUE(platform::clickNotifyIcon(dlg.m_hWnd, IDR_MAINFRAME, platform::TrayClick::Context));

    ASSERT_EQ(m_menus.size(), 1u);
    const platform::PopupMenuRecord& menu = m_menus[0];
    EXPECT_EQ(menu.owner, dlg.m_hWnd);
    POINT cursor;
    GetCursorPos(&cursor);
    // The menu's position must equal the cursor position read after the click.
    EXPECT_EQ(menu.x, cursor.x);
    EXPECT_EQ(menu.y, cursor.y);
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].id, static_cast<UINT>(IDCANCEL));
    EXPECT_EQ(menu.items[0].text, L"关闭");
    // The single item must be a plain command: not a separator, not a submenu and not greyed.
    EXPECT_EQ(menu.items[0].flags & (MF_SEPARATOR | MF_POPUP | MF_GRAYED), 0u);
    // Dismissed, the menu leaves the program running.
    platform::UiApplication::runFor(50);
    EXPECT_TRUE(dlg.IsWindowVisible());
    // m_exitCodes is the fixture's record of exit codes; it must stay empty, because dismissing
    // the menu must not end the program.
    EXPECT_TRUE(m_exitCodes.empty());
}

TEST_F(Tray, MinimisingHidesTheWindowAndTheIconsLeftClickRestoresIt)
{
    CVantrelDlg& dlg = createWindow();

    minimise();
    EXPECT_FALSE(dlg.IsWindowVisible());

    ASSERT_TRUE(platform::clickNotifyIcon(dlg.m_hWnd, IDR_MAINFRAME, platform::TrayClick::Left));
    // After the left click the window must be visible, neither iconic nor maximised.
    platform::UiApplication::runUntil([&] { return !dlg.IsIconic(); }, 2000);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_FALSE(dlg.IsIconic());
    EXPECT_FALSE(dlg.IsZoomed());
}

// Without a notification area nothing could bring a hidden window back, so it stays in the
// task bar, minimised, and restores from there.
TEST_F(Tray, WithoutNotificationAreaMinimisingKeepsTheWindowInTheTaskBar)
{
    // Turned off before createWindow, so the dialog starts without a notification area.
    platform::setNotificationAreaForTesting(false);
    CVantrelDlg& dlg = createWindow();

    minimise();
    EXPECT_TRUE(dlg.IsIconic());
    EXPECT_TRUE(dlg.IsWindowVisible());

    dlg.ShowWindow(SW_RESTORE);
    platform::UiApplication::runUntil([&] { return !dlg.IsIconic(); }, 2000);
    EXPECT_FALSE(dlg.IsIconic());
    EXPECT_TRUE(dlg.IsWindowVisible());
}

// The window hides only while its icon is there to bring it back: a notification area that
// appears after start-up gets the icon then, and a window whose icon is gone stays reachable.
TEST_F(Tray, MinimisingHidesOnlyWhileTheIconIsShown)
{
    platform::setNotificationAreaForTesting(false);
    CVantrelDlg& dlg = createWindow();
    minimise();
    EXPECT_TRUE(dlg.IsWindowVisible()) << "no notification area yet";
    dlg.ShowWindow(SW_RESTORE);
    platform::UiApplication::runUntil([&] { return !dlg.IsIconic(); }, 2000);

    // Turning the area on after start-up must give the window its icon by the next minimise,
    // because the window then hides and the left click on the icon brings it back.
    platform::setNotificationAreaForTesting(true);
    minimise();
    EXPECT_FALSE(dlg.IsWindowVisible()) << "the notification area appeared";
    ASSERT_TRUE(platform::clickNotifyIcon(dlg.m_hWnd, IDR_MAINFRAME, platform::TrayClick::Left));
    platform::UiApplication::runUntil([&] { return dlg.IsWindowVisible() && !dlg.IsIconic(); },
                                      2000);
    ASSERT_TRUE(dlg.IsWindowVisible());

    // Deletes the dialog's icon through the shell directly, without going through the dialog. The
    // next minimise must leave the window visible.
    NOTIFYICONDATAW icon{};
    icon.hWnd = dlg.m_hWnd;
    icon.uID = IDR_MAINFRAME;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &icon));
    minimise();
    EXPECT_TRUE(dlg.IsWindowVisible()) << "a notification area without our icon";
}

// The client area as a minimised window paints it: the program's icon centred on the
// dialog's background; a normal window shows no icon there.
TEST_F(Tray, MinimisedWindowPaintsTheIconCentred)
{
    platform::setNotificationAreaForTesting(false);
    CVantrelDlg& dlg = createWindow();
    CRect client;
    dlg.GetClientRect(&client);
    // The top-left corner of a centred 32-pixel icon, rounding up: a client 101 wide gives (101 -
    // 32 + 1) / 2 = 35.
    const int x = (client.Width() - 32 + 1) / 2;
    const int y = (client.Height() - 32 + 1) / 2;

    // Reference image: the dialog's icon drawn on the button-face colour in a 32 x 32 memory
    // canvas.
    CDC expected;
    expected.CreateCompatibleDC(nullptr);
    CBitmap canvas;
    canvas.CreateCompatibleBitmap(&expected, 32, 32);
    expected.SelectObject(&canvas);
    expected.FillSolidRect(0, 0, 32, 32, GetSysColor(COLOR_BTNFACE));
    expected.DrawIcon(0, 0, dlg.GetIcon(TRUE));

    // Forces an immediate repaint and compares each pixel of the centred 32 x 32 square with the
    // reference. Any difference means the icon is not there.
    const auto showsIcon = [&]
    {
        dlg.Invalidate();
        dlg.UpdateWindow();
        CClientDC dc(&dlg);
        for (int dy = 0; dy < 32; ++dy)
            for (int dx = 0; dx < 32; ++dx)
                if (dc.GetPixel(x + dx, y + dy) != expected.GetPixel(dx, dy))
                    return false;
        return true;
    };

    // A normal, not minimised, window must not paint the icon.
    EXPECT_FALSE(showsIcon());
    minimise();
    ASSERT_TRUE(dlg.IsIconic());
    EXPECT_TRUE(showsIcon());
}

} // namespace
