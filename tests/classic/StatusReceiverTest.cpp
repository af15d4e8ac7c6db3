/*
 * Feeds status report frames straight into the main window's receive handler and checks what the
 * window shows. That covers the lamps, texts, temperature gauge, poll flag, alarm prompt and the
 * lamps of the laser status dialog. ClassicState captures every value a report can change, so
 * comparing two snapshots proves a read changed nothing. report builds a short frame from named
 * fields. Several tests clear m_bPollEnabled first, because a fully handled report sets it back to
 * 1.
 */
#include "tests/classic/ClassicWindowFixture.h"
#include "tests/support/BitmapCompare.h"
#include "tests/support/ListedAlarms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace classic_testing;

namespace
{

// Every lamp, text and the gauge that a report can change, and the poll flag.
struct ClassicState
{
    // Lamp bitmaps in Lamps order, compared by handle.
    std::vector<HBITMAP> lamps;
    std::vector<CString> texts;
    int gauge;
    int pollEnabled;
    // Defaulted equality compares every field, so a change to any single lamp, text, gauge
    // position or flag makes two states differ.
    bool operator==(const ClassicState&) const = default;
};

constexpr int Lamps[] = {
    IDC_LAMP_INIT,           IDC_LAMP_LASER_STATE,     IDC_LAMP_MAIN_SHUTTER_INHIBIT,
    IDC_LAMP_ENABLE_INHIBIT, IDC_LAMP_OPERATION_FAULT, IDC_LAMP_ALARM,
    IDC_LAMP_COMM,           IDC_LAMP_MAIN_SHUTTER,    IDC_LAMP_SHUTTER1,
    IDC_LAMP_SHUTTER2,       IDC_LAMP_SHUTTER3,        IDC_LAMP_LASER_ENABLE,
    IDC_LAMP_EMISSION};
// Includes the power button, whose caption follows the laser-on bit.
constexpr int Texts[] = {IDC_STATIC_WAVE_NO, IDC_STATIC_LIGHT_MODE, IDC_STATIC_TEMPERATURE,
                         IDC_BTN_POWER};

// Alarm lamps of the laser status dialog, one per listed alarm.
constexpr int LaserStatusLamps[] = {
    IDC_ALARM_CMD_BUFFER_FULL,    IDC_ALARM_POWER_NOT_ON,    IDC_ALARM_INDICATOR_FAULT,
    IDC_ALARM_TEMP_LOW,           IDC_ALARM_TEMP_HIGH,       IDC_ALARM_PULSE_TOO_LONG,
    IDC_ALARM_PULSE_TOO_SHORT,    IDC_ALARM_FIBER_INTERLOCK, IDC_ALARM_PULSE_ENERGY_HIGH,
    IDC_ALARM_SEVERE_ERROR,       IDC_ALARM_HIGH_REFLECTION, IDC_ALARM_DUTY_CYCLE_HIGH,
    IDC_ALARM_POWER_SUPPLY_FAULT, IDC_ALARM_AVG_POWER_HIGH,  IDC_ALARM_GROUND_LEAKAGE};

HBITMAP pictureOf(CWnd& dialog, int id)
{
    // Treats the control as a static picture and returns the bitmap it shows.
    return static_cast<CStatic*>(dialog.GetDlgItem(id))->GetBitmap();
}

// The three system bits that each light their own fault lamp.
constexpr std::uint8_t Faults = SYS_OPERATION_FAULT | SYS_ENABLE_INHIBIT | SYS_MAIN_SHUTTER_INHIBIT;

class ClassicReceiver : public ClassicWindowTest
{
protected:
    CVantrelDlg& open(const std::string& config = "") { return openQuietWindow(config); }

    ClassicState state(CVantrelDlg& dlg)
    {
        // Gauge position and poll flag are read first; lamps and texts follow in their array
        // order.
        ClassicState shown{{}, {}, edition(dlg).m_progressTemp.GetPos(), dlg.m_bPollEnabled};
        for (const int id : Lamps)
            shown.lamps.push_back(lampOf(dlg, id));
        for (const int id : Texts)
            shown.texts.push_back(dlg.GetDlgItemText(id));
        return shown;
    }

    static Frame report(std::uint8_t systemBits, std::uint8_t alarm = 0, std::uint8_t degrees = 25,
                        std::uint8_t wave = 0, std::uint8_t stateBits = 0)
    {
        // Field order of the short report as the simulator builds it: state bits, system bits,
        // temperature, alarm code, a zero byte, then the waveform number. The 25-degree default
        // gives an ordinary temperature when a test does not care.
        return shortStatusReportFrame({stateBits, systemBits, degrees, alarm, 0, wave});
    }
};

TEST_F(ClassicReceiver, FirstReportShowsEveryFaultAlarmAndTheGauge)
{
    // MC=1 under section 3 makes waveform 3 read as the pulse text.
    CVantrelDlg& dlg = open("[BOXING3]\r\nMC=1\r\n");
    // Cleared so that the 1 seen afterwards proves the report was handled in full.
    dlg.m_bPollEnabled = 0;
    feedRead(dlg, report(SYS_INITIALISED | SYS_LASER_ON | Faults, ALARM_TEMP_HIGH, 35, 3,
                         STS_LASER_ENABLE | STS_EMISSION | STS_COMM));

    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATIC_WAVE_NO), L"3");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATIC_LIGHT_MODE), L"脉冲");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATIC_TEMPERATURE), L"激光器温度：35.0℃");
    EXPECT_EQ(edition(dlg).m_progressTemp.GetPos(), 35);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_BTN_POWER), L"关闭");
    for (const int lamp : {IDC_LAMP_OPERATION_FAULT, IDC_LAMP_ENABLE_INHIBIT,
                           IDC_LAMP_MAIN_SHUTTER_INHIBIT, IDC_LAMP_ALARM})
        EXPECT_EQ(lampOf(dlg, lamp), dlg.m_hLampRed) << lamp;
    EXPECT_EQ(lampOf(dlg, IDC_LAMP_INIT), dlg.m_hLampGreen);
    EXPECT_EQ(lampOf(dlg, IDC_LAMP_LASER_ENABLE), dlg.m_hLampGreen);
    // Emission shows yellow, not green.
    EXPECT_EQ(lampOf(dlg, IDC_LAMP_EMISSION), dlg.m_hLampYellow);
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    // The receive length returns to 0 after a complete report, ready for the next frame.
    EXPECT_EQ(g_recvLength, 0);

    // The next report without them turns every one green again at once.
    feedRead(dlg, report(SYS_INITIALISED));
    for (const int lamp : {IDC_LAMP_OPERATION_FAULT, IDC_LAMP_ENABLE_INHIBIT,
                           IDC_LAMP_MAIN_SHUTTER_INHIBIT, IDC_LAMP_ALARM})
        EXPECT_EQ(lampOf(dlg, lamp), dlg.m_hLampGreen) << lamp;
    EXPECT_EQ(dlg.GetDlgItemText(IDC_BTN_POWER), L"打开");
    EXPECT_FALSE(logFolderExists());
}

// Each fault bit alone turns only its own lamp red, and the next report without it green.
TEST_F(ClassicReceiver, EachFaultBitAloneLightsOnlyItsLamp)
{
    CVantrelDlg& dlg = open();
    const struct
    {
        std::uint8_t bit;
        int lamp;
    } faults[] = {{SYS_OPERATION_FAULT, IDC_LAMP_OPERATION_FAULT},
                  {SYS_ENABLE_INHIBIT, IDC_LAMP_ENABLE_INHIBIT},
                  {SYS_MAIN_SHUTTER_INHIBIT, IDC_LAMP_MAIN_SHUTTER_INHIBIT}};
    for (const auto& fault : faults)
    {
        SCOPED_TRACE(fault.lamp);
        feedRead(dlg, report(SYS_INITIALISED | fault.bit));
        for (const auto& other : faults)
            EXPECT_EQ(lampOf(dlg, other.lamp),
                      other.lamp == fault.lamp ? dlg.m_hLampRed : dlg.m_hLampGreen)
                << other.lamp;
        // A clean report between rounds, so each round starts all green.
        feedRead(dlg, report(SYS_INITIALISED));
        EXPECT_EQ(lampOf(dlg, fault.lamp), dlg.m_hLampGreen);
    }
}

TEST_F(ClassicReceiver, ThirteenByteReportAndOtherReadsChangeNothing)
{
    CVantrelDlg& dlg = open();
    // A valid report first gives a known state. Clearing the poll flag then makes any read taken
    // as a report visible, because handling one sets the flag.
    feedRead(dlg, report(SYS_INITIALISED, 0, 20));
    dlg.m_bPollEnabled = 0;
    const ClassicState before = state(dlg);
    const StatusReport everything{0x7F, 0xFF, 90, ALARM_TEMP_HIGH, 7, 5};
    // A long report relabelled with the short type code must still be refused.
    Frame thirteenWithShortType = statusReportFrame(everything);
    thirteenWithShortType[FrameCodeByte] = RSP_STATUS_SHORT;
    Frame truncated = shortStatusReportFrame(everything);
    truncated.pop_back();
    Frame oversized = shortStatusReportFrame(everything);
    oversized.push_back(0);
    Frame wrongHeader = shortStatusReportFrame(everything);
    // Only the first byte is wrong.
    wrongHeader[0] = 0xE1;
    for (const Frame& read :
         {statusReportFrame(everything), thirteenWithShortType, truncated, oversized, wrongHeader})
    {
        feedRead(dlg, read);
        // None of these reads may change any shown value, and none may show a message box.
        EXPECT_EQ(state(dlg), before);
    }
    EXPECT_TRUE(m_boxes.shown().empty());
}

TEST_F(ClassicReceiver, AlarmPromptComesWithEveryAlarmReport)
{
    CVantrelDlg& dlg = open();
    // Frames after this count are the ones the prompts cause.
    const std::size_t sent = m_laser.frameCount();
    feedRead(dlg, report(SYS_ALARM));
    feedRead(dlg, report(SYS_ALARM));
    ASSERT_EQ(m_boxes.shown().size(), 2u);
    for (const auto& box : m_boxes.shown())
    {
        EXPECT_EQ(box.text, L"是否清除报警?");
        EXPECT_EQ(box.caption, L"参数错误");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OKCANCEL));
    }
    // Each default answer to the prompt sends one clear-alarm command, so two reports give two
    // frames.
    ASSERT_TRUE(m_laser.waitForFrameCount(sent + 2, 10s));
    for (const Frame& frame : framesFrom(sent))
        EXPECT_EQ(frame, commandFrame(CMD_CLEAR_ALARM));
    EXPECT_FALSE(logFolderExists());
}

TEST_F(ClassicReceiver, DeclinedAlarmEndsTheReportBeforeTheFaults)
{
    CVantrelDlg& dlg = open();
    dlg.m_bPollEnabled = 0;
    // Cancelling the prompt stops handling the report. The temperature and the init lamp are
    // already set by then, but the fault and alarm lamps, the poll flag and the receive length are
    // left as they were.
    m_boxes.answerNext(IDCANCEL);
    feedRead(dlg, report(SYS_INITIALISED | SYS_ALARM | SYS_OPERATION_FAULT, ALARM_TEMP_HIGH, 40));
    EXPECT_EQ(edition(dlg).m_progressTemp.GetPos(), 40) << "shown before the system bits";
    EXPECT_EQ(lampOf(dlg, IDC_LAMP_INIT), dlg.m_hLampGreen);
    EXPECT_NE(lampOf(dlg, IDC_LAMP_OPERATION_FAULT), dlg.m_hLampRed);
    EXPECT_NE(lampOf(dlg, IDC_LAMP_ALARM), dlg.m_hLampRed);
    EXPECT_EQ(dlg.m_bPollEnabled, 0);
    // The receive length stays at the frame's length instead of returning to 0 as after a fully
    // handled report.
    EXPECT_EQ(g_recvLength, static_cast<int>(ShortStatusReportLength));
}

TEST_F(ClassicReceiver, StartupWindowIsHiddenByEveryInitialisedReport)
{
    CVantrelDlg& dlg = open();
    CDlgZT& startup = *edition(dlg).m_pDlgInit;
    startup.ShowWindow(SW_SHOW);
    // Without the initialised bit, the window stays up and the init lamp turns red.
    feedRead(dlg, report(0));
    EXPECT_TRUE(startup.IsWindowVisible());
    EXPECT_EQ(lampOf(dlg, IDC_LAMP_INIT), dlg.m_hLampRed);
    for (int i = 0; i < 2; ++i)
    {
        feedRead(dlg, report(SYS_INITIALISED));
        EXPECT_FALSE(startup.IsWindowVisible());
        EXPECT_TRUE(::IsWindow(startup.m_hWnd)) << "hidden, not destroyed";
        EXPECT_EQ(lampOf(dlg, IDC_LAMP_INIT), dlg.m_hLampGreen);
        // Showing it again checks that every initialised report hides it, not only the first.
        startup.ShowWindow(SW_SHOW);
    }
}

struct WaveCase
{
    std::uint8_t wave;
    const wchar_t* lightMode;
};

class ReportedWave : public ClassicReceiver, public ::testing::WithParamInterface<WaveCase>
{
};

// Every waveform of the store reads its own light mode; a number beyond it keeps the text.
TEST_P(ReportedWave, ReadsTheLightModeOfItsOwnSection)
{
    CVantrelDlg& dlg = open("[BOXING3]\r\nMC=1\r\n[BOXING12]\r\nMC=0\r\n[BOXING31]\r\nMC=1\r\n");
    // Sentinel text, so a number that leaves the light mode unchanged can be seen.
    dlg.SetDlgItemText(IDC_STATIC_LIGHT_MODE, L"before");
    feedRead(dlg, report(SYS_INITIALISED, 0, 25, GetParam().wave));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATIC_WAVE_NO), std::to_wstring(GetParam().wave));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATIC_LIGHT_MODE), GetParam().lightMode);
}

// Wave 0 has no section in the config yet reads the same text as MC=0 in section 12. Wave 32 and
// 255 keep the sentinel, though their number is still shown.
INSTANTIATE_TEST_SUITE_P(Numbers, ReportedWave,
                         ::testing::Values(WaveCase{3, L"脉冲"}, WaveCase{0, L"连续"},
                                           WaveCase{12, L"连续"}, WaveCase{31, L"脉冲"},
                                           WaveCase{32, L"before"}, WaveCase{255, L"before"}));

TEST_F(ClassicReceiver, OpenLaserStatusDialogLightsTheReportedAlarmsUntilItCloses)
{
    CVantrelDlg& dlg = open();
    std::vector<HBITMAP> mainAlarm;
    EXPECT_TRUE(whileDialogOpen<CLaserStatusDlg>(
        [&] { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_LASER_STATUS, 0), 0); },
        [&](CLaserStatusDlg& status)
        {
            for (const std::uint8_t code :
                 {ALARM_TEMP_HIGH, ALARM_HIGH_REFLECTION, std::uint8_t{0}})
            {
                // The main alarm lamp follows each report and is collected for the check after the
                // dialog closes.
                feedRead(dlg, report(SYS_INITIALISED, code));
                mainAlarm.push_back(lampOf(dlg, IDC_LAMP_ALARM));
            }
            // Codes 1 and 3 stay lit after the report of code 3 and the one without any.
            for (const int lamp : LaserStatusLamps)
            {
                const bool lit = lamp == IDC_ALARM_TEMP_HIGH || lamp == IDC_ALARM_HIGH_REFLECTION;
                EXPECT_TRUE(main_window_testing::sameBitmap(
                    pictureOf(status, lamp), lit ? status.m_hLampRed : status.m_hLampGreen))
                    << lamp;
            }
        }));
    // The main lamp is red for both alarm codes and green again for code 0, unlike the dialog's
    // lamps.
    EXPECT_EQ(mainAlarm, (std::vector<HBITMAP>{dlg.m_hLampRed, dlg.m_hLampRed, dlg.m_hLampGreen}));

    // Closed, the dialog keeps no trace of an alarm; it opens all green.
    feedRead(dlg, report(SYS_INITIALISED, ALARM_TEMP_HIGH));
    EXPECT_EQ(lampOf(dlg, IDC_LAMP_ALARM), dlg.m_hLampRed);
    EXPECT_TRUE(whileDialogOpen<CLaserStatusDlg>(
        [&] { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_LASER_STATUS, 0), 0); },
        [&](CLaserStatusDlg& status)
        {
            for (const int lamp : LaserStatusLamps)
                EXPECT_TRUE(
                    main_window_testing::sameBitmap(pictureOf(status, lamp), status.m_hLampGreen))
                    << lamp;
        }));
}

// With the dialog open, each listed code lights its own lamp there, and the lamps stay lit, so
// after each report the lit lamps are those of the codes reported so far.
TEST_F(ClassicReceiver, EachAlarmCodeLightsItsOwnLampOfTheOpenLaserStatusDialog)
{
    CVantrelDlg& dlg = open();
    EXPECT_TRUE(whileDialogOpen<CLaserStatusDlg>(
        [&] { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_LASER_STATUS, 0), 0); },
        [&](CLaserStatusDlg& status)
        {
            // Lamps of the codes reported so far, sorted like the lit list so that order does not
            // matter.
            std::vector<int> reported;
            for (const testing_support::ListedAlarm& alarm : testing_support::ListedAlarms)
            {
                SCOPED_TRACE(int{alarm.code});
                feedRead(dlg, report(SYS_INITIALISED, alarm.code));
                EXPECT_EQ(lampOf(dlg, IDC_LAMP_ALARM), dlg.m_hLampRed);
                reported.push_back(alarm.lamp);
                std::sort(reported.begin(), reported.end());
                std::vector<int> lit;
                for (const int lamp : LaserStatusLamps)
                    if (main_window_testing::sameBitmap(pictureOf(status, lamp), status.m_hLampRed))
                        lit.push_back(lamp);
                std::sort(lit.begin(), lit.end());
                EXPECT_EQ(lit, reported);
            }
        }));
}

TEST_F(ClassicReceiver, ReportsOverTheLineDriveTheGaugeAndTexts)
{
    // The simulated laser answers the window's own status polls with these values.
    m_laser.setTemperature(45);
    m_laser.setWaveNumber(2);
    m_laser.setSystemBits(SYS_INITIALISED);
    CVantrelDlg& dlg = openWindow();
    // The gauge reaching 45 shows that a polled report was handled.
    ASSERT_TRUE(runUntil([&] { return edition(dlg).m_progressTemp.GetPos() == 45; }));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATIC_TEMPERATURE), L"激光器温度：45.0℃");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATIC_WAVE_NO), L"2");
    EXPECT_EQ(lampOf(dlg, IDC_LAMP_INIT), dlg.m_hLampGreen);
}

} // namespace
