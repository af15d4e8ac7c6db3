#pragma once

// The main window on the offscreen platform, its port on the simulated laser and cfg.ini in a
// temporary folder, with the waveform settings opened beside it as a modeless window, so
// that the test acts on the pages as the operator does.

#include "controller/CVantrelDlg.h"
#include "platform/testing/UiTesting.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/UiApplication.h"
#include "tests/support/LaserLineFixture.h"
#include "tests/support/Watchdog.h"
#include "waveform/CDlgBoxing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace waveform_testing
{

// The light-mode list's items by index.
constexpr int ContinuousItem = 0;
constexpr int PulseItem = 1;

// Over the fixture of either edition's main window against the simulated laser.
template <typename WindowTest> class WaveformTestOf : public WindowTest
{
protected:
    ~WaveformTestOf() override
    {
        if (this->m_dlg && this->m_dlg->m_dlgBoxing.m_hWnd != 0)
            this->m_dlg->m_dlgBoxing.DestroyWindow();
    }

    // The main window with cfg.ini holding these sections too, and the settings opened.
    CDlgBoxing& openSettings(const std::string& sections = "")
    {
        this->openWindow(sections);
        return reopenSettings();
    }

    // Closes the settings if they are open and opens them again, as a new run does.
    CDlgBoxing& reopenSettings()
    {
        CDlgBoxing& settings = this->m_dlg->m_dlgBoxing;
        if (settings.m_hWnd != 0)
            settings.DestroyWindow();
        EXPECT_TRUE(settings.Create(CDlgBoxing::IDD, this->m_dlg.get()));
        settings.ShowWindow(SW_SHOW);
        settle();
        return settings;
    }

    // Lets every queued message run.
    static void settle()
    {
        platform::UiApplication::runUntil([] { return !platform::pumpWaitingMessage(); }, 2000);
    }

    CDlgBOXING2& page() { return this->m_dlg->m_dlgBoxing.m_pageWaveform; }
    CDlgBOXING3& rampPage() { return *this->m_dlg->m_dlgBoxing.m_pageRamp; }

    CString text(int id) { return page().GetDlgItemText(id); }
    bool enabled(int id) { return page().GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    // The operator's choice of an item of a list of the waveform page.
    void choose(int combo, int index)
    {
        ASSERT_TRUE(platform::testing::chooseComboItem(page().GetDlgItem(combo), index));
    }

    // One key of cfg.ini as it stands now ("" when missing).
    static CString key(const wchar_t* section, const wchar_t* name)
    {
        CString value;
        CReadWriteOperate().ReadString(section, name, value);
        return value;
    }

    std::string configBytes() const
    {
        return testing_support::readBytes(this->m_folder / "cfg.ini");
    }

    testing_support::Watchdog m_watchdog{std::chrono::seconds(60)};
};

using WaveformTest = WaveformTestOf<laser_testing::LaserLineTest>;

} // namespace waveform_testing
