/*
 * Checks the dialog controls of a TestDialog built from IDD_TEST: buttons and radio groups, edits
 * and their EN_CHANGE notifications, combo boxes, tabs, progress bars, pictures and static texts.
 * The Controls fixture registers the resources, creates and shows the dialog, and clears its event
 * list, so each test sees only the notifications it causes. dialog.events holds these as texts
 * such as "change 1002 12". User actions go through platform::testing helpers, which report
 * whether the control took them. Direct calls on the controls stand for changes made by the
 * program. Pixel checks read redrawn pixels of a window's client area.
 */
#include "TestDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

using namespace ui_test;
using platform::testing::chooseComboItem;
using platform::testing::click;
using platform::testing::clickTab;
using platform::testing::pasteFromContextMenu;
using platform::testing::pressPaste;
using platform::testing::redrawnPixel;
using platform::testing::setClipboardText;
using platform::testing::typeText;

class Controls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestResources();
        ASSERT_TRUE(dialog.Create(IDD_TEST));
        dialog.ShowWindow(SW_SHOW);
        dialog.events.clear();
    }
    CWnd* item(int id) { return dialog.GetDlgItem(id); }
    // Casts the child with that id to a combo box without checking its class.
    CComboBox* combo(int id) { return static_cast<CComboBox*>(item(id)); }
    TestDialog dialog;
};

TEST_F(Controls, ClickSendsBnClickedAfterAnAutomaticCheckBoxToggled)
{
    ASSERT_TRUE(click(item(IDC_BUTTON)));
    // An automatic check box toggles before BN_CLICKED is sent, so the event carries its new
    // state: 1 after the first click and 0 after the second.
    ASSERT_TRUE(click(item(IDC_CHECK)));
    ASSERT_TRUE(click(item(IDC_CHECK)));
    EXPECT_EQ(dialog.events,
              (std::vector<std::string>{"clicked 1003", "clicked 1004 1", "clicked 1004 0"}));
}

TEST_F(Controls, DisabledOrHiddenControlTakesNoClick)
{
    item(IDC_BUTTON)->EnableWindow(FALSE);
    // A disabled control refuses the click and sends nothing; the same holds for a hidden one
    // below.
    EXPECT_FALSE(click(item(IDC_BUTTON)));
    item(IDC_CHECK)->ShowWindow(SW_HIDE);
    EXPECT_FALSE(click(item(IDC_CHECK)));
    EXPECT_TRUE(dialog.events.empty());
}

TEST_F(Controls, AutomaticRadioClearsOnlyTheRadiosOfItsGroup)
{
    struct Step
    {
        int clicked;
        std::vector<UINT> checked; // A, B, C, D after the click
    };
    // A and B form one group and C and D another. Clicking C leaves A checked, B then clears A,
    // and clicking D a second time changes nothing but still sends a click.
    const Step steps[] = {
        {IDC_RADIO_A, {1, 0, 0, 0}}, {IDC_RADIO_C, {1, 0, 1, 0}}, {IDC_RADIO_B, {0, 1, 1, 0}},
        {IDC_RADIO_D, {0, 1, 0, 1}}, {IDC_RADIO_D, {0, 1, 0, 1}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.clicked);
        ASSERT_TRUE(click(item(step.clicked)));
        EXPECT_EQ(dialog.events.back(), "clicked " + std::to_string(step.clicked));
        const std::vector<UINT> checked = {
            dialog.IsDlgButtonChecked(IDC_RADIO_A), dialog.IsDlgButtonChecked(IDC_RADIO_B),
            dialog.IsDlgButtonChecked(IDC_RADIO_C), dialog.IsDlgButtonChecked(IDC_RADIO_D)};
        EXPECT_EQ(checked, step.checked);
    }
}

TEST_F(Controls, ProgramSetsButtonStatesWithoutNotifications)
{
    dialog.CheckDlgButton(IDC_CHECK, BST_CHECKED);
    // Only the radios in the given range are cleared, so C, outside it, keeps the check that
    // SetCheck gives it.
    dialog.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_B);
    static_cast<CButton*>(item(IDC_RADIO_C))->SetCheck(BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CHECK), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO_B), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO_A), BST_UNCHECKED);
    EXPECT_EQ(static_cast<CButton*>(item(IDC_RADIO_C))->GetCheck(), BST_CHECKED);
    dialog.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_A);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO_B), BST_UNCHECKED);
    EXPECT_TRUE(dialog.events.empty());
}

TEST_F(Controls, EveryProgramChangeOfAnEditSendsEnChangeInsideTheCall)
{
    dialog.SetDlgItemText(IDC_EDIT, L"12");
    EXPECT_EQ(dialog.events, std::vector<std::string>{"change 1002 12"});
    dialog.SetDlgItemText(IDC_EDIT, L"12");
    EXPECT_EQ(dialog.count("change 1002 12"), 2) << "the same text again";
    // SetDlgItemInt writes its value as signed unless told otherwise, so the UINT cast of -20
    // shows as "-20".
    dialog.SetDlgItemInt(IDC_EDIT, static_cast<UINT>(-20));
    EXPECT_EQ(dialog.events.back(), "change 1002 -20");
    int start = -1;
    int end = -1;
    static_cast<CEdit*>(item(IDC_EDIT))->GetSel(start, end);
    EXPECT_EQ(start, 0) << "a set text leaves the caret at the start";
    EXPECT_EQ(end, 0);
}

TEST_F(Controls, EditGivesBackEveryCharacterThatTheProgramSet)
{
    // The texts cover Chinese characters, characters beyond U+FFFF up to U+10FFFF, and the values
    // U+FFFF and U+0001.
    for (const CString& text : {CString(L"时间（ms）"), CString(L"a\U0001F600b"),
                                CString(L"\U00010000\U0010FFFF"), CString(L"\uFFFF\u0001")})
    {
        dialog.SetDlgItemText(IDC_EDIT, text);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_EDIT), text) << toUtf8(text);
    }
}

TEST_F(Controls, TypedTextSendsEnChangeForEachCharacter)
{
    item(IDC_EDIT)->SetFocus();
    // Typing needs the edit to hold the focus, so runUntil waits until it does.
    ASSERT_TRUE(runUntil([&] { return CWnd::GetFocus() == item(IDC_EDIT); }));
    ASSERT_TRUE(typeText(L"ab"));
    // Each typed character changes the text and sends its own EN_CHANGE.
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"change 1002 a", "change 1002 ab"}));
}

TEST_F(Controls, EditChangedInsideItsOwnNotificationNotifiesAgainUntilItStands)
{
    // A filter that removes the first character that is not a digit, one per pass.
    dialog.onChange = [&](UINT)
    {
        // Each SetDlgItemText in this handler raises a further EN_CHANGE, so passes go on until a
        // text of only digits returns without a set.
        CString text = dialog.GetDlgItemText(IDC_EDIT);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] < L'0' || text[i] > L'9')
            {
                text.erase(i, 1);
                dialog.SetDlgItemText(IDC_EDIT, text);
                return;
            }
    };
    dialog.SetDlgItemText(IDC_EDIT, L"1a2b");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_EDIT), L"12");
    // For "1a2b" the first pass removes a, giving "12b"; the second removes b, giving "12"; the
    // third finds nothing. That makes three events.
    EXPECT_EQ(dialog.events,
              (std::vector<std::string>{"change 1002 1a2b", "change 1002 12b", "change 1002 12"}));

    // The same while a person types; a correction leaves the caret at the start.
    dialog.SetDlgItemText(IDC_EDIT, L"");
    item(IDC_EDIT)->SetFocus();
    ASSERT_TRUE(runUntil([&] { return CWnd::GetFocus() == item(IDC_EDIT); }));
    ASSERT_TRUE(typeText(L"3x"));
    // The correction moves the caret to the start of "3", so the 4 typed next lands before it and
    // gives "43".
    EXPECT_EQ(dialog.GetDlgItemText(IDC_EDIT), L"3");
    ASSERT_TRUE(typeText(L"4"));
    EXPECT_EQ(dialog.GetDlgItemText(IDC_EDIT), L"43");
}

TEST_F(Controls, HandlerThatChangesItsOwnEditRunsAgainAfterItReturnsNeverInsideItself)
{
    // Counts the edit's number down by one per pass: a hundred thousand passes, each of which
    // would nest one level deeper if the notification entered the handler inside its set-text.
    constexpr int Passes = 100000;
    // depth counts the handler calls open at the moment and deepest keeps the highest count; a
    // value above 1 would mean a notification ran inside the handler's own set.
    int depth = 0;
    int deepest = 0;
    int runs = 0;
    dialog.onChange = [&](UINT)
    {
        ++runs;
        deepest = std::max(deepest, ++depth);
        const int number = std::stoi(toUtf8(dialog.GetDlgItemText(IDC_EDIT)));
        if (number > 0)
            dialog.SetDlgItemInt(IDC_EDIT, static_cast<UINT>(number - 1));
        --depth;
    };
    // Starting at 100000, the handler runs for 100000, 99999 and so on down to 0, which is Passes
    // + 1 runs, and stops setting at 0.
    dialog.SetDlgItemInt(IDC_EDIT, Passes);
    // Every pass has run when the outer set-text returns.
    EXPECT_EQ(dialog.GetDlgItemText(IDC_EDIT), L"0");
    EXPECT_EQ(runs, Passes + 1);
    // A deepest of 1 means each notification is delivered after the handler returns, yet all of
    // them before the outer call returns.
    EXPECT_EQ(deepest, 1);
    ASSERT_EQ(dialog.events.size(), static_cast<std::size_t>(Passes + 1));
    EXPECT_EQ(dialog.events.front(), "change 1002 100000");
    EXPECT_EQ(dialog.events[1], "change 1002 99999");
    EXPECT_EQ(dialog.events.back(), "change 1002 0");
    int start = -1;
    int end = -1;
    static_cast<CEdit*>(item(IDC_EDIT))->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);

    // The edit's notifications reach the handler again once the loop has ended.
    dialog.onChange = nullptr;
    dialog.events.clear();
    // With the handler cleared, a new set must still notify exactly once, so the loop has left
    // nothing that suppresses notifications.
    dialog.SetDlgItemText(IDC_EDIT, L"7");
    EXPECT_EQ(dialog.events, std::vector<std::string>{"change 1002 7"});
}

// The dark pixels that a window shows along the middle of its client area, off its edges.
int darkPixelsAcrossTheMiddle(CWnd* window)
{
    RECT client{};
    window->GetClientRect(&client);
    int dark = 0;
    for (int x = client.left + 3; x < client.right - 3; ++x)
    {
        const COLORREF colour = redrawnPixel(window, x, (client.top + client.bottom) / 2);
        // A pixel counts as dark when red, green and blue are each below 128; 3 pixels at each
        // side are skipped.
        if (GetRValue(colour) < 128 && GetGValue(colour) < 128 && GetBValue(colour) < 128)
            ++dark;
    }
    return dark;
}

TEST_F(Controls, EditShowsTheTextThatStandsOnceItsHandlerHasCorrectedIt)
{
    // Removes the letters, one per pass.
    dialog.onChange = [&](UINT)
    {
        CString text = dialog.GetDlgItemText(IDC_EDIT);
        const std::size_t letter = text.find(L'x');
        if (letter == CString::npos)
            return;
        text.erase(letter, 1);
        dialog.SetDlgItemText(IDC_EDIT, text);
    };
    dialog.SetDlgItemText(IDC_EDIT, L"");
    // The empty edit shows no dark pixel, so any dark pixel later must come from the text.
    ASSERT_EQ(darkPixelsAcrossTheMiddle(item(IDC_EDIT)), 0);
    dialog.SetDlgItemText(IDC_EDIT, L"xx8888");
    ASSERT_EQ(dialog.GetDlgItemText(IDC_EDIT), L"8888");
    // After two corrections the edit must show the final "8888" and not stay blank.
    EXPECT_GT(darkPixelsAcrossTheMiddle(item(IDC_EDIT)), 0);
}

TEST_F(Controls, UserTypesAndPastesAtMostTheDefaultLimitWhileTheProgramSetsAnyLength)
{
    // 32767 characters is the default limit for typing and pasting.
    constexpr std::size_t Limit = 32767;
    const CString longText(40000, L'x');
    item(IDC_EDIT)->SetFocus();
    ASSERT_TRUE(runUntil([&] { return CWnd::GetFocus() == item(IDC_EDIT); }));

    setClipboardText(longText);
    ASSERT_TRUE(pressPaste());
    EXPECT_EQ(dialog.GetDlgItemText(IDC_EDIT).size(), Limit);
    ASSERT_TRUE(typeText(L"y"));
    EXPECT_EQ(dialog.GetDlgItemText(IDC_EDIT).size(), Limit) << "a full edit takes no key";

    // A program set ignores the limit and all 40000 characters go in, yet a paste into that
    // over-full edit adds nothing.
    dialog.SetDlgItemText(IDC_EDIT, longText);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_EDIT), longText);
    ASSERT_TRUE(pressPaste());
    EXPECT_EQ(dialog.GetDlgItemText(IDC_EDIT), longText) << "nothing more goes in";

    // A shorter text from the program brings the limit back.
    dialog.SetDlgItemText(IDC_EDIT, L"");
    // After the shorter set, a paste through the context menu is cut at 32767 characters again.
    ASSERT_TRUE(pasteFromContextMenu(item(IDC_EDIT)));
    EXPECT_EQ(dialog.GetDlgItemText(IDC_EDIT).size(), Limit);
}

TEST_F(Controls, PasteStopsAtTheFirstLineBreak)
{
    const struct
    {
        const wchar_t* before;
        const wchar_t* clipboard;
        const wchar_t* after; // the caret at the start of the edit when pasting
        std::size_t changes;  // EN_CHANGE notifications of the paste
    } cases[] = {
        {L"", L"50\r\n[BOXING3]\r\nMC=0", L"50", 1},
        {L"", L"50\n60", L"50", 1},
        {L"", L"50\r60", L"50", 1},
        {L"7", L"5\n6", L"57", 1},
        {L"7", L"\r\n5", L"7", 0},
        {L"", L"1 2\t3", L"1 2\t3", 1},
    };
    // For example, "7" with "5\n6" on the clipboard and the caret at the start gives "57". A
    // clipboard that begins with a line break pastes nothing and sends no EN_CHANGE. Spaces and
    // tabs pass through.
    item(IDC_EDIT)->SetFocus();
    ASSERT_TRUE(runUntil([&] { return CWnd::GetFocus() == item(IDC_EDIT); }));
    // Every case runs twice, first with Ctrl+V and then through the context menu.
    for (const bool fromMenu : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(toUtf8(c.clipboard) + (fromMenu ? " from the menu" : " with Ctrl+V"));
            dialog.SetDlgItemText(IDC_EDIT, c.before);
            dialog.events.clear();
            setClipboardText(c.clipboard);
            ASSERT_TRUE(fromMenu ? pasteFromContextMenu(item(IDC_EDIT)) : pressPaste());
            EXPECT_EQ(dialog.GetDlgItemText(IDC_EDIT), c.after);
            EXPECT_EQ(dialog.events.size(), c.changes);
        }
}

TEST_F(Controls, SortedComboBoxKeepsPinyinOrder)
{
    CComboBox* box = combo(IDC_COMBO);
    box->AddString(L"脉冲");
    // Sorting puts the second string at index 0, ahead of the first, and AddString returns that
    // index.
    EXPECT_EQ(box->AddString(L"连续"), 0);
    CString text;
    box->GetLBText(0, text);
    EXPECT_EQ(text, L"连续");
    box->GetLBText(1, text);
    EXPECT_EQ(text, L"脉冲");
    EXPECT_EQ(box->GetCurSel(), CB_ERR) << "adding selects nothing";
}

TEST_F(Controls, InsertedItemsKeepTheirPlaceInASortedComboBox)
{
    CComboBox* box = combo(IDC_COMBO);
    // InsertString places each item at the given index without sorting. Inserting b and then c at
    // 0 gives c, b, and -1 appends a at index 2. Index 4 is past the count of 3, so that insert
    // fails.
    EXPECT_EQ(box->InsertString(0, L"b"), 0);
    EXPECT_EQ(box->InsertString(0, L"c"), 0);
    EXPECT_EQ(box->InsertString(-1, L"a"), 2);
    EXPECT_EQ(box->InsertString(4, L"d"), CB_ERR) << "past the end";
    const wchar_t* const expected[] = {L"c", L"b", L"a"};
    ASSERT_EQ(box->GetCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        CString text;
        box->GetLBText(i, text);
        EXPECT_EQ(text, expected[i]) << i;
    }
}

TEST_F(Controls, SelectStringFindsTheFirstItemBeginningWithTheTextAfterTheStart)
{
    CComboBox* box = combo(IDC_LIST);
    for (int i = 0; i < 32; ++i)
    {
        CString number;
        number.Format(L"%d", i);
        // AddString returns i for each of 0 to 31, so this box does not sort; a sorted box would
        // put "10" before "2".
        EXPECT_EQ(box->AddString(number), i);
    }
    struct Case
    {
        const wchar_t* text;
        int found;
    };
    // Searching from the second item on and then the first.
    const Case cases[] = {{L"0", 0}, {L"1", 1}, {L"7", 7}, {L"31", 31}, {L"3", 3}, {L"32", CB_ERR}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(toUtf8(c.text));
        box->SetCurSel(5);
        EXPECT_EQ(box->SelectString(0, c.text), c.found);
        // A failed search leaves the current selection, 5 here, as it was.
        EXPECT_EQ(box->GetCurSel(), c.found == CB_ERR ? 5 : c.found);
    }
    EXPECT_TRUE(dialog.events.empty()) << "the program's selection sends nothing";
}

TEST_F(Controls, UsersChoiceOfAnItemSendsCbnSelChange)
{
    CComboBox* box = combo(IDC_LIST);
    box->AddString(L"a");
    box->AddString(L"b");
    box->SetCurSel(0);
    EXPECT_TRUE(dialog.events.empty());
    // Only the user's choice sends CBN_SELCHANGE; the SetCurSel above sent nothing.
    ASSERT_TRUE(chooseComboItem(box, 1));
    EXPECT_EQ(dialog.events, std::vector<std::string>{"selchange 1009"});
    EXPECT_EQ(box->GetCurSel(), 1);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_LIST), L"b");
}

TEST_F(Controls, UsersChoiceOfATabSendsTcnSelChange)
{
    auto* tab = static_cast<CTabCtrl*>(item(IDC_TAB));
    EXPECT_EQ(tab->InsertItem(0, L"波形参数设置"), 0);
    EXPECT_EQ(tab->InsertItem(1, L"渐变参数设置"), 1);
    EXPECT_EQ(tab->GetCurSel(), 0);
    // SetCurSel returns the index selected before, 0 and then 1.
    EXPECT_EQ(tab->SetCurSel(1), 0);
    EXPECT_EQ(tab->SetCurSel(0), 1);
    EXPECT_TRUE(dialog.events.empty());
    ASSERT_TRUE(clickTab(tab, 1));
    EXPECT_EQ(dialog.events, std::vector<std::string>{"tab 1011"});
    EXPECT_EQ(tab->GetCurSel(), 1);
}

TEST_F(Controls, TabIsAsWideAsItsTextNotStretchedOverTheControl)
{
    auto* tab = static_cast<CTabCtrl*>(item(IDC_TAB));
    tab->InsertItem(0, L"甲");
    tab->InsertItem(1, L"乙丙丁");
    const CRect first = platform::testing::tabRect(tab, 0);
    const CRect second = platform::testing::tabRect(tab, 1);
    CRect control;
    tab->GetClientRect(&control);

    // Each tab is its text's width and the same padding; three characters are two more
    // than one.
    const int character = (second.Width() - first.Width()) / 2;
    const int padding = first.Width() - character;
    EXPECT_GT(character, 6);
    EXPECT_GE(padding, 8);
    EXPECT_LE(padding, 16);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(second.left, first.right);
    EXPECT_LT(second.right, control.Width() - 20) << "the tabs leave the rest of the row free";
    EXPECT_EQ(first.Height(), second.Height());
}

TEST_F(Controls, DlgItemIntReadsTheLeadingNumber)
{
    struct Case
    {
        const wchar_t* text;
        BOOL isSigned;
        int value;
        BOOL translated;
    };
    // Accepted input is optional leading spaces, a minus sign only when signed, and digits up to
    // the first non-digit. A plus sign, an empty or sign-only text, and values beyond the int
    // range, or the unsigned range, give 0 with translated FALSE. Unsigned 4294967295 reads back
    // as -1 through the int cast.
    const Case cases[] = {
        {L"120", TRUE, 120, TRUE},
        {L"  -5", TRUE, -5, TRUE},
        {L"12abc", TRUE, 12, TRUE},
        {L"1.5", TRUE, 1, TRUE},
        {L"abc", TRUE, 0, FALSE},
        {L"", TRUE, 0, FALSE},
        {L"-", TRUE, 0, FALSE},
        {L"+3", TRUE, 0, FALSE},
        {L"2147483647", TRUE, 2147483647, TRUE},
        {L"2147483648", TRUE, 0, FALSE},
        {L"-2147483648", TRUE, INT_MIN, TRUE},
        {L"-5", FALSE, 0, FALSE},
        {L"4294967295", FALSE, -1, TRUE},
        {L"4294967296", FALSE, 0, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(toUtf8(c.text));
        dialog.SetDlgItemText(IDC_EDIT, c.text);
        // Starting at -1 shows that GetDlgItemInt wrote the flag in every case.
        BOOL translated = -1;
        EXPECT_EQ(static_cast<int>(dialog.GetDlgItemInt(IDC_EDIT, &translated, c.isSigned)),
                  c.value);
        EXPECT_EQ(translated, c.translated);
    }
}

TEST_F(Controls, ProgressPositionStaysInsideTheRange)
{
    auto* bar = static_cast<CProgressCtrl*>(item(IDC_PROGRESS));
    bar->SetRange(0, 100);
    struct Case
    {
        int set;
        int position;
    };
    // SetPos clamps the value, so 130 gives 100 and -4 gives 0.
    const Case cases[] = {{30, 30}, {130, 100}, {-4, 0}, {100, 100}};
    for (const Case& c : cases)
    {
        bar->SetPos(c.set);
        EXPECT_EQ(bar->GetPos(), c.position);
    }
    bar->SetRange32(10, 50);
    int low = 0;
    int high = 0;
    bar->GetRange(low, high);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 50);
    // The old position 100 lies above the new range 10 to 50, so it becomes 50.
    EXPECT_EQ(bar->GetPos(), 50) << "the nearer end of the new range";
}

// A bitmap of the picture's size, painted in one colour through a memory context.
class PaintedBitmap
{
public:
    explicit PaintedBitmap(CWnd* window) : m_window(window)
    {
        CClientDC screen(m_window);
        // The bitmap is made compatible with the window's screen context and is 36x31 pixels.
        m_bitmap.CreateCompatibleBitmap(&screen, 36, 31);
    }
    void paint(COLORREF colour)
    {
        CClientDC screen(m_window);
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        // The bitmap stays selected only while it is filled, and the previous object is restored
        // afterwards.
        CBitmap* previous = memory.SelectObject(&m_bitmap);
        memory.FillSolidRect(0, 0, 36, 31, colour);
        memory.SelectObject(previous);
    }
    // Lets a PaintedBitmap go straight into SetBitmap and be compared with HBITMAP values.
    operator HBITMAP() const { return m_bitmap; }

private:
    CWnd* m_window;
    CBitmap m_bitmap;
};

TEST_F(Controls, PictureShowsTheBitmapSetLastAndGivesBackThePreviousOne)
{
    auto* picture = static_cast<CStatic*>(item(IDC_PICTURE));
    const HBITMAP templateBitmap = picture->GetBitmap();
    ASSERT_NE(templateBitmap, nullptr);
    // BitmapLeft and BitmapRight are the template bitmap's colours at the pixels checked.
    EXPECT_EQ(platform::testing::redrawnPixel(picture, 2, 2), BitmapLeft);

    PaintedBitmap green(&dialog);
    green.paint(RGB(0, 255, 0));

    // SetBitmap returns the bitmap shown before, and setting the template bitmap back shows it
    // again.
    EXPECT_EQ(picture->SetBitmap(green), templateBitmap);
    EXPECT_EQ(picture->GetBitmap(), static_cast<HBITMAP>(green));
    EXPECT_EQ(platform::testing::redrawnPixel(picture, 30, 2), RGB(0, 255, 0));
    EXPECT_EQ(picture->SetBitmap(templateBitmap), static_cast<HBITMAP>(green));
    EXPECT_EQ(platform::testing::redrawnPixel(picture, 30, 2), BitmapRight);
}

TEST_F(Controls, PictureSetAgainToItsBitmapShowsWhatWasDrawnIntoItSince)
{
    auto* picture = static_cast<CStatic*>(item(IDC_PICTURE));
    PaintedBitmap lamp(&dialog);
    lamp.paint(RGB(0, 255, 0));
    picture->SetBitmap(lamp);
    EXPECT_EQ(platform::testing::redrawnPixel(picture, 30, 2), RGB(0, 255, 0));

    lamp.paint(RGB(255, 0, 0));
    // Setting the same bitmap again returns it and makes the picture show the red now drawn into
    // it.
    EXPECT_EQ(picture->SetBitmap(lamp), static_cast<HBITMAP>(lamp));
    EXPECT_EQ(platform::testing::redrawnPixel(picture, 30, 2), RGB(255, 0, 0));
}

} // namespace

namespace
{

// The rightmost column of a static text's client area that holds a pixel other than the
// background's.
int rightmostInk(CWnd* text)
{
    CRect client;
    text->GetClientRect(&client);
    // The top-right pixel is taken as the background. Columns are scanned from the right, so the
    // first pixel that differs gives the answer, and a blank text gives -1.
    const COLORREF background = platform::testing::redrawnPixel(text, client.Width() - 1, 0);
    for (int x = client.Width() - 1; x >= 0; --x)
        for (int y = 0; y < client.Height(); ++y)
            if (platform::testing::redrawnPixel(text, x, y) != background)
                return x;
    return -1;
}

TEST_F(Controls, StaticTextDrawsTheDegreeSignAfterTheTemperature)
{
    CWnd* label = item(IDC_LABEL);
    label->SetWindowText(L"25.0");
    const int withoutSign = rightmostInk(label);
    label->SetWindowText(L"25.0℃");
    const int withSign = rightmostInk(label);
    ASSERT_GT(withoutSign, 0);
    // The sign must add more than 4 pixels of ink to the right of "25.0".
    EXPECT_GT(withSign, withoutSign + 4);
}

TEST_F(Controls, TwoDigitsFitTheTwelvePixelsOfAnEightUnitStatic)
{
    // 8 dialog units are 12 pixels wide, so the ink of two digits must end between columns 7 and
    // 11.
    ASSERT_EQ(platform::dialogUnitsToPixelsX(8), 12);
    CWnd* label = item(IDC_LABEL);
    for (const wchar_t* digits : {L"40", L"00", L"88", L"31"})
    {
        SCOPED_TRACE(toUtf8(digits));
        label->SetWindowText(digits);
        const int right = rightmostInk(label);
        EXPECT_GT(right, 6);
        EXPECT_LT(right, 12);
    }
}

} // namespace
