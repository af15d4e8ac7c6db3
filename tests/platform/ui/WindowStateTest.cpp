/*
 * Checks window state handling on the test dialog. The fixture creates and shows the dialog, then
 * clears events so each test sees only what it causes. Tests cover minimising and restoring,
 * hiding on minimise, default system commands, centring on the owner, child lookup, the text
 * colour a static takes from OnCtlColor, a menu bar, and the process exit hook.
 */
#include "TestDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace
{

using namespace ui_test;

constexpr UINT IDR_TEST_MENU = 9200;
// Both menu ids fall within 40001..40009, so their commands reach OnCommandRange.
constexpr UINT ID_MENU_EXIT = 40003;
constexpr UINT ID_MENU_ABOUT = 40004;

class WindowState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestResources();
        ASSERT_TRUE(window.Create(IDD_TEST));
        window.ShowWindow(SW_SHOW);
        // Drops the init and size entries from creation and showing.
        window.events.clear();
    }
    TestDialog window;
};

TEST_F(WindowState, MinimisingReachesTheWindowAsSizeMinimized)
{
    struct Case
    {
        const char* name;
        std::function<void(TestDialog&)> minimise;
    };
    // Three routes to minimising; each must deliver SIZE_MINIMIZED ("size 1") and leave the window
    // iconic.
    const Case cases[] = {
        {"minimise box", [](TestDialog& w) { platform::testing::clickMinimizeBox(&w); }},
        {"ShowWindow", [](TestDialog& w) { w.ShowWindow(SW_MINIMIZE); }},
        {"system command", [](TestDialog& w) { w.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        window.events.clear();
        c.minimise(window);
        EXPECT_TRUE(window.has("size 1"));
        EXPECT_TRUE(window.IsIconic());
        window.ShowWindow(SW_RESTORE);
        EXPECT_FALSE(window.IsIconic());
        // Restoring must end with "size 0", SIZE_RESTORED.
        EXPECT_EQ(window.events.back(), "size 0");
    }
}

TEST_F(WindowState, HiddenOnMinimiseAndBroughtBackInItsNormalState)
{
    // The hook hides the window while the minimise is being handled.
    window.onSizeChange = [&](UINT type, int, int)
    {
        if (type == SIZE_MINIMIZED)
            window.ShowWindow(SW_HIDE);
    };
    platform::testing::clickMinimizeBox(&window);
    EXPECT_FALSE(window.IsWindowVisible());
    // ShowWindow returns the previous visibility, which is false here.
    EXPECT_FALSE(window.ShowWindow(SW_SHOWNORMAL)) << "it was hidden";
    window.SetForegroundWindow();
    EXPECT_TRUE(window.IsWindowVisible());
    EXPECT_FALSE(window.IsIconic());
    CRect client;
    window.GetClientRect(&client);
    // The client area is back to its normal 300 by 244, the same size the menu test expects.
    EXPECT_EQ(client, CRect(0, 0, 300, 244));
}

TEST_F(WindowState, SystemCommandsHaveTheirDefaultProcessing)
{
    window.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(window.IsZoomed());
    window.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(window.IsZoomed());
    // The low four bits of an SC_ command are ignored when it is matched, so this still closes the
    // dialog.
    window.SendMessage(WM_SYSCOMMAND, SC_CLOSE | 0x3, 0);
    EXPECT_TRUE(window.has("cancel")) << "closing a dialog is its cancel command";
}

TEST_F(WindowState, CenterWindowCentresOnTheOwner)
{
    // Moves the owner to a known place. The one-pixel tolerance below allows for rounding when the
    // size difference is odd.
    window.MoveWindow(100, 80, 300, 244);
    TestDialog owned(IDD_EMPTY, &window);
    ASSERT_TRUE(owned.Create(IDD_EMPTY, &window));
    owned.CenterWindow();
    CRect outer;
    CRect inner;
    window.GetWindowRect(&outer);
    owned.GetWindowRect(&inner);
    EXPECT_LE(std::abs(inner.CenterPoint().x - outer.CenterPoint().x), 1);
    EXPECT_LE(std::abs(inner.CenterPoint().y - outer.CenterPoint().y), 1);
}

// A bar created after the window's controls were looked up is found by its id, and a control
// that has gone is found no more.
TEST_F(WindowState, GetDlgItemFindsTheChildrenThatTheWindowHasNow)
{
    ASSERT_NE(window.GetDlgItem(IDC_LABEL), nullptr);
    // No status bar exists yet. CStatusBar::Create uses AFX_IDW_STATUS_BAR by default, so the
    // lookup finds it once created.
    EXPECT_EQ(window.GetDlgItem(AFX_IDW_STATUS_BAR), nullptr);
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(&window));
    EXPECT_EQ(window.GetDlgItem(AFX_IDW_STATUS_BAR), &bar);
    window.GetDlgItem(IDC_LABEL)->DestroyWindow();
    EXPECT_EQ(window.GetDlgItem(IDC_LABEL), nullptr);
    EXPECT_NE(window.GetDlgItem(IDC_EDIT), nullptr);
}

TEST_F(WindowState, StaticTakesTheTextColourThatItsParentGives)
{
    // A separate dialog, so the hook is in place before Create and already answers the first
    // colour request.
    TestDialog dialog;
    int asked = 0;
    dialog.onCtlColor = [&](CDC* pDC, CWnd* pWnd) -> HBRUSH
    {
        // Returning nullptr keeps the base brush, so only the DC's colours change, and only for
        // the label.
        if (pWnd->GetDlgCtrlID() != IDC_LABEL)
            return nullptr;
        ++asked;
        pDC->SetTextColor(RGB(0, 255, 0));
        pDC->SetBkMode(TRANSPARENT);
        return nullptr;
    };
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    CWnd* label = dialog.GetDlgItem(IDC_LABEL);
    EXPECT_EQ(platform::testing::staticTextColor(label), RGB(0, 255, 0));
    // The hidden label is not matched by the hook, so it keeps the default black.
    EXPECT_EQ(platform::testing::staticTextColor(dialog.GetDlgItem(IDC_HIDDEN)), RGB(0, 0, 0));
    const int before = asked;
    dialog.SetDlgItemText(IDC_LABEL, L"连续");
    // Changing the text asks the parent once more.
    EXPECT_EQ(asked, before + 1) << "asked again when its text changes";
    EXPECT_EQ(platform::testing::staticTextColor(label), RGB(0, 255, 0));
    // Setting the same text again does not ask again, as the unchanged count shows.
    dialog.SetDlgItemText(IDC_LABEL, L"连续");
    EXPECT_EQ(asked, before + 1) << "asked again for the text that it shows";
}

// The parent's answer changes the colour now and then and repeats it mostly; the text shows
// the latest answer either way, also once the control has been disabled and enabled again.
TEST_F(WindowState, StaticShowsEachColourItsParentGivesInTurn)
{
    const COLORREF green = RGB(0, 160, 0);
    const COLORREF red = RGB(200, 0, 0);
    const COLORREF black = RGB(0, 0, 0);
    TestDialog dialog;
    COLORREF answer = green;
    dialog.onCtlColor = [&](CDC* pDC, CWnd* pWnd) -> HBRUSH
    {
        if (pWnd->GetDlgCtrlID() == IDC_LABEL)
            pDC->SetTextColor(answer);
        return nullptr;
    };
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    dialog.ShowWindow(SW_SHOWNORMAL);
    // Lets the first paint finish before any pixels are read.
    runUntil([] { return !platform::pumpWaitingMessage(); }, 2000);
    CWnd* label = dialog.GetDlgItem(IDC_LABEL);
    // Smoothed glyphs blend the colour into the face: the pixel farthest from the face tells
    // which of the three colours the text has.
    const auto shownInk = [&]
    {
        const auto distance = [](COLORREF a, COLORREF b)
        {
            return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                   std::abs(GetBValue(a) - GetBValue(b));
        };
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        const std::vector<COLORREF> pixels = platform::testing::shownPixels(label);
        // With no pixels captured, CLR_INVALID is returned; it equals no turn's colour, so the
        // check fails.
        if (pixels.empty())
            return CLR_INVALID;
        // The ink is the pixel farthest from the face colour by summed RGB difference.
        const COLORREF ink = *std::max_element(pixels.begin(), pixels.end(),
                                               [&](COLORREF a, COLORREF b)
                                               { return distance(a, face) < distance(b, face); });
        const COLORREF inks[] = {green, red, black};
        // Snaps the ink to the nearest candidate: for example, a blended pixel (0,150,10) is 20
        // from green and 160 from black, so it counts as green.
        return *std::min_element(std::begin(inks), std::end(inks),
                                 [&](COLORREF a, COLORREF b)
                                 { return distance(a, ink) < distance(b, ink); });
    };
    // Turns repeat a colour and change it, so both a repeated answer and a new one must be shown;
    // the last turn leaves the answer green.
    const struct
    {
        COLORREF colour;
        const wchar_t* text;
    } turns[] = {{green, L"1111"}, {green, L"2222"}, {red, L"3333"},
                 {red, L"4444"},   {black, L"5555"}, {green, L"6666"}};
    for (const auto& turn : turns)
    {
        SCOPED_TRACE(testing::Message() << turn.text);
        // Set before the text changes, because the change is what asks the parent.
        answer = turn.colour;
        dialog.SetDlgItemText(IDC_LABEL, turn.text);
        EXPECT_EQ(platform::testing::staticTextColor(label), turn.colour);
        EXPECT_EQ(shownInk(), turn.colour);
    }
    // Disabling and enabling redraws the label. The answer is still green from the last turn, so
    // the text must stay green.
    label->EnableWindow(FALSE);
    label->EnableWindow(TRUE);
    EXPECT_EQ(shownInk(), green);
}

TEST_F(WindowState, MenuBarLiesOutsideTheClientAreaAndSendsItsCommands)
{
    platform::MenuTemplate menu;
    menu.id = IDR_TEST_MENU;
    // Entries are flags, id, text and children. The first popup starts with a separator, so Exit
    // is item 1.
    menu.items = {{MF_POPUP,
                   0,
                   L"系统",
                   {{MF_SEPARATOR, 0, L"", {}}, {MF_STRING, ID_MENU_EXIT, L"退出", {}}}},
                  {MF_POPUP, 0, L"帮助", {{MF_STRING, ID_MENU_ABOUT, L"关于", {}}}}};
    platform::registerMenu(menu);
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(IDR_TEST_MENU));
    ASSERT_EQ(bar.GetMenuItemCount(), 2u);
    EXPECT_EQ(bar.GetSubMenu(0)->GetMenuItemID(1), ID_MENU_EXIT);
    CString text;
    bar.GetSubMenu(1)->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, L"关于");

    ASSERT_TRUE(window.SetMenu(&bar));
    EXPECT_EQ(window.GetMenu(), &bar);
    CRect client;
    window.GetClientRect(&client);
    // The menu lies outside the client area, which keeps its size.
    EXPECT_EQ(client, CRect(0, 0, 300, 244));
    EXPECT_TRUE(platform::testing::chooseMenuItem(&window, ID_MENU_EXIT));
    EXPECT_TRUE(platform::testing::chooseMenuItem(&window, ID_MENU_ABOUT));
    // An id that is in no menu is rejected and records nothing, so events holds only the two
    // commands.
    EXPECT_FALSE(platform::testing::chooseMenuItem(&window, 4242));
    EXPECT_EQ(window.events, (std::vector<std::string>{"command 40003", "command 40004"}));
    window.SetMenu(nullptr);
}

TEST(ProcessExit, TestHandlerObservesTheCodeInsteadOfTheProcessEnding)
{
    std::vector<UINT> codes;
    // The hook catches each ExitProcess call and records its code, so the process keeps running.
    platform::setExitProcessHandlerForTesting([&](UINT code) { codes.push_back(code); });
    ExitProcess(0);
    ExitProcess(3);
    // Resetting to nullptr restores the normal exit for code that runs later.
    platform::setExitProcessHandlerForTesting(nullptr);
    EXPECT_EQ(codes, (std::vector<UINT>{0, 3}));
}

} // namespace
