/*
 * Tests the classic settings dialog's waveform page through a fixture that opens the settings
 * window from given config sections. The fixture also exposes the waveform and ramp pages and
 * records shown message boxes, frames reaching the laser and the config file's raw bytes. Each
 * test opens the settings with openSettings and drives controls by sent messages or clicks. It
 * calls settle so the resulting messages run, then compares config bytes, boxes and frames with
 * their state before the action.
 */
#include "classic/CDlgBOXING3.h"
#include "tests/classic/ClassicWindowFixture.h"
#include "tests/waveform/WaveformFixture.h"
#include "waveform/WavePoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{

using ClassicWaveformTest = waveform_testing::WaveformTestOf<classic_testing::ClassicWindowTest>;

class ClassicWaveformSettings : public ClassicWaveformTest
{
protected:
    // Sends the BN_CLICKED notification a button sends its parent, with the control's own handle
    // in lParam, then settles so anything the handler posted runs before the test checks.
    void click(CWnd& page, int id)
    {
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         static_cast<LPARAM>(page.GetDlgItem(id)->m_hWnd));
        settle();
    }
};

TEST_F(ClassicWaveformSettings, OneTabWithTheWaveformPageAndNoRampPage)
{
    // With only the UPDOWN section given, the settings must still build a single tab, select it
    // and show the waveform page, while the ramp page object keeps a null window handle.
    CDlgBoxing& settings = openSettings("[UPDOWN]\r\nSTART=50\r\nCHECK=1\r\n");
    EXPECT_EQ(settings.m_tabCtrl.GetItemCount(), 1);
    EXPECT_EQ(settings.m_tabCtrl.GetCurSel(), 0);
    EXPECT_TRUE(page().IsWindowVisible());
    EXPECT_EQ(rampPage().m_hWnd, 0u) << "the ramp page gets no window";

    // A TCN_SELCHANGE from the tab control, with only one tab to switch to, must leave the
    // waveform page showing.
    NMHDR header{settings.m_tabCtrl.m_hWnd, IDC_TAB_PAGES, TCN_SELCHANGE};
    settings.SendMessage(WM_NOTIFY, IDC_TAB_PAGES, reinterpret_cast<LPARAM>(&header));
    EXPECT_TRUE(page().IsWindowVisible());
}

TEST_F(ClassicWaveformSettings, FirstPointRowIsPointZero)
{
    // Reads the page's dialog template rather than a live window, so the check covers the label as
    // the resource defines it: the first point row carries this text.
    const platform::DialogTemplate* pageTemplate = platform::findDialogTemplate(CDlgBOXING2::IDD);
    ASSERT_NE(pageTemplate, nullptr);
    const auto label =
        std::find_if(pageTemplate->controls.begin(), pageTemplate->controls.end(),
                     [](const platform::ControlTemplate& c) { return c.text == L"第零号拐点"; });
    EXPECT_NE(label, pageTemplate->controls.end());
}

// Whatever the page holds, the download button sends nothing, shows nothing and stores nothing;
// the ramp section is neither read into the page nor written.
TEST_F(ClassicWaveformSettings, DownloadDoesNothingAtAll)
{
    const std::string sections = "[UPDOWN]\r\nSTART=50\r\nCHECK=1\r\n[BOXING0]\r\nMC=1\r\n";
    openSettings(sections);
    // Stops the poll timer so that after this point only status queries already under way can
    // still reach the laser.
    m_dlg->KillTimer(POLL_TIMER_ID);
    const std::string before = configBytes();
    const std::size_t frames = m_laser.frameCount();
    // Three edit contents: both empty, a short time with low power, and a large power. Each pass
    // resets the poll flag to 1 so a handler that cleared it would show.
    for (const auto& [time, power] :
         {std::pair{L"", L""}, std::pair{L"9", L"1"}, std::pair{L"1", L"500"}})
    {
        page().SetDlgItemText(IDC_EDIT_TIME1, time);
        page().SetDlgItemText(IDC_EDIT_POWER1, power);
        m_dlg->m_bPollEnabled = 1;
        click(page(), IDC_BTN_DOWNLOAD);
        EXPECT_EQ(page().GetDlgItemText(IDC_BTN_DOWNLOAD), L"下传波形");
        EXPECT_EQ(m_dlg->m_bPollEnabled, 1);
        EXPECT_EQ(m_dlg->m_byOutputState, 0);
    }
    EXPECT_TRUE(m_boxes.shown().empty());
    EXPECT_EQ(configBytes(), before);
    // A poll sent before the timer stopped may still arrive; nothing else may.
    m_laser.waitForFrameCount(frames + 1, std::chrono::milliseconds(300));
    for (const Frame& frame : framesFrom(frames))
        EXPECT_EQ(frame, commandFrame(CMD_QUERY_STATUS)) << "a frame went out";
    // Destroying the settings window must not write the config either, so the bytes are compared
    // again afterwards.
    m_dlg->m_dlgBoxing.DestroyWindow();
    EXPECT_EQ(configBytes(), before);
}

// The settings never make the ramp page's window; made here all the same, its check box and
// 1078 send no ramp frame and leave the ramp section alone.
TEST_F(ClassicWaveformSettings, RampPageClicksSendAndStoreNothing)
{
    const std::string sections =
        "[UPDOWN]\r\nSTART=50\r\nEND=20\r\nUP=3\r\nDOWN=4\r\nNUM=9\r\nNO=2\r\nCHECK=0\r\n";
    CDlgBoxing& settings = openSettings(sections);
    m_dlg->KillTimer(POLL_TIMER_ID);
    const std::string before = configBytes();
    const std::size_t frames = m_laser.frameCount();

    // Builds the ramp page by hand as a child of the tab control, since the settings never do.
    ASSERT_TRUE(rampPage().Create(CDlgBOXING3::IDD, &settings.m_tabCtrl));
    rampPage().ShowWindow(SW_SHOW);
    rampPage().SetDlgItemText(IDC_EDIT_RAMP_START, L"10");
    // Ticked, then cleared.
    for (int click = 0; click < 2; ++click)
    {
        // Clicks the check box twice, settling after each click, so both the ticked and the
        // cleared state pass through the handler.
        ASSERT_TRUE(platform::testing::click(rampPage().GetDlgItem(IDC_CHECK_RAMP_ENABLE)));
        settle();
    }
    // This notification carries lParam 0 instead of a control handle.
    rampPage().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RAMP_SPARE, BN_CLICKED), 0);
    settle();

    EXPECT_EQ(configBytes(), before);
    EXPECT_TRUE(m_boxes.shown().empty());
    m_laser.waitForFrameCount(frames + 1, std::chrono::milliseconds(300));
    for (const Frame& frame : framesFrom(frames))
        EXPECT_EQ(frame, commandFrame(CMD_QUERY_STATUS)) << "a frame went out";
    rampPage().DestroyWindow();
}

TEST_F(ClassicWaveformSettings, HiddenSaveDrawsTheCurveThenSaves)
{
    openSettings();
    // Fills every point with -1, so a time of 3 and power of 40 in point 1 can only come from the
    // save handler reading the edits.
    std::fill(std::begin(g_WavePoints), std::end(g_WavePoints), WavePoint{-1.0, -1.0});
    page().SetDlgItemText(IDC_EDIT_TIME2, L"3");
    page().SetDlgItemText(IDC_EDIT_POWER2, L"40");
    // The save button is hidden, yet a sent click still reaches its handler.
    EXPECT_FALSE(page().GetDlgItem(IDC_BTN_SAVE)->IsWindowVisible());
    click(page(), IDC_BTN_SAVE);

    EXPECT_EQ(g_WavePoints[1].time_ms, 3.0) << "the curve was drawn from the edits";
    EXPECT_EQ(g_WavePoints[1].power_pct, 40.0);
    // The second row's time and power edits are stored in BOXING0 under TIME2 and GL2.
    EXPECT_EQ(key(L"BOXING0", L"TIME2"), L"3");
    EXPECT_EQ(key(L"BOXING0", L"GL2"), L"40");
}

} // namespace
