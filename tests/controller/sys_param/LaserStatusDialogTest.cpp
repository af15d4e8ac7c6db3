#include "controller/CLaserStatusDlg.h"
#include "controller/CVantrelDlg.h"
#include "platform/ui/UiApplication.h"
#include "tests/support/BitmapCompare.h"
#include "tests/support/ListedAlarms.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalProbe.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

using main_window_testing::sameBitmap;

namespace
{

const int AlarmLamps[] = {
    IDC_ALARM_CMD_BUFFER_FULL, IDC_ALARM_POWER_NOT_ON,       IDC_ALARM_INDICATOR_FAULT,
    IDC_ALARM_TEMP_LOW,        IDC_ALARM_TEMP_HIGH,          IDC_ALARM_PULSE_TOO_LONG,
    IDC_ALARM_PULSE_TOO_SHORT, IDC_ALARM_SEVERE_ERROR,       IDC_ALARM_HIGH_REFLECTION,
    IDC_ALARM_GROUND_LEAKAGE,  IDC_ALARM_PULSE_ENERGY_HIGH,  IDC_ALARM_FIBER_INTERLOCK,
    IDC_ALARM_DUTY_CYCLE_HIGH, IDC_ALARM_POWER_SUPPLY_FAULT, IDC_ALARM_AVG_POWER_HIGH,
};

class LaserStatusDialog : public main_window_testing::MainWindowTest
{
protected:
    LaserStatusDialog() : m_green(LoadBitmap(IDB_LAMP_GREEN)), m_red(LoadBitmap(IDB_LAMP_RED)) {}
    ~LaserStatusDialog() override
    {
        DeleteObject(m_green);
        DeleteObject(m_red);
    }

    // Runs the main window's laser-status dialog modally, with whileOpen inside its loop once
    // it is shown; the dialog is ended afterwards.
    void runDialog(const std::function<void(CLaserStatusDlg&)>& whileOpen)
    {
        CLaserStatusDlg& dlg = m_dlg->m_dlgLaserStatus;
        main_window_testing::ModalProbe probe(
            [&]
            {
                if (dlg.m_hWnd == 0 || !dlg.IsWindowVisible())
                    return false;
                whileOpen(dlg);
                dlg.EndDialog(IDCANCEL);
                return true;
            });
        dlg.DoModal();
        probe.disarm();
        EXPECT_TRUE(probe.done()) << "the dialog did not open";
    }

    // The lamps that do not show this bitmap.
    static std::vector<int> lampsNotShowing(const CLaserStatusDlg& dlg, HBITMAP bitmap)
    {
        std::vector<int> others;
        for (const int id : AlarmLamps)
        {
            auto* lamp = static_cast<CStatic*>(dlg.GetDlgItem(id));
            if (lamp == nullptr || !sameBitmap(lamp->GetBitmap(), bitmap))
                others.push_back(id);
        }
        return others;
    }

    testing_support::Watchdog m_watchdog{std::chrono::seconds(60)};
    HBITMAP m_green;
    HBITMAP m_red;
};

// Each opening builds the lamps afresh, so they are all green again whatever they showed
// when the dialog was last closed.
TEST_F(LaserStatusDialog, ShowsAllFifteenLampsGreenAtEveryOpening)
{
    createWindow();
    std::vector<int> notGreenAtFirst;
    std::vector<int> notRedAfterTick;
    runDialog(
        [&](CLaserStatusDlg& dlg)
        {
            notGreenAtFirst = lampsNotShowing(dlg, m_green);
            dlg.SendMessage(WM_TIMER, 1, 0);
            notRedAfterTick = lampsNotShowing(dlg, m_red);
        });
    std::vector<int> notGreenAtSecond{-1};
    CString caption;
    runDialog(
        [&](CLaserStatusDlg& dlg)
        {
            notGreenAtSecond = lampsNotShowing(dlg, m_green);
            dlg.GetWindowText(caption);
        });

    EXPECT_TRUE(notGreenAtFirst.empty()) << notGreenAtFirst.size();
    EXPECT_TRUE(notRedAfterTick.empty()) << notRedAfterTick.size();
    EXPECT_TRUE(notGreenAtSecond.empty()) << notGreenAtSecond.size();
    EXPECT_EQ(caption, L"激光器状态");
}

// Each listed code lights its own lamp and leaves the others as they are, so the lit lamps
// add up; any other code lights none.
TEST_F(LaserStatusDialog, EachAlarmCodeLightsItsOwnLamp)
{
    createWindow();
    runDialog(
        [&](CLaserStatusDlg& dlg)
        {
            for (const int unlisted : {0, 2, 33, 255})
                dlg.UpdateAlarmLamp(unlisted);
            EXPECT_TRUE(lampsNotShowing(dlg, m_green).empty());
            std::vector<int> lit;
            for (const testing_support::ListedAlarm& alarm : testing_support::ListedAlarms)
            {
                dlg.UpdateAlarmLamp(alarm.code);
                lit.push_back(alarm.lamp);
                std::vector<int> notGreen = lampsNotShowing(dlg, m_green);
                std::sort(notGreen.begin(), notGreen.end());
                std::vector<int> expected = lit;
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(notGreen, expected) << int{alarm.code};
            }
            EXPECT_TRUE(lampsNotShowing(dlg, m_red).empty());
        });
}

// A timer tick turns every lamp red, the next one green again; nothing starts a timer, so
// an open dialog keeps its lamps green.
TEST_F(LaserStatusDialog, BlinksOnlyOnTimerTicksAndStartsNoTimer)
{
    createWindow();
    std::vector<int> notGreenAfterWaiting{-1};
    std::vector<int> notGreenAfterTwoTicks{-1};
    BYTE blinkAfterWaiting = 0xFF;
    runDialog(
        [&](CLaserStatusDlg& dlg)
        {
            const BYTE before = dlg.m_bBlink;
            platform::UiApplication::runFor(1300);
            blinkAfterWaiting = static_cast<BYTE>(dlg.m_bBlink ^ before);
            notGreenAfterWaiting = lampsNotShowing(dlg, m_green);
            dlg.SendMessage(WM_TIMER, 7, 0);
            dlg.SendMessage(WM_TIMER, 7, 0);
            notGreenAfterTwoTicks = lampsNotShowing(dlg, m_green);
        });

    EXPECT_EQ(blinkAfterWaiting, 0);
    EXPECT_TRUE(notGreenAfterWaiting.empty());
    EXPECT_TRUE(notGreenAfterTwoTicks.empty());
}

// The dialog's own lamp bitmaps are loaded at each opening and released when it closes.
TEST_F(LaserStatusDialog, LoadsItsLampBitmapsAtOpeningAndReleasesThemOnClosing)
{
    CVantrelDlg& main = createWindow();
    EXPECT_EQ(main.m_dlgLaserStatus.m_hLampRed, nullptr);
    bool loaded = false;
    for (int opening = 0; opening < 2; ++opening)
    {
        runDialog(
            [&](CLaserStatusDlg& dlg) {
                loaded = sameBitmap(dlg.m_hLampRed, m_red) && sameBitmap(dlg.m_hLampGreen, m_green);
            });
        EXPECT_TRUE(loaded) << opening;
        EXPECT_EQ(main.m_dlgLaserStatus.m_hLampRed, nullptr);
        EXPECT_EQ(main.m_dlgLaserStatus.m_hLampGreen, nullptr);
    }
}

} // namespace
