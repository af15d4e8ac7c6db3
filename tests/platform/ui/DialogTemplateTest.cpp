/*
 * Checks dialogs built from resource templates. It covers the conversion of dialog units to pixels
 * by the template's font, where controls stand, and which states and classes their styles and
 * kinds give. It also covers subclassing a control with a member object, destroying and recreating
 * a dialog, a missing template, and a child page inside a tab. The DialogTemplate fixture
 * registers the test resources and creates IDD_TEST as a modeless window before each test; placeIn
 * reads a control's rectangle back in the dialog's client pixels.
 */
#include "TestDialog.h"

#include <gtest/gtest.h>

namespace
{

using namespace ui_test;

// The control's place inside its dialog's client area, in pixels.
CRect placeIn(CWnd& dialog, int id)
{
    CRect rect;
    dialog.GetDlgItem(id)->GetWindowRect(&rect);
    CPoint topLeft = rect.TopLeft();
    // Only the corner is converted from screen to client coordinates; the size carries over
    // unchanged.
    dialog.ScreenToClient(&topLeft);
    return CRect(topLeft, rect.Size());
}

class DialogTemplate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestResources();
        ASSERT_TRUE(dialog.Create(IDD_TEST));
    }
    TestDialog dialog;
};

TEST(DialogUnits, ConvertByTheTemplateFont)
{
    struct Case
    {
        int units;
        int fontSize;
        int x;
        int y;
    };
    // The cases fit x = units * 1.5 and y = units * 1.625 at font size 8, and twice that at 16,
    // rounded with halves up. For example, 375 units give 562.5 -> 563 and 609.375 -> 609, and 0
    // stays 0.
    const Case cases[] = {
        {1, 8, 2, 2},       {8, 8, 12, 13},     {14, 8, 21, 23},  {40, 8, 60, 65},
        {375, 8, 563, 609}, {365, 8, 548, 593}, {10, 16, 30, 33}, {0, 8, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(platform::dialogUnitsToPixelsX(c.units, c.fontSize), c.x);
        EXPECT_EQ(platform::dialogUnitsToPixelsY(c.units, c.fontSize), c.y);
    }
}

TEST_F(DialogTemplate, ControlsStandAtThePixelsOfTheirDialogUnits)
{
    CRect client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 300, 244));

    struct Case
    {
        int id;
        CRect place;
    };
    // Each edge is converted on its own: left 10 -> 15, right 70 -> 105, top 25 -> 41 (40.6),
    // bottom 39 -> 63 (63.4).
    const Case cases[] = {
        {IDC_LABEL, CRect(15, 16, 90, 29)},    {IDC_EDIT, CRect(15, 41, 105, 63)},
        {IDC_BUTTON, CRect(120, 41, 195, 63)}, {IDOK, CRect(60, 211, 135, 234)},
        {IDCANCEL, CRect(150, 211, 225, 234)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(placeIn(dialog, c.id), c.place);
    }
}

TEST_F(DialogTemplate, PictureTakesTheSizeOfItsBitmapAndComboBoxesOneLine)
{
    // The picture's size comes from its bitmap, not from its template rectangle.
    EXPECT_EQ(placeIn(dialog, IDC_PICTURE).Size(), CSize(36, 31));
    const CRect combo = placeIn(dialog, IDC_LIST);
    EXPECT_EQ(combo.TopLeft(), CPoint(15, 146));
    // A combo box gets the height of one line, well below the 60 units of its template height.
    EXPECT_LT(combo.Height(), platform::dialogUnitsToPixelsY(60));
    EXPECT_GT(combo.Height(), 10);
}

TEST_F(DialogTemplate, StylesGiveTheInitialStates)
{
    EXPECT_FALSE(dialog.GetDlgItem(IDC_HIDDEN)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(IDC_DISABLED)->IsWindowEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(IDC_EDIT)->IsWindowEnabled());
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, L"测试对话框");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_LABEL), L"标签");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_BUTTON), L"按钮");
}

TEST_F(DialogTemplate, ControlsAreObjectsOfTheirKind)
{
    EXPECT_NE(dynamic_cast<CStatic*>(dialog.GetDlgItem(IDC_LABEL)), nullptr);
    EXPECT_NE(dynamic_cast<CStatic*>(dialog.GetDlgItem(IDC_PICTURE)), nullptr);
    EXPECT_NE(dynamic_cast<CEdit*>(dialog.GetDlgItem(IDC_EDIT)), nullptr);
    EXPECT_NE(dynamic_cast<CButton*>(dialog.GetDlgItem(IDC_RADIO_A)), nullptr);
    EXPECT_NE(dynamic_cast<CComboBox*>(dialog.GetDlgItem(IDC_COMBO)), nullptr);
    EXPECT_NE(dynamic_cast<CTabCtrl*>(dialog.GetDlgItem(IDC_TAB)), nullptr);
    EXPECT_NE(dynamic_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_PROGRESS)), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(IDC_EDIT)->GetDlgCtrlID(), IDC_EDIT);
    EXPECT_EQ(dialog.GetDlgItem(IDC_EDIT)->GetParent(), &dialog);
    EXPECT_EQ(dialog.GetDlgItem(4242), nullptr);
}

TEST_F(DialogTemplate, SubclassedControlGetsTheMessagesAndGivesThemBackWhenItGoes)
{
    const HWND edit = dialog.GetDlgItem(IDC_EDIT)->m_hWnd;
    {
        // member lives only in this block. While it does, both the handle and GetDlgItem map to
        // it.
        CEdit member;
        ASSERT_TRUE(member.SubclassDlgItem(IDC_EDIT, &dialog));
        EXPECT_EQ(member.m_hWnd, edit);
        EXPECT_EQ(CWnd::FromHandle(edit), &member);
        EXPECT_EQ(dialog.GetDlgItem(IDC_EDIT), &member);
    }
    // After member's destructor the window lives on and still maps to an object, and its text can
    // still be set and read.
    ASSERT_NE(CWnd::FromHandle(edit), nullptr);
    EXPECT_TRUE(IsWindow(edit));
    dialog.SetDlgItemText(IDC_EDIT, L"still there");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_EDIT), L"still there");
}

TEST_F(DialogTemplate, DestroyingTheWindowLeavesTheObjectsForANewWindow)
{
    CEdit member;
    ASSERT_TRUE(member.SubclassDlgItem(IDC_EDIT, &dialog));
    const HWND first = dialog.m_hWnd;
    const HWND edit = member.m_hWnd;
    // Destroying the dialog also destroys its subclassed edit and clears both objects' handles; a
    // send to the old handle gives 0.
    dialog.DestroyWindow();
    EXPECT_TRUE(dialog.has("destroy"));
    EXPECT_EQ(dialog.m_hWnd, 0u);
    EXPECT_EQ(member.m_hWnd, 0u);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(::SendMessage(first, WM_TEST_USER, 1, 0), 0);

    // The same objects take a new window with a different handle, and init is recorded a second
    // time.
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    EXPECT_NE(dialog.m_hWnd, first);
    EXPECT_EQ(dialog.count("init"), 2);
}

TEST(DialogTemplateMissing, GivesNoWindow)
{
    // 4711 names no template here: both modal and modeless creation fail, and the dialog records
    // no event.
    TestDialog dialog(4711);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.Create(4711));
    EXPECT_EQ(dialog.m_hWnd, 0u);
    EXPECT_TRUE(dialog.events.empty());
}

TEST_F(DialogTemplate, ChildPageLiesInsideItsParentHiddenUntilShown)
{
    CWnd* tab = dialog.GetDlgItem(IDC_TAB);
    CDialog page;
    ASSERT_TRUE(page.Create(IDD_PAGE, tab));
    EXPECT_EQ(page.GetParent(), tab);
    // Hidden after creation; it becomes visible only once its dialog is shown too.
    EXPECT_FALSE(page.IsWindowVisible());
    dialog.ShowWindow(SW_SHOW);
    page.ShowWindow(SW_SHOW);
    EXPECT_TRUE(page.IsWindowVisible());
    // The client size equals the full 1022 by 1004 given to MoveWindow, so the page has no frame.
    page.MoveWindow(2, 20, 1022, 1004);
    CRect rect;
    page.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 1022, 1004));
    EXPECT_NE(page.GetDlgItem(IDC_PAGE_EDIT), nullptr);
    // The page's controls are found only through the page, not through the dialog above it.
    EXPECT_EQ(dialog.GetDlgItem(IDC_PAGE_EDIT), nullptr);
    // Destroying the dialog destroys the page, which sits below it through the tab, and clears the
    // page's handle.
    dialog.DestroyWindow();
    EXPECT_EQ(page.m_hWnd, 0u);
}

} // namespace
