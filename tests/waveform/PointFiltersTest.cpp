/*
 * Checks the filters of the waveform page's time and power edits. It tests correctTimeText,
 * readDecimal and readWholeNumber as functions, then uses the edits of an open page, set by the
 * program, typed into or pasted into. It checks the text each edit shows, where the caret ends,
 * and what ReadPoints and a save take from the edits.
 */
#include "tests/waveform/WaveformFixture.h"
#include "waveform/PointText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <utility>

namespace
{

using waveform_testing::WaveformTest;

// One time text: what the edit shows once corrected, and how many correctTimeText calls that
// takes.
struct TimeCase
{
    const wchar_t* typed;
    const wchar_t* shown;
    int passes; // corrections until the text stands
    double read;
};

// Times above 25, as "26", "25.1" or "1e2", clear in one pass; a second decimal digit or a second
// dot is cut off with what follows it; other non-digits go one per pass, so "1a2b" takes two.
const TimeCase TimeCases[] = {
    {L"25", L"25", 0, 25.0},  {L"25.1", L"", 1, 0.0},    {L"26", L"", 1, 0.0},
    {L"1e2", L"", 1, 0.0},    {L"2.55", L"2.5", 1, 2.5}, {L"1.2.3", L"1.2", 1, 1.2},
    {L"1..", L"1.", 1, 1.0},  {L".", L".", 0, 0.0},      {L".5", L".5", 0, 0.5},
    {L"1,5", L"15", 1, 15.0}, {L"-3", L"3", 1, 3.0},     {L"1a2b", L"12", 2, 12.0},
    {L"", L"", 0, 0.0},       {L"0", L"0", 0, 0.0},      {L"24.9", L"24.9", 0, 24.9},
    {L" 7", L"7", 1, 7.0},    {L"１", L"", 1, 0.0},      {L"99999999999", L"", 1, 0.0},
};

// Gives a wide case text as UTF-8 for gtest's failure messages.
std::string name(const wchar_t* text)
{
    return toUtf8(text);
}

TEST(TimeFilter, EachCorrectionTakesOnePassUntilTheTextStands)
{
    for (const TimeCase& c : TimeCases)
    {
        CString text = c.typed;
        int passes = 0;
        // The loop stops once correctTimeText has nothing to change; the bound of 20 makes a
        // filter that never settles fail instead of hang.
        while (const auto corrected = correctTimeText(text))
        {
            text = *corrected;
            ASSERT_LE(++passes, 20) << name(c.typed);
        }
        EXPECT_EQ(text, c.shown) << name(c.typed);
        EXPECT_EQ(passes, c.passes) << name(c.typed);
    }
}

TEST(PointTexts, DecimalAndWholeNumbersAreTheLeadingNumberOfTheText)
{
    // readDecimal takes leading blanks, a sign and an exponent, so "1e999" gives HUGE_VAL;
    // readWholeNumber stops at a dot or an "e", so "2.5e-1" gives 2, and it pins numbers beyond
    // int to INT_MAX or INT_MIN.
    const struct
    {
        const wchar_t* text;
        double decimal;
        int whole;
    } cases[] = {
        {L"", 0.0, 0},
        {L".", 0.0, 0},
        {L".5", 0.5, 0},
        {L"50.5", 50.5, 50},
        {L"abc", 0.0, 0},
        {L"  -20", -20.0, -20},
        {L"+3x", 3.0, 3},
        {L"1e2", 100.0, 1},
        {L"1e", 1.0, 1},
        {L"2.5e-1", 0.25, 2},
        {L"1e999", HUGE_VAL, 1},
        {L"-.5", -0.5, 0},
        {L"e5", 0.0, 0},
        {L"99999999999", 99999999999.0, INT_MAX},
        {L"-99999999999", -99999999999.0, INT_MIN},
    };
    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ(readDecimal(c.text), c.decimal) << name(c.text);
        EXPECT_EQ(readWholeNumber(c.text), c.whole) << name(c.text);
    }
}

TEST_F(WaveformTest, TimeEditsShowTheCorrectedTextWithTheCaretAtTheStart)
{
    openSettings();
    // Each time edit corrects a text as soon as it is set, and the caret ends at the start even
    // when nothing changed.
    for (int point = 1; point <= WavePointCount; ++point)
        for (const TimeCase& c : TimeCases)
        {
            const int id = timeEditId(point);
            page().SetDlgItemText(id, c.typed);
            EXPECT_EQ(text(id), c.shown) << "point " << point << ": " << name(c.typed);
            int start = -1;
            int end = -1;
            static_cast<CEdit*>(page().GetDlgItem(id))->GetSel(start, end);
            EXPECT_EQ(start, 0) << name(c.typed);
        }
}

TEST_F(WaveformTest, PowerEditsClearOnlyNumbersAboveAHundred)
{
    openSettings();
    // Only a power above 100 clears, and it becomes "0" rather than empty; ReadPoints then reads
    // the leading number into both tables, so " 7x" gives 7.
    const struct
    {
        const wchar_t* typed;
        const wchar_t* shown;
        double read;
    } cases[] = {
        {L"100", L"100", 100.0}, {L"101", L"0", 0.0},      {L"150.5", L"0", 0.0},
        {L"-20", L"-20", -20.0}, {L"50.5", L"50.5", 50.5}, {L"abc", L"abc", 0.0},
        {L"", L"", 0.0},         {L" 7x", L" 7x", 7.0},
    };
    for (int point = 1; point <= WavePointCount; ++point)
        for (const auto& c : cases)
        {
            page().SetDlgItemText(powerEditId(point), c.typed);
            EXPECT_EQ(text(powerEditId(point)), c.shown) << point << ": " << name(c.typed);
            page().ReadPoints();
            EXPECT_DOUBLE_EQ(page().m_wavePoints[point - 1].power_pct, c.read) << name(c.typed);
            EXPECT_DOUBLE_EQ(g_WavePoints[point - 1].power_pct, c.read) << name(c.typed);
        }
}

// The selection of an edit of the page: its start and end.
std::pair<int, int> selectionOf(CDlgBOXING2& page, int id)
{
    int start = -1;
    int end = -1;
    static_cast<CEdit*>(page.GetDlgItem(id))->GetSel(start, end);
    return {start, end};
}

TEST_F(WaveformTest, PointEditsCorrectALongProgramTextPassAfterPass)
{
    openSettings();
    // The long texts are 100,000 characters; a text set by the program is not cut to the 32,767
    // that a paste keeps, as the last case shows in full.
    const CString letters(99997, L'x');
    const struct
    {
        int id;
        CString set;
        CString shown;
    } cases[] = {
        // A cut behind the dot, then a sign, a blank, a comma and letters, one per pass.
        {timeEditId(3), L"q+1 ,a.b5c6d7e8f9g0h", L"1."},
        // Cut behind the dot's first digit.
        {timeEditId(4), L"2.5" + letters, L"2.5"},
        {powerEditId(5), L"500" + letters, L"0"},
        {powerEditId(6), L"-50" + letters, L"-50" + letters},
    };
    for (const auto& c : cases)
    {
        page().SetDlgItemText(c.id, c.set);
        EXPECT_EQ(text(c.id), c.shown) << c.id;
        EXPECT_EQ(selectionOf(page(), c.id), std::pair(0, 0)) << c.id;
    }
}

TEST_F(WaveformTest, PastedTextsStopAtTheLimitAndAtTheFirstLineBreak)
{
    openSettings();
    const struct
    {
        int id;
        CString clipboard;
        CString shown;
        int caret; // behind the pasted text, or at the start after a correction
    } cases[] = {
        // The first 32,767 letters, removed one per pass.
        {timeEditId(6), CString(100000, L'a'), L"", 0},
        {powerEditId(6), L"5" + CString(99999, L'x'), L"5" + CString(32766, L'x'), 32767},
        {IDC_EDIT_POWER2, L"50\r\n[BOXING3]\r\nMC=0", L"50", 2},
    };
    for (const auto& c : cases)
    {
        // Each edit is emptied and focused first, so the paste is its whole text; the time edit's
        // letters go one per pass and leave the caret at 0, while the power text stands
        // uncorrected with the caret behind it.
        page().SetDlgItemText(c.id, L"");
        page().GetDlgItem(c.id)->SetFocus();
        platform::testing::setClipboardText(c.clipboard);
        ASSERT_TRUE(platform::testing::pressPaste());
        EXPECT_EQ(text(c.id), c.shown) << c.id;
        EXPECT_EQ(selectionOf(page(), c.id), std::pair(c.caret, c.caret)) << c.id;
    }
    // The save writes waveform 0, the one opened here; the pasted lines after the break never
    // become a BOXING3 section.
    page().OnBnClickedSave();
    EXPECT_EQ(key(L"BOXING0", L"GL2"), L"50");
    EXPECT_EQ(key(L"BOXING3", L"MC"), L"");
}

TEST_F(WaveformTest, TypedTimesAreCorrectedKeyByKey)
{
    openSettings();
    CWnd* edit = page().GetDlgItem(IDC_EDIT_TIME2);
    page().SetDlgItemText(IDC_EDIT_TIME2, L"");
    edit->SetFocus();
    // "2.55" cut to "2.5" leaves the caret at the start, so the next key goes in front.
    ASSERT_TRUE(platform::testing::typeText(L"2.55"));
    EXPECT_EQ(text(IDC_EDIT_TIME2), L"2.5");
    // The "x" goes in at the start and is filtered out, leaving the caret there, so the "1" then
    // makes "12.5".
    ASSERT_TRUE(platform::testing::typeText(L"x"));
    EXPECT_EQ(text(IDC_EDIT_TIME2), L"2.5");
    ASSERT_TRUE(platform::testing::typeText(L"1"));
    EXPECT_EQ(text(IDC_EDIT_TIME2), L"12.5");
}

TEST_F(WaveformTest, ReadPointsFillsBothTablesFromEveryEdit)
{
    openSettings();
    for (int point = 1; point <= WavePointCount; ++point)
    {
        CString time;
        // Points 1 to 12 get times such as "3.3" or "10.0", and later points get "abc", which
        // reads 0; each power is 100 minus the point, as 99 for point 1.
        time.Format(L"%d.%d", point, point % 10);
        page().SetDlgItemText(timeEditId(point), point <= 12 ? time : CString(L"abc"));
        CString power;
        power.Format(L"%d", 100 - point);
        page().SetDlgItemText(powerEditId(point), power);
    }
    page().ReadPoints();
    for (int point = 1; point <= WavePointCount; ++point)
    {
        const double time = point <= 12 ? point + (point % 10) / 10.0 : 0.0;
        EXPECT_DOUBLE_EQ(page().m_wavePoints[point - 1].time_ms, time) << point;
        EXPECT_DOUBLE_EQ(page().m_wavePoints[point - 1].power_pct, 100 - point) << point;
        EXPECT_DOUBLE_EQ(g_WavePoints[point - 1].time_ms, time) << point;
        EXPECT_DOUBLE_EQ(g_WavePoints[point - 1].power_pct, 100 - point) << point;
    }
    // The largest time is 12.2, at point 12.
    EXPECT_EQ(page().GetMaxTime(), 12);
}

} // namespace
