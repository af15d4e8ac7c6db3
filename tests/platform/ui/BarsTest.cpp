/*
 * Checks the status bar, toolbar, tooltip and menu layer on a test dialog. BarOwner builds a
 * two-pane status bar and a three-button toolbar with a separator in the middle. It answers
 * TTN_NEEDTEXTW notifications with the button's own text and records each request it declines. The
 * Bars fixture creates and shows the owner and then builds the bars. placeOf turns a bar's screen
 * rectangle into the owner's client coordinates so it can be compared with the client area.
 */
#include "TestDialog.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace
{

using namespace ui_test;

// These are the toolbar's command ids, and the click test expects them as 40001 and 40002 in the
// owner's events.
constexpr UINT ID_FIRST_BUTTON = 40001;
constexpr UINT ID_SECOND_BUTTON = 40002;

// An owner that answers the toolbar's tooltip requests from its button texts, as the main
// window does, and records the other requests it declines.
class BarOwner : public TestDialog
{
public:
    CStatusBar statusBar;
    CToolBar toolBar;
    CImageList images;
    // Holds the ids of the tooltip requests that OnToolTipText refused, in order.
    std::vector<UINT> declined;

    void CreateBars()
    {
        statusBar.Create(this);
        const UINT indicators[] = {10010, 10011};
        statusBar.SetIndicators(indicators, 2);
        // The panes are 100 and 200 pixels wide; pane 0 keeps an empty text.
        statusBar.SetPaneInfo(0, 10010, SBPS_NORMAL, 100);
        statusBar.SetPaneInfo(1, 10011, SBPS_NORMAL, 200);
        statusBar.SetPaneText(1, L"开始时间：15年12月29日 10:20:30");

        // The list holds 32x32 images at 24-bit colour, with initial room for 2 and growth by 5;
        // the same icon is added twice, once for each button.
        images.Create(32, 32, ILC_COLOR24, 2, 5);
        HICON icon = LoadIcon(IDI_TEST);
        images.Add(icon);
        images.Add(icon);
        DestroyIcon(icon);

        toolBar.CreateEx(this, TBSTYLE_FLAT,
                         WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY);
        const UINT buttons[] = {ID_FIRST_BUTTON, ID_SEPARATOR, ID_SECOND_BUTTON};
        // Index 1 is the separator, so button texts go to indexes 0 and 2.
        toolBar.SetButtons(buttons, 3);
        toolBar.SetButtonText(0, L"系统参数");
        toolBar.SetButtonText(2, L"波形参数");
        toolBar.GetToolBarCtrl().SetImageList(&images);
        // Buttons are 80x80 pixels holding 32x32 images; the placement test expects the toolbar to
        // be at least 80 tall.
        toolBar.SetSizes(CSize(80, 80), CSize(32, 32));
        // Places the control bars once against the current client area; the resize test expects
        // them to stay where this puts them.
        RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    }

protected:
    afx_msg BOOL OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* tip = reinterpret_cast<TOOLTIPTEXTW*>(pNMHDR);
        // idFrom carries the button's command id, which CommandToIndex maps back to its index to
        // find the text.
        const UINT id = static_cast<UINT>(pNMHDR->idFrom);
        const int index = toolBar.CommandToIndex(id);
        // Declined requests are recorded and return FALSE, leaving the tip unanswered.
        if (id == 0 || index < 0 || id == ID_SECOND_BUTTON + 100)
        {
            declined.push_back(id);
            return FALSE;
        }
        // Copies the button text, truncated so that the last character of szText is never written.
        std::wcsncpy(tip->szText, toolBar.GetButtonText(index).c_str(), std::size(tip->szText) - 1);
        *pResult = 0;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// Sends TTN_NEEDTEXTW notifications with control id 0 to OnToolTipText.
BEGIN_MESSAGE_MAP(BarOwner, TestDialog)
ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, &BarOwner::OnToolTipText)
END_MESSAGE_MAP()

class Bars : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The resources must be registered before Create can find IDD_TEST.
        registerTestResources();
        ASSERT_TRUE(owner.Create(IDD_TEST));
        owner.ShowWindow(SW_SHOW);
        owner.CreateBars();
    }
    // Only the top-left corner needs converting, because the size is the same in screen and client
    // coordinates.
    CRect placeOf(CWnd& bar)
    {
        CRect rect;
        bar.GetWindowRect(&rect);
        CPoint topLeft = rect.TopLeft();
        owner.ScreenToClient(&topLeft);
        return CRect(topLeft, rect.Size());
    }
    BarOwner owner;
};

TEST_F(Bars, StatusBarKeepsItsPanesWithTheirWidthsAndTexts)
{
    ASSERT_EQ(owner.statusBar.GetCount(), 2);
    EXPECT_EQ(owner.statusBar.GetPaneText(0), L"");
    EXPECT_EQ(owner.statusBar.GetPaneText(1), L"开始时间：15年12月29日 10:20:30");
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    owner.statusBar.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(id, 10011u);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(owner.statusBar.CommandToIndex(10011), 1);
    EXPECT_EQ(owner.statusBar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_STATUS_BAR));
}

TEST_F(Bars, ToolBarKeepsItsButtonsTextsAndImages)
{
    ASSERT_EQ(owner.toolBar.GetCount(), 3);
    EXPECT_EQ(owner.toolBar.GetItemID(1), ID_SEPARATOR);
    EXPECT_EQ(owner.toolBar.GetButtonText(0), L"系统参数");
    EXPECT_EQ(owner.toolBar.GetButtonText(2), L"波形参数");
    EXPECT_EQ(owner.images.GetImageCount(), 2);
    CRect first;
    CRect second;
    owner.toolBar.GetItemRect(0, &first);
    owner.toolBar.GetItemRect(2, &second);
    EXPECT_EQ(first.Size(), CSize(80, 80));
    // The separator adds width, so the third button begins after the first ends.
    EXPECT_GT(second.left, first.right) << "the separator makes a gap";
}

TEST_F(Bars, BarsArePlacedOnceAlongTheTopAndTheBottom)
{
    CRect client;
    owner.GetClientRect(&client);
    const CRect tool = placeOf(owner.toolBar);
    const CRect status = placeOf(owner.statusBar);
    EXPECT_EQ(tool.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(tool.Width(), client.Width());
    EXPECT_GE(tool.Height(), 80);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.Width(), client.Width());

    owner.MoveWindow(0, 0, 700, 600);
    // Resizing to 700x600 must leave both bars exactly where they were placed.
    EXPECT_EQ(placeOf(owner.toolBar), tool);
    EXPECT_EQ(placeOf(owner.statusBar), status) << "nothing moves the bars on resize";
}

TEST_F(Bars, ToolBarClickSendsTheCommandToItsOwner)
{
    owner.events.clear();
    ASSERT_TRUE(platform::testing::clickToolBarButton(&owner.toolBar, 2));
    ASSERT_TRUE(platform::testing::clickToolBarButton(&owner.toolBar, 0));
    // No command comes from the separator, so two events are recorded, in click order.
    EXPECT_FALSE(platform::testing::clickToolBarButton(&owner.toolBar, 1)) << "a separator";
    EXPECT_EQ(owner.events, (std::vector<std::string>{"command 40002", "command 40001"}));
}

TEST_F(Bars, ToolTipAsksTheOwnerAndShowsWhatItAnswers)
{
    EXPECT_EQ(platform::testing::hoverToolTip(&owner.toolBar, 0), L"系统参数");
    EXPECT_EQ(platform::testing::hoverToolTip(&owner.toolBar, 2), L"波形参数");
    // The owner declines an id the toolbar lacks, which gives an empty text and one recorded id.
    EXPECT_EQ(owner.toolBar.RequestToolTipText(ID_SECOND_BUTTON + 100), L"");
    EXPECT_EQ(owner.declined, std::vector<UINT>{ID_SECOND_BUTTON + 100});
}

TEST_F(Bars, MenuShowsEverySeparatorItListsLeadingTrailingAndDoubleOnes)
{
    constexpr UINT IDR_SEPARATED_MENU = 9201;
    // Separators have no id and no text; they stand at the start, at the end and doubled, to see
    // that the popup shows each one.
    const platform::MenuItemTemplate separator{MF_SEPARATOR, 0, L"", {}};
    platform::MenuTemplate menu;
    menu.id = IDR_SEPARATED_MENU;
    menu.items = {
        {MF_POPUP, 0, L"系统", {separator, {MF_STRING, ID_FIRST_BUTTON, L"退出", {}}, separator}},
        {MF_POPUP,
         0,
         L"设置",
         {separator,
          {MF_STRING, ID_FIRST_BUTTON, L"系统参数", {}},
          separator,
          separator,
          {MF_STRING, ID_SECOND_BUTTON, L"波形设置", {}}}}};
    platform::registerMenu(menu);
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(IDR_SEPARATED_MENU));
    ASSERT_TRUE(owner.SetMenu(&bar));

    using Row = platform::testing::ShownMenuRow;
    // Each shown row is a separator flag and a text, and a separator shows with an empty text.
    const Row line{true, L""};
    EXPECT_EQ(platform::testing::openMenuBarPopup(&owner, 0),
              (std::vector<Row>{line, {false, L"退出"}, line}));
    EXPECT_EQ(platform::testing::openMenuBarPopup(&owner, 1),
              (std::vector<Row>{line, {false, L"系统参数"}, line, line, {false, L"波形设置"}}));
    // Takes the menu off the owner before the local CMenu goes out of scope.
    owner.SetMenu(nullptr);
}

} // namespace
