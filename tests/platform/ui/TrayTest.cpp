/*
 * Checks the tray icon layer. The fixture creates a TrayWindow from the test template and fills a
 * NOTIFYICONDATAW naming that window, icon id 5 and WM_TRAY_TEST. Tests add and delete the icon
 * through Shell_NotifyIconW and observe it through the platform's testing calls: notifyIcons,
 * isNotifyIconShown, clickNotifyIcon and a popup menu responder. TearDown undoes every override
 * and deletes any icon left behind, so each test starts with no icon.
 */
#include "TestDialog.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace
{

using namespace ui_test;
using platform::TrayClick;

constexpr UINT WM_TRAY_TEST = 0x3345;
constexpr UINT ID_TRAY_ICON = 5;

// A window that records its tray callbacks.
class TrayWindow : public TestDialog
{
public:
    // One pair per callback, in arrival order: wParam carries the icon id and lParam the mouse
    // message, as the click test checks.
    std::vector<std::pair<WPARAM, LPARAM>> callbacks;

protected:
    afx_msg LRESULT OnTray(WPARAM wParam, LPARAM lParam)
    {
        callbacks.emplace_back(wParam, lParam);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

// Only the tray message is added here; every other message goes on to TestDialog's map.
BEGIN_MESSAGE_MAP(TrayWindow, TestDialog)
ON_MESSAGE(WM_TRAY_TEST, &TrayWindow::OnTray)
END_MESSAGE_MAP()

class Tray : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must run before Create(IDD_TEST) and LoadIcon(IDI_TEST), which look those resources up.
        registerTestResources();
        ASSERT_TRUE(window.Create(IDD_TEST));
        icon = LoadIcon(IDI_TEST);
        data.cbSize = sizeof(data);
        data.hWnd = window.m_hWnd;
        data.uID = ID_TRAY_ICON;
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        data.uCallbackMessage = WM_TRAY_TEST;
        data.hIcon = icon;
        // Copies at most size - 1 characters. This tip is shorter, so the rest of the buffer is
        // filled with nulls.
        std::wcsncpy(data.szTip, L"服务器程序", std::size(data.szTip) - 1);
    }
    void TearDown() override
    {
        // nullopt drops any forced value, so later tests see the layer's own detection again.
        platform::setNotificationAreaForTesting(std::nullopt);
        // Removes an icon that a test left behind. If the test already deleted it, this delete
        // just fails, as the first test shows.
        Shell_NotifyIconW(NIM_DELETE, &data);
        platform::setPopupMenuResponderForTesting(nullptr);
        DestroyIcon(icon);
    }
    TrayWindow window;
    HICON icon = nullptr;
    NOTIFYICONDATAW data;
};

TEST_F(Tray, AddedIconKeepsItsTipAndIsDeletedOnce)
{
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    // A second add with the same window and id must fail and leave a single entry.
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data)) << "already there";
    const auto icons = platform::notifyIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].tip, L"服务器程序");
    EXPECT_EQ(icons[0].uID, ID_TRAY_ICON);
    EXPECT_EQ(icons[0].hWnd, window.m_hWnd);
    EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    // Deleting an icon that is already gone fails, and a click on it is no longer delivered.
    EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));
    EXPECT_TRUE(platform::notifyIcons().empty());
    EXPECT_FALSE(platform::clickNotifyIcon(window.m_hWnd, ID_TRAY_ICON, TrayClick::Left));
}

// An icon counts as shown only while it exists and the desktop has a notification area; one
// that appears after the icon was added shows it then, without a second add.
TEST_F(Tray, IconIsShownOnlyWhileItExistsAndTheDesktopHasANotificationArea)
{
    // The area is forced off first, so the icon exists but is not shown.
    platform::setNotificationAreaForTesting(false);
    EXPECT_FALSE(platform::isNotifyIconShown(window.m_hWnd, ID_TRAY_ICON));
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    EXPECT_FALSE(platform::isNotifyIconShown(window.m_hWnd, ID_TRAY_ICON));

    // Turning the area on shows the existing icon without a second add. An id that was never added
    // stays unshown.
    platform::setNotificationAreaForTesting(true);
    EXPECT_TRUE(platform::isNotifyIconShown(window.m_hWnd, ID_TRAY_ICON));
    EXPECT_FALSE(platform::isNotifyIconShown(window.m_hWnd, ID_TRAY_ICON + 1));
    EXPECT_TRUE(platform::clickNotifyIcon(window.m_hWnd, ID_TRAY_ICON, TrayClick::Left));

    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    EXPECT_FALSE(platform::isNotifyIconShown(window.m_hWnd, ID_TRAY_ICON));
}

// The offscreen platform has no notification area of its own: the icon is kept, not shown.
TEST_F(Tray, WithoutARealNotificationAreaTheIconIsKeptButNotShown)
{
    // Depends on the offscreen platform reporting no notification area, unlike the forced values
    // in the test above.
    ASSERT_FALSE(platform::hasNotificationArea());
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    runUntil([] { return false; }, 1200); // the layer looks for a notification area meanwhile
    EXPECT_FALSE(platform::isNotifyIconShown(window.m_hWnd, ID_TRAY_ICON));
    EXPECT_EQ(platform::notifyIcons().size(), 1u);
    // The click reaches the window even though the icon is not shown, giving exactly one callback.
    EXPECT_TRUE(platform::clickNotifyIcon(window.m_hWnd, ID_TRAY_ICON, TrayClick::Left));
    EXPECT_EQ(window.callbacks.size(), 1u);
}

TEST_F(Tray, ClicksBecomeTheCallbackMessageWithTheIconIdAndTheMouseMessage)
{
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    struct Case
    {
        TrayClick click;
        LPARAM mouse;
    };
    // Each click kind must reach the window as the mouse message in lParam: for example,
    // TrayClick::Context arrives as WM_RBUTTONUP.
    const Case cases[] = {{TrayClick::Left, WM_LBUTTONDOWN},
                          {TrayClick::Context, WM_RBUTTONUP},
                          {TrayClick::Double, WM_LBUTTONDBLCLK},
                          {TrayClick::Middle, WM_MBUTTONUP}};
    for (const Case& c : cases)
    {
        // Cleared per case, so each click must produce exactly one callback of its own.
        window.callbacks.clear();
        ASSERT_TRUE(platform::clickNotifyIcon(window.m_hWnd, ID_TRAY_ICON, c.click));
        ASSERT_EQ(window.callbacks.size(), 1u);
        EXPECT_EQ(window.callbacks[0].first, ID_TRAY_ICON);
        EXPECT_EQ(window.callbacks[0].second, c.mouse);
    }
}

TEST_F(Tray, PopupMenuPostsTheChosenCommandToItsOwner)
{
    std::vector<platform::PopupMenuRecord> shown;
    // The responder stands in for the real menu: it records what would be shown and picks IDCANCEL
    // as the user's choice.
    platform::setPopupMenuResponderForTesting(
        [&](const platform::PopupMenuRecord& menu)
        {
            shown.push_back(menu);
            return static_cast<UINT>(IDCANCEL);
        });
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, IDCANCEL, L"关闭");
    // Without TPM_RETURNCMD the chosen command is posted to the owner, so it is handled only when
    // the loop runs. runUntil then sees OnCancel record "cancel".
    ASSERT_TRUE(menu.TrackPopupMenu(TPM_LEFTBUTTON, cursor.x, cursor.y, &window));
    menu.DestroyMenu();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, window.m_hWnd);
    EXPECT_EQ(shown[0].x, cursor.x);
    EXPECT_EQ(shown[0].y, cursor.y);
    ASSERT_EQ(shown[0].items.size(), 1u);
    EXPECT_EQ(shown[0].items[0].id, static_cast<UINT>(IDCANCEL));
    EXPECT_EQ(shown[0].items[0].text, L"关闭");
    EXPECT_FALSE(window.has("cancel")) << "posted, so it arrives after tracking";
    EXPECT_TRUE(runUntil([&] { return window.has("cancel"); }));
}

TEST_F(Tray, DismissedPopupMenuSendsNothing)
{
    // Returning 0 means the menu was dismissed without a choice.
    platform::setPopupMenuResponderForTesting([](const platform::PopupMenuRecord&) { return 0u; });
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, IDCANCEL, L"关闭");
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTBUTTON, 0, 0, &window));
    // With TPM_RETURNCMD the call returns the chosen command, here 0.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_LEFTBUTTON | TPM_RETURNCMD, 0, 0, &window), 0);
    // Pumps until no message is waiting, for at most 500 ms, so any posted command would have been
    // handled before the check.
    runUntil([] { return !platform::pumpWaitingMessage(); }, 500);
    EXPECT_FALSE(window.has("cancel"));
}

} // namespace
