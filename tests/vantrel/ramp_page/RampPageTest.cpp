/*
 * Drives the settings dialog's ramp page as an operator would: switching tabs, typing the six
 * edits and clicking the enable box, then checking the frames the laser fixture received and the
 * UPDOWN keys in cfg.ini. The helpers map the edits in order to START, END, UP, DOWN, NUM and NO,
 * with CHECK taken from the box. rampFrames rescans every received frame on each call, so its
 * count is a running total within one test. Ticking sends and stores, clearing only stores, and a
 * refused save or a failed send does not stop the other half.
 */
#include "tests/support/ReadOnlyFile.h"
#include "tests/waveform/WaveformFixture.h"
#include "vantrel/CDlgBOXING3.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{

using namespace waveform_testing;
using namespace std::chrono_literals;

// Order matches the typed vectors and the first six RampKeys; HOLD pairs with NUM and WAVE with
// NO, as the cases show.
constexpr int RampEdits[] = {IDC_EDIT_RAMP_START, IDC_EDIT_RAMP_END,  IDC_EDIT_RAMP_UP,
                             IDC_EDIT_RAMP_DOWN,  IDC_EDIT_RAMP_HOLD, IDC_EDIT_RAMP_WAVE};
// Seven keys against six edits: CHECK comes from the box, not from an edit.
const wchar_t* const RampKeys[] = {L"START", L"END", L"UP", L"DOWN", L"NUM", L"NO", L"CHECK"};

class RampPageTest : public WaveformTest
{
protected:
    // The ramp tab, chosen as the operator chooses it.
    CDlgBOXING3& showRampPage(CDlgBoxing& settings)
    {
        // Index 1 is the ramp tab; index 0 is the waveform page.
        EXPECT_TRUE(platform::testing::clickTab(&settings.m_tabCtrl, 1));
        return rampPage();
    }

    // Start, end, rise, fall, hold, waveform.
    void typeValues(const std::vector<const wchar_t*>& values)
    {
        // At most six values; the i-th goes to RampEdits[i].
        for (std::size_t i = 0; i < values.size(); ++i)
            rampPage().SetDlgItemText(RampEdits[i], values[i]);
    }

    void clickEnable() { ASSERT_TRUE(platform::testing::click(checkBox())); }
    CWnd* checkBox() { return rampPage().GetDlgItem(IDC_CHECK_RAMP_ENABLE); }

    std::vector<CString> storedValues()
    {
        std::vector<CString> values;
        for (const wchar_t* name : RampKeys)
            values.push_back(key(L"UPDOWN", name));
        return values;
    }

    std::vector<CString> editTexts()
    {
        std::vector<CString> texts;
        for (const int id : RampEdits)
            texts.push_back(rampPage().GetDlgItemText(id));
        return texts;
    }

    // The ramp frames the laser has received, once `count` have arrived.
    std::vector<Frame> rampFrames(std::size_t count)
    {
        std::vector<Frame> frames;
        // `frames` is rebuilt on each poll so earlier passes leave no duplicates; the wait ends
        // once at least `count` ramp frames are in.
        runUntil(
            [&]
            {
                frames.clear();
                for (const auto& frame : m_laser.receivedFrames())
                    if (frame.bytes[FrameCodeByte] == CMD_RAMP)
                        frames.push_back(frame.bytes);
                return frames.size() >= count;
            });
        return frames;
    }
};

TEST_F(RampPageTest, TabsShowOnePageAtATime)
{
    CDlgBoxing& settings = openSettings();
    EXPECT_EQ(settings.m_tabCtrl.GetItemCount(), 2);
    EXPECT_EQ(settings.m_tabCtrl.GetCurSel(), 0);
    EXPECT_TRUE(page().IsWindowVisible());
    EXPECT_FALSE(rampPage().IsWindowVisible());
    showRampPage(settings);
    EXPECT_FALSE(page().IsWindowVisible());
    EXPECT_TRUE(rampPage().IsWindowVisible());
    ASSERT_TRUE(platform::testing::clickTab(&settings.m_tabCtrl, 0));
    EXPECT_TRUE(page().IsWindowVisible());
    EXPECT_FALSE(rampPage().IsWindowVisible());

    // Both pages lie at (2, 20) of the tab control, reaching to (1024, 1024).
    for (CWnd* shown : {static_cast<CWnd*>(&page()), static_cast<CWnd*>(&rampPage())})
    {
        CRect rect;
        shown->GetWindowRect(&rect);
        // CRect lays out left, top, right, bottom, so &rect.left and &rect.right are its two
        // corner POINTs, each converted to the tab control's client coordinates.
        settings.m_tabCtrl.ScreenToClient(reinterpret_cast<LPPOINT>(&rect.left));
        settings.m_tabCtrl.ScreenToClient(reinterpret_cast<LPPOINT>(&rect.right));
        EXPECT_EQ(CRect(rect.left, rect.top, rect.right, rect.bottom), CRect(2, 20, 1024, 1024));
    }

    // Every opening starts on the waveform page again.
    showRampPage(settings);
    // Reopened while the ramp tab was shown, so selection 0 proves a reset rather than a kept
    // state.
    reopenSettings();
    EXPECT_EQ(m_dlg->m_dlgBoxing.m_tabCtrl.GetCurSel(), 0);
    EXPECT_TRUE(page().IsWindowVisible());
    EXPECT_FALSE(rampPage().IsWindowVisible());
}

TEST_F(RampPageTest, WithoutItsSectionThePageShowsZerosAndAClearedBox)
{
    openSettings();
    // With no [UPDOWN] section every edit shows "0".
    EXPECT_EQ(editTexts(), std::vector<CString>(6, L"0"));
    EXPECT_EQ(rampPage().IsDlgButtonChecked(IDC_CHECK_RAMP_ENABLE), BST_UNCHECKED);
}

TEST_F(RampPageTest, TheStoredValuesAndAnyNonZeroCheckOpenThePage)
{
    // END=-4 and NUM=16777216 appear as written, and CHECK=5 ticks the box while m_nCheck keeps 5
    // rather than 1.
    openSettings("[UPDOWN]\r\nSTART=300\r\nEND=-4\r\nUP=3\r\nDOWN=4\r\nNUM=16777216\r\nNO=40\r\n"
                 "CHECK=5\r\n");
    EXPECT_EQ(editTexts(), (std::vector<CString>{L"300", L"-4", L"3", L"4", L"16777216", L"40"}));
    EXPECT_EQ(rampPage().IsDlgButtonChecked(IDC_CHECK_RAMP_ENABLE), BST_CHECKED);
    EXPECT_EQ(rampPage().m_nCheck, 5);
}

TEST_F(RampPageTest, TickingSendsTheFrameAndStoresTheValues)
{
    const struct
    {
        std::vector<const wchar_t*> typed; // start, end, rise, fall, hold, waveform
        Frame frame;
        std::vector<CString> stored; // START, END, UP, DOWN, NUM, NO, CHECK
    } cases[] = {
        {{L"10", L"10", L"10", L"10", L"10", L"2"},
         {0xE1, 0xF0, 0x09, 0x00, 0x00, 0x00, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0xCD, 0x02},
         {L"10", L"10", L"10", L"10", L"10", L"2", L"1"}},
        {{L"10", L"10", L"10", L"10", L"10", L"7"},
         {0xE1, 0xF0, 0x09, 0x00, 0x00, 0x00, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0xCD, 0x07},
         {L"10", L"10", L"10", L"10", L"10", L"7", L"1"}},
        {{L"10", L"10", L"10", L"10", L"-1", L"2"},
         {0xE1, 0xF0, 0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0x0A, 0x0A, 0x0A, 0xDB, 0x02},
         {L"10", L"10", L"10", L"10", L"-1", L"2", L"1"}},
        {{L"10", L"10", L"10", L"10", L"16777216", L"2"},
         {0xE1, 0xF0, 0x09, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x0A, 0x0A, 0x0A, 0xD7, 0x02},
         {L"10", L"10", L"10", L"10", L"16777216", L"2", L"1"}},
        {{L"300", L"10", L"10", L"10", L"10", L"40"},
         {0xE1, 0xF0, 0x09, 0x00, 0x00, 0x00, 0x0A, 0x2C, 0x0A, 0x0A, 0x0A, 0xAB, 0x28},
         {L"300", L"10", L"10", L"10", L"10", L"40", L"1"}},
        {{L"abc", L"12x", L"", L" 3", L"99999999999", L"-0"},
         {0xE1, 0xF0, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x03, 0xF0, 0x00},
         {L"0", L"12", L"0", L"3", L"0", L"0", L"1"}},
    };
    CDlgBoxing& settings = openSettings();
    showRampPage(settings);
    // Each case adds one frame, so `sent` is the running total rampFrames must reach and back() is
    // this case's frame.
    std::size_t sent = 0;
    for (const auto& c : cases)
    {
        typeValues(c.typed);
        clickEnable();
        const std::vector<Frame> frames = rampFrames(++sent);
        ASSERT_EQ(frames.size(), sent);
        EXPECT_EQ(frames.back(), c.frame) << toUtf8(c.typed[0]);
        // Stored texts are the numbers as read, not as typed: in the last case "abc" stores 0,
        // "12x" 12, " 3" 3 and "99999999999" 0; CHECK is 1 after every tick.
        EXPECT_EQ(storedValues(), c.stored) << toUtf8(c.typed[0]);
        clickEnable(); // cleared again for the next case
    }
}

TEST_F(RampPageTest, ClearingStoresTheLastTickedValuesAndSendsNothing)
{
    CDlgBoxing& settings = openSettings("[UPDOWN]\r\nSTART=1\r\nEND=2\r\nUP=3\r\nDOWN=4\r\n"
                                        "NUM=5\r\nNO=6\r\nCHECK=1\r\n");
    showRampPage(settings);
    typeValues({L"11", L"12", L"13", L"14", L"15", L"16"});
    // CHECK=1 ticks the box at opening, so this first click clears it, storing the opening values
    // 1 to 6 with CHECK 0, not the typed 11 to 16.
    clickEnable(); // cleared: the values read at the opening
    EXPECT_EQ(storedValues(), (std::vector<CString>{L"1", L"2", L"3", L"4", L"5", L"6", L"0"}));

    clickEnable(); // ticked: the edits
    ASSERT_EQ(rampFrames(1).size(), 1u);
    typeValues({L"21", L"22", L"23", L"24", L"25", L"26"});
    clickEnable(); // cleared: the last tick's values
    EXPECT_EQ(storedValues(),
              (std::vector<CString>{L"11", L"12", L"13", L"14", L"15", L"16", L"0"}));
    // Gives a stray frame time to arrive before counting again.
    platform::sleepMs(200);
    EXPECT_EQ(rampFrames(1).size(), 1u) << "clearing sends nothing";

    // Reopened, the page shows what is stored, not what was typed.
    reopenSettings();
    // The edits show 11 to 16 although 21 to 26 were typed before clearing.
    EXPECT_EQ(editTexts(), (std::vector<CString>{L"11", L"12", L"13", L"14", L"15", L"16"}));
    EXPECT_EQ(rampPage().IsDlgButtonChecked(IDC_CHECK_RAMP_ENABLE), BST_UNCHECKED);
}

// A cfg.ini that takes no save: the tick still sends, and each click tells its save once.
TEST_F(RampPageTest, ASaveThatCfgIniRefusesIsToldOnEveryClick)
{
    CDlgBoxing& settings = openSettings();
    showRampPage(settings);
    const std::string before = configBytes();
    testing_support::ReadOnlyFile readOnly(m_folder / "cfg.ini");
    typeValues({L"10", L"10", L"10", L"10", L"10", L"2"});
    clickEnable();
    EXPECT_EQ(rampFrames(1).size(), 1u);
    clickEnable();

    // One text per click: the tick's text differs from the clearing one, and each ends with
    // ReadOnlyCause.
    EXPECT_EQ(m_boxes.texts(),
              (std::vector<CString>{
                  CString(L"渐变参数已下发，但未能保存到cfg.ini") + testing_support::ReadOnlyCause,
                  CString(L"渐变参数未能保存到cfg.ini") + testing_support::ReadOnlyCause}));
    // Neither click changes the file's bytes.
    EXPECT_EQ(configBytes(), before);
}

TEST_F(RampPageTest, AFailedSendStillStoresTheValues)
{
    CDlgBoxing& settings = openSettings();
    showRampPage(settings);
    // With the cable out the send fails, yet the values and CHECK=1 are still stored.
    m_laser.pullCable();
    typeValues({L"1", L"2", L"3", L"4", L"5", L"6"});
    clickEnable();
    EXPECT_EQ(storedValues(), (std::vector<CString>{L"1", L"2", L"3", L"4", L"5", L"6", L"1"}));
}

} // namespace
