/*
 * Drives the main window's status receiver directly with the bytes that one read would have put
 * into the receive buffer, then checks lamps, texts, counters, the log and message boxes. The
 * StatusReceiver fixture keeps the simulated laser silent and stops the poll timer, so each feed
 * is the only thing that reaches the window. Helpers build malformed reads from a full 13-byte
 * status report by truncating it, appending to it or overwriting one byte. Several tests preset
 * the shared global counters to 8, so that a single report becomes the ninth consecutive one,
 * which is when counted conditions start to show.
 */
#include "tests/support/BitmapCompare.h"
#include "tests/support/LaserLineFixture.h"
#include "tests/support/ListedAlarms.h"
#include "tests/support/ModalProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace laser_testing;

namespace
{

// The evaluation driven directly with what one read would have put into the buffer; the
// laser stays silent, so that nothing else reaches the window.
class StatusReceiver : public LaserLineTest
{
protected:
    // Set in the constructor, so the laser is already silent when any test opens its window.
    StatusReceiver() { m_laser.setSilent(true); }

    // Opens the window with optional configuration text, such as a waveform section, then stops
    // the poll timer so that no query goes out while a test feeds reads by hand.
    CVantrelDlg& window(const std::string& moreConfig = "")
    {
        CVantrelDlg& dlg = openWindow(moreConfig);
        dlg.KillTimer(POLL_TIMER_ID);
        return dlg;
    }

    // Hands the bytes to the receiver as if one read had delivered them; afterwards g_recvLength
    // and g_recvBuffer show what the evaluation left behind.
    void feed(const Frame& bytes) { feedRead(*m_dlg, bytes); }
    void feedReport(const StatusReport& report) { feed(statusReportFrame(report)); }
    // Lamps are compared by bitmap handle against the window's own red, green and yellow handles
    // below.
    HBITMAP lamp(int id) const { return lampOf(*m_dlg, id); }
    CString text(int id) const { return m_dlg->GetDlgItemText(id); }
    HBITMAP red() const { return m_dlg->m_hLampRed; }
    HBITMAP green() const { return m_dlg->m_hLampGreen; }
    HBITMAP yellow() const { return m_dlg->m_hLampYellow; }
};

// A report whose evaluation would show: every field differs from the window's first state
// and every counted condition is on.
const StatusReport Busy{0x7F, 0x97, 40, ALARM_TEMP_HIGH, 123, 3};

// A full status report is 13 bytes, as the hex dumps in the tests show; the malformed reads below
// are built from this one.
Frame busyReport()
{
    return statusReportFrame(Busy);
}

// Takes the frame by value and resizes it: a smaller length truncates it, and a larger one would
// pad it with zero bytes.
Frame cut(Frame bytes, std::size_t length)
{
    bytes.resize(length);
    return bytes;
}

// Appends the second frame to a copy of the first; for example, a 13-byte report plus 7 bytes of
// another gives the 20-byte read.
Frame joined(Frame first, const Frame& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The index must lie inside the frame, because operator[] does no bounds check.
Frame withByte(Frame bytes, std::size_t index, std::uint8_t value)
{
    bytes[index] = value;
    return bytes;
}

struct IgnoredRead
{
    const char* name;
    Frame bytes;
};

class IgnoredReads : public StatusReceiver, public ::testing::WithParamInterface<IgnoredRead>
{
};

// A read that is not exactly an acknowledgement or a status report changes nothing and its
// bytes stay in the buffer.
TEST_P(IgnoredReads, ChangeNothing)
{
    CVantrelDlg& dlg = window();
    // Polling is switched off first, so a read wrongly taken for an acknowledgement or a report
    // would show up as pollEnabled turning to 1 in the shown state.
    dlg.m_bPollEnabled = 0;
    const ShownState before = shownState(dlg);
    const Frame& bytes = GetParam().bytes;

    feed(bytes);

    EXPECT_EQ(shownState(dlg), before);
    // An ignored read leaves both the count and the bytes in the buffer exactly as they were fed.
    EXPECT_EQ(g_recvLength, static_cast<int>(bytes.size()));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), g_recvBuffer));
    // None of the five consecutive-report counters may move, not even by one.
    for (const int count :
         {g_alarmCount, g_faultCount, g_enableInhibitCount, g_shutterInhibitCount, g_warnCount})
        EXPECT_EQ(count, 0);
    EXPECT_TRUE(m_boxes.shown().empty());
    EXPECT_EQ(logLines(), std::vector<std::string>{"open"});
}

// Each case misses an accepted form by one thing: the length (4, 12, 14 or 20 bytes), the F0 E1
// header, or the type byte at index 2.
INSTANTIATE_TEST_SUITE_P(
    Reads, IgnoredReads,
    ::testing::Values(
        IgnoredRead{"AcknowledgementOfFourBytes", {0xF0, 0xE1, 0x69, 0x00}},
        IgnoredRead{"AcknowledgementWithoutHeader", {0xE1, 0xF0, 0x5A}},
        IgnoredRead{"HeaderAlone", {0xF0, 0xE1}},
        IgnoredRead{"ReportOf12Bytes", cut(busyReport(), 12)},
        IgnoredRead{"ReportOf14Bytes", joined(busyReport(), {0x00})},
        IgnoredRead{"ReportAndAHalfIn20Bytes", joined(busyReport(), cut(busyReport(), 7))},
        IgnoredRead{"ReportWithoutHeader", withByte(busyReport(), 0, 0x00)},
        IgnoredRead{"ClassicReportOf11Bytes", withByte(cut(busyReport(), 11), 2, 0x07)},
        IgnoredRead{"UnknownTypeOf13Bytes", withByte(busyReport(), 2, 0x0A)}),
    [](const auto& info) { return std::string(info.param.name); });

class Acknowledgements : public StatusReceiver, public ::testing::WithParamInterface<std::uint8_t>
{
};

TEST_P(Acknowledgements, EnablePollingAndEmptyTheBuffer)
{
    CVantrelDlg& dlg = window();
    dlg.m_bPollEnabled = 0;
    const ShownState before = shownState(dlg);

    // Both acknowledgement types, with exactly three bytes, turn polling on and zero the whole
    // buffer rather than only its count; nothing else in the shown state changes.
    feed({0xF0, 0xE1, GetParam()});

    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(g_recvLength, 0);
    EXPECT_TRUE(std::all_of(std::begin(g_recvBuffer), std::end(g_recvBuffer),
                            [](BYTE b) { return b == 0; }));
    ShownState expected = before;
    expected.pollEnabled = 1;
    EXPECT_EQ(shownState(dlg), expected);
}

INSTANTIATE_TEST_SUITE_P(Types, Acknowledgements, ::testing::Values(RSP_ACK_69, RSP_ACK_5A));

TEST_F(StatusReceiver, ReportShowsItsFieldsEnablesPollingAndEmptiesTheBuffer)
{
    // MC=1 in waveform 5's section makes the light mode read as pulse for the wave number 5
    // carried by the report.
    CVantrelDlg& dlg = window("[BOXING5]\r\nMC=1\r\n");
    dlg.m_bPollEnabled = 0;

    // The temperature byte 0x19 is 25 and is shown with one decimal as 25.0; the weld count 10000
    // is shown as it is.
    feedReport({0x00, SYS_INITIALISED | SYS_LASER_ON, 0x19, 0, 10000, 5});

    EXPECT_EQ(text(IDC_STATIC_WAVE_NO), L"5");
    EXPECT_EQ(text(IDC_STATIC_LIGHT_MODE), L"脉冲");
    EXPECT_EQ(text(IDC_STATIC_TEMPERATURE), L"激光器温度：25.0℃");
    EXPECT_EQ(text(IDC_STATIC_WELD_COUNT), L"10000");
    EXPECT_EQ(text(IDC_STATIC_ALARM_TEXT), L"");
    EXPECT_EQ(text(IDC_BTN_POWER), L"关闭");
    EXPECT_EQ(lamp(IDC_LAMP_INIT), green());
    EXPECT_EQ(lamp(IDC_LAMP_LASER_STATE), green());
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(g_recvLength, 0);
    EXPECT_EQ(g_recvBuffer[0], 0);
    EXPECT_EQ(logLines(), std::vector<std::string>{"open"});
}

TEST_F(StatusReceiver, SystemLampsAndPowerCaptionFollowEveryReport)
{
    window();
    // The rows are fed in turn, so each lamp and the caption must switch back as well as be set.
    const struct
    {
        std::uint8_t systemBits;
        bool initialised;
        bool laserOn;
        const wchar_t* powerCaption;
    } reports[] = {
        {0x00, false, false, L"打开"},
        {SYS_INITIALISED, true, false, L"打开"},
        {SYS_LASER_ON, false, true, L"关闭"},
        {0x2F, false, false, L"打开"}, // bits that drive neither lamp
    };
    for (const auto& report : reports)
    {
        SCOPED_TRACE(report.systemBits);
        feedReport({0, report.systemBits, 25, 0, 0, 0});
        EXPECT_EQ(lamp(IDC_LAMP_INIT), report.initialised ? green() : red());
        EXPECT_EQ(lamp(IDC_LAMP_LASER_STATE), report.laserOn ? green() : red());
        EXPECT_EQ(text(IDC_BTN_POWER), report.powerCaption);
    }
}

struct StateLampCase
{
    std::uint8_t bit;
    int lamp;
    bool greenWhenSet; // else yellow when set and green when clear
};

// Each state bit drives its own lamp; the laser-enable lamp is green when set and red when
// clear, the others yellow when set and green when clear.
TEST_F(StatusReceiver, EachStateBitDrivesItsOwnLamp)
{
    window();
    const StateLampCase lamps[] = {
        {STS_LASER_ENABLE, IDC_LAMP_LASER_ENABLE, true},
        {STS_EMISSION, IDC_LAMP_EMISSION, false},
        {STS_SHUTTER3, IDC_LAMP_SHUTTER3, false},
        {STS_SHUTTER2, IDC_LAMP_SHUTTER2, false},
        {STS_SHUTTER1, IDC_LAMP_SHUTTER1, false},
        {STS_MAIN_SHUTTER, IDC_LAMP_MAIN_SHUTTER, false},
        {STS_COMM, IDC_LAMP_COMM, false},
    };
    // 0x80 is a state bit with no lamp of its own, so every lamp must look as it does for 0x00;
    // 0xFF sets every bit at once.
    for (const std::uint8_t bits :
         {std::uint8_t{0x00}, std::uint8_t{0x80}, STS_LASER_ENABLE, STS_EMISSION, STS_SHUTTER3,
          STS_SHUTTER2, STS_SHUTTER1, STS_MAIN_SHUTTER, STS_COMM, std::uint8_t{0xFF}})
    {
        SCOPED_TRACE(static_cast<int>(bits));
        feedReport({bits, SYS_INITIALISED, 25, 0, 0, 0});
        for (const StateLampCase& l : lamps)
        {
            // For example, with bits 0x00 the laser-enable lamp must be red and every other lamp
            // green.
            const bool set = (bits & l.bit) != 0;
            const HBITMAP expected =
                l.greenWhenSet ? (set ? green() : red()) : (set ? yellow() : green());
            EXPECT_EQ(lamp(l.lamp), expected) << l.lamp;
        }
    }
}

TEST_F(StatusReceiver, TemperatureAndWeldCountAreShownAsTheirFormatsGive)
{
    window();
    // The weld count is printed as a signed 32-bit number, so 0xFFFFFFFF shows as -1 and
    // 0x80000000 as -2147483648, while 0x01020304 shows as 16909060; the temperature byte always
    // gets one decimal, up to 255.0.
    const struct
    {
        std::uint8_t temperature;
        std::uint32_t weldCount;
        const wchar_t* temperatureText;
        const wchar_t* weldCountText;
    } reports[] = {
        {25, 1, L"激光器温度：25.0℃", L"1"},
        {0, 0, L"激光器温度：0.0℃", L"0"},
        {255, 0x01020304, L"激光器温度：255.0℃", L"16909060"},
        {7, 0xFFFFFFFF, L"激光器温度：7.0℃", L"-1"},
        {7, 0x80000000, L"激光器温度：7.0℃", L"-2147483648"},
    };
    for (const auto& report : reports)
    {
        feedReport({0, SYS_INITIALISED, report.temperature, 0, report.weldCount, 0});
        EXPECT_EQ(text(IDC_STATIC_TEMPERATURE), report.temperatureText);
        EXPECT_EQ(text(IDC_STATIC_WELD_COUNT), report.weldCountText);
    }
}

struct LightModeCase
{
    const char* name;
    std::uint8_t wave;
    const char* config;
    const wchar_t* waveText;
    const wchar_t* lightMode;
};

class LightMode : public StatusReceiver, public ::testing::WithParamInterface<LightModeCase>
{
};

// MC of the reported waveform's section: not 0 is pulse, 0 or missing continuous; a number
// beyond the 32 waveforms keeps what the text showed.
TEST_P(LightMode, FollowsTheReportedWaveformsSection)
{
    window(GetParam().config);
    // A wave number beyond the store leaves the light-mode text alone, so the text is preset to a
    // marker that the assertion can find again.
    m_dlg->SetDlgItemText(IDC_STATIC_LIGHT_MODE, L"before");

    feedReport({0, SYS_INITIALISED, 25, 0, 0, GetParam().wave});

    EXPECT_EQ(text(IDC_STATIC_WAVE_NO), GetParam().waveText);
    EXPECT_EQ(text(IDC_STATIC_LIGHT_MODE), GetParam().lightMode);
}

INSTANTIATE_TEST_SUITE_P(
    Waves, LightMode,
    ::testing::Values(
        LightModeCase{"PulseInItsSection", 5, "[BOXING5]\r\nMC=1\r\n", L"5", L"脉冲"},
        LightModeCase{"ContinuousInItsSection", 5, "[BOXING5]\r\nMC=0\r\n", L"5", L"连续"},
        LightModeCase{"AnyNonzeroIsPulse", 31, "[BOXING31]\r\nMC=2\r\n", L"31", L"脉冲"},
        LightModeCase{"SectionMissing", 5, "[BOXING4]\r\nMC=1\r\n", L"5", L"连续"},
        LightModeCase{"KeyMissing", 0, "[BOXING0]\r\nNUM=1\r\n", L"0", L"连续"},
        LightModeCase{"BeyondTheStore", 32, "[BOXING32]\r\nMC=1\r\n", L"32", L"before"},
        LightModeCase{"HighestByte", 255, "", L"255", L"before"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusReceiver, HexDumpWritesEveryByteInLowerCaseWithoutLeadingZeros)
{
    window();
    // The preset count makes this one report reach the point where it is logged. The dump writes
    // each byte as lowercase hex without leading zeros, followed by a space, so 0xF0 becomes f0
    // and 0x09 becomes 9.
    g_enableInhibitCount = 8;

    feed({0xF0, 0xE1, 0x09, 0x00, 0x02, 0x19, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00});

    EXPECT_EQ(logLines(), (std::vector<std::string>{"open", "f0 e1 9 0 2 19 0 1 0 0 0 5 0 "}));
}

struct CountedFault
{
    const char* name;
    std::uint8_t bit;
    int lamp;
    int* count;
    const char* hexDump;
};

class CountedFaults : public StatusReceiver, public ::testing::WithParamInterface<CountedFault>
{
};

// A fault shows from the 9th consecutive report on, logged with every report from then on;
// one report without it turns the lamp green and starts the count again.
TEST_P(CountedFaults, ShowFromTheNinthConsecutiveReport)
{
    window();
    const CountedFault& fault = GetParam();
    // The OR promotes the operands to int, hence the cast back to the report's byte field.
    const StatusReport with{0, static_cast<std::uint8_t>(SYS_INITIALISED | fault.bit), 25, 0, 0, 0};
    const StatusReport without{0, SYS_INITIALISED, 25, 0, 0, 0};
    std::vector<std::string> expectedLog{"open"};
    const HBITMAP initial = lamp(fault.lamp);

    // Reports 1 to 8 only count: the lamp keeps its first bitmap and nothing is logged.
    for (int report = 1; report <= 8; ++report)
        feedReport(with);
    EXPECT_EQ(lamp(fault.lamp), initial);
    EXPECT_EQ(logLines(), expectedLog);

    // The counter equals the number of consecutive reports, so it reads 9 and then 10, and each of
    // those reports adds its hex dump to the log.
    for (int report = 9; report <= 10; ++report)
    {
        feedReport(with);
        expectedLog.push_back(fault.hexDump);
        EXPECT_EQ(lamp(fault.lamp), red());
        EXPECT_EQ(*fault.count, report);
    }
    EXPECT_EQ(logLines(), expectedLog);

    // A single report without the bit turns the lamp green and resets the counter to 0.
    feedReport(without);
    EXPECT_EQ(lamp(fault.lamp), green());
    EXPECT_EQ(*fault.count, 0);

    // Set in reports 1 to 8, clear in 9, set again from 10: red only at report 18.
    for (int report = 1; report <= 8; ++report)
        feedReport(with);
    feedReport(without);
    for (int report = 10; report <= 17; ++report)
        feedReport(with);
    // After the reset, eight more reports bring the count to 8 and the lamp stays green; the next
    // report makes 9 and turns it red.
    EXPECT_EQ(lamp(fault.lamp), green());
    feedReport(with);
    EXPECT_EQ(lamp(fault.lamp), red());
    expectedLog.push_back(fault.hexDump);
    EXPECT_EQ(logLines(), expectedLog);
    // Counted faults only light lamps and write to the log; none of them opens a message box.
    EXPECT_TRUE(m_boxes.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CountedFaults,
    ::testing::Values(CountedFault{"OperationFault", SYS_OPERATION_FAULT, IDC_LAMP_OPERATION_FAULT,
                                   &g_faultCount, "f0 e1 9 0 84 19 0 0 0 0 0 0 0 "},
                      CountedFault{"EnableInhibit", SYS_ENABLE_INHIBIT, IDC_LAMP_ENABLE_INHIBIT,
                                   &g_enableInhibitCount, "f0 e1 9 0 82 19 0 0 0 0 0 0 0 "},
                      CountedFault{"MainShutterInhibit", SYS_MAIN_SHUTTER_INHIBIT,
                                   IDC_LAMP_MAIN_SHUTTER_INHIBIT, &g_shutterInhibitCount,
                                   "f0 e1 9 0 81 19 0 0 0 0 0 0 0 "}),
    [](const auto& info) { return std::string(info.param.name); });

// The 15 listed codes count together, whichever one a report carries.
TEST_F(StatusReceiver, ListedAlarmCodesCountTogetherAndShowFromTheNinthReport)
{
    window();
    const HBITMAP initial = lamp(IDC_LAMP_ALARM);
    // Five reports with one code and three with another add up to 8, so the shared count reaches 9
    // with the next report, whichever listed code it carries.
    for (int report = 1; report <= 5; ++report)
        feedReport({0, SYS_INITIALISED, 25, ALARM_TEMP_HIGH, 0, 0});
    for (int report = 6; report <= 8; ++report)
        feedReport({0, SYS_INITIALISED, 25, ALARM_HIGH_REFLECTION, 0, 0});
    EXPECT_EQ(lamp(IDC_LAMP_ALARM), initial);
    EXPECT_EQ(text(IDC_STATIC_ALARM_TEXT), L"");
    EXPECT_EQ(logLines(), std::vector<std::string>{"open"});

    // The text shown is that of the ninth report's code; the log gets this text first and the hex
    // dump after it.
    feedReport({0, SYS_INITIALISED, 25, ALARM_HIGH_REFLECTION, 0, 0});

    EXPECT_EQ(lamp(IDC_LAMP_ALARM), red());
    EXPECT_EQ(text(IDC_STATIC_ALARM_TEXT), L"检测到高反材料");
    EXPECT_EQ(logLines(), (std::vector<std::string>{"open", "检测到高反材料",
                                                    "f0 e1 9 0 80 19 3 0 0 0 0 0 0 "}));
    EXPECT_TRUE(m_boxes.shown().empty());
}

struct AlarmText
{
    std::uint8_t code;
    const wchar_t* text;
};

// The receiver's own texts, which differ from the laser-status dialog's for 28 and 32.
TEST_F(StatusReceiver, ShownAlarmTextIsTheCodesAndIsClearedByTheNextReport)
{
    window();
    const AlarmText alarms[] = {{ALARM_TEMP_HIGH, L"激光器温度过高"},
                                {ALARM_INDICATOR_FAULT, L"指示灯异常"},
                                {ALARM_CMD_BUFFER_FULL, L"命令缓冲区满"},
                                {ALARM_AVG_POWER_HIGH, L"平均功率过高"}};
    for (const AlarmText& alarm : alarms)
    {
        // With the count preset to 8, each single report is the ninth, so its text shows at once.
        g_warnCount = 8;
        feedReport({0, SYS_INITIALISED, 25, alarm.code, 0, 0});
        EXPECT_EQ(text(IDC_STATIC_ALARM_TEXT), alarm.text);
    }
    // A report with code 0 clears the text even when the count starts at 8.
    g_warnCount = 8;
    feedReport({0, SYS_INITIALISED, 25, 0, 0, 0});
    EXPECT_EQ(text(IDC_STATIC_ALARM_TEXT), L"");
}

// Every listed code shows its own text from the 9th report on, with the laser-status dialog
// open meanwhile: this edition lights none of that dialog's lamps.
TEST_F(StatusReceiver, EachListedCodeShowsItsOwnTextAndLeavesTheLaserStatusLampsGreen)
{
    window();
    CLaserStatusDlg& status = m_dlg->m_dlgLaserStatus;
    std::vector<int> litInStatus;
    // The probe's callback runs while the laser-status dialog is modal. It returns false until
    // that dialog is visible; then it feeds nine reports for each listed code, records which of
    // that dialog's alarm lamps are not green, and ends the dialog.
    main_window_testing::ModalProbe probe(
        [&]
        {
            if (status.m_hWnd == 0 || !status.IsWindowVisible())
                return false;
            for (const testing_support::ListedAlarm& alarm : testing_support::ListedAlarms)
            {
                SCOPED_TRACE(int{alarm.code});
                for (int report = 1; report <= 9; ++report)
                    feedReport({0, SYS_INITIALISED, 25, alarm.code, 0, 0});
                EXPECT_EQ(text(IDC_STATIC_ALARM_TEXT), alarm.text);
                EXPECT_EQ(lamp(IDC_LAMP_ALARM), red());
                feedReport({0, SYS_INITIALISED, 25, 0, 0, 0});
                // One report without an alarm code turns the main alarm lamp green again before
                // the next code starts counting.
                EXPECT_EQ(lamp(IDC_LAMP_ALARM), green());
            }
            for (const testing_support::ListedAlarm& alarm : testing_support::ListedAlarms)
            {
                const auto* picture = static_cast<CStatic*>(status.GetDlgItem(alarm.lamp));
                // Here bitmaps are compared by content through sameBitmap, not by handle as the
                // main window's lamps are.
                if (!main_window_testing::sameBitmap(picture->GetBitmap(), status.m_hLampGreen))
                    litInStatus.push_back(alarm.lamp);
            }
            status.EndDialog(IDCANCEL);
            return true;
        });
    status.DoModal();
    probe.disarm();
    // done() is false if the dialog never became visible, which would leave litInStatus empty and
    // make the last check prove nothing.
    EXPECT_TRUE(probe.done()) << "the dialog did not open";
    EXPECT_EQ(litInStatus, std::vector<int>{});
}

class UnlistedAlarmCodes : public StatusReceiver, public ::testing::WithParamInterface<std::uint8_t>
{
};

TEST_P(UnlistedAlarmCodes, TurnTheLampGreenAndResetTheCount)
{
    window();
    // With the count preset to 8, one report carrying a listed code lights the lamp, so the
    // unlisted code that follows has something to undo.
    g_warnCount = 8;
    feedReport({0, SYS_INITIALISED, 25, ALARM_TEMP_HIGH, 0, 0});
    ASSERT_EQ(lamp(IDC_LAMP_ALARM), red());

    feedReport({0, SYS_INITIALISED, 25, GetParam(), 0, 0});

    EXPECT_EQ(lamp(IDC_LAMP_ALARM), green());
    EXPECT_EQ(text(IDC_STATIC_ALARM_TEXT), L"");
    EXPECT_EQ(g_warnCount, 0);
}

// 0 means no alarm; 2, 33 and 255 are codes outside the fifteen listed ones.
INSTANTIATE_TEST_SUITE_P(Codes, UnlistedAlarmCodes, ::testing::Values(0, 2, 33, 255));

// SYS_ALARM asks from the 9th consecutive report on; OK clears the alarm, logs the report and
// lets its evaluation go on.
TEST_F(StatusReceiver, AlarmPromptAppearsOnNinthConsecutiveReportAndOkClearsTheAlarm)
{
    CVantrelDlg& dlg = window();
    const StatusReport alarmed{0, SYS_INITIALISED | SYS_ALARM, 25, 0, 7, 0};
    std::vector<std::vector<std::string>> logWhileOpen;
    // Each prompt records the log lines as they stand while the box is open, which shows that the
    // alarm text is logged before the box and the dump only after it.
    m_boxes.whileOpen([&](const platform::MessageBoxRecord&)
                      { logWhileOpen.push_back(logLines()); });

    // Eight alarmed reports only count: no prompt appears and nothing is logged yet.
    for (int report = 1; report <= 8; ++report)
        feedReport(alarmed);
    EXPECT_TRUE(m_boxes.shown().empty());
    EXPECT_EQ(logLines(), std::vector<std::string>{"open"});

    // Polling is turned off so that the evaluation that goes on after OK can be seen to turn it on
    // again.
    dlg.m_bPollEnabled = 0;
    feedReport(alarmed);

    ASSERT_EQ(m_boxes.shown().size(), 1u);
    const platform::MessageBoxRecord& box = m_boxes.shown()[0];
    EXPECT_EQ(box.text, L"是否清除报警?");
    EXPECT_EQ(box.caption, L"参数错误");
    EXPECT_EQ(box.type, MB_OKCANCEL);
    EXPECT_EQ(box.owner, dlg.m_hWnd);
    EXPECT_EQ(logWhileOpen[0], (std::vector<std::string>{"open", "激光器报警"}));
    const std::string dump = "f0 e1 9 0 90 19 0 7 0 0 0 0 0 ";
    EXPECT_EQ(logLines(), (std::vector<std::string>{"open", "激光器报警", dump}));
    // After OK the window sends the clear-alarm command to the laser; ArrivalMs bounds the wait
    // for it.
    EXPECT_TRUE(m_laser.waitForFrame(CMD_CLEAR_ALARM, std::chrono::milliseconds(ArrivalMs)));
    EXPECT_EQ(text(IDC_STATIC_WELD_COUNT), L"7");
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(g_recvLength, 0);

    // The counter keeps rising after the prompt, so the tenth consecutive report asks again.
    feedReport(alarmed);
    EXPECT_EQ(m_boxes.shown().size(), 2u);
    EXPECT_EQ(g_alarmCount, 10);
}

// Cancel ends the report's evaluation at the prompt: the later fields are not evaluated, the
// buffer is kept and the poll flag keeps its value; the prompt returns with the next report.
// System bits 7 and 6 come before the prompt, so their lamps and the power button's caption
// follow every report, cancelled or not.
TEST_F(StatusReceiver, AlarmPromptCancelledEndsTheReportThere)
{
    CVantrelDlg& dlg = window();
    // All three counters start at 8, so this one report is the ninth for the alarm, the operation
    // fault and the alarm code alike. Only the alarm counter moves, which shows that evaluation
    // stopped before the other two.
    g_alarmCount = 8;
    g_faultCount = 8;
    g_warnCount = 8;
    dlg.m_bPollEnabled = 0;
    // Two cancels are queued, one for this report and one for the next.
    m_boxes.answerNext(IDCANCEL);
    m_boxes.answerNext(IDCANCEL);
    const StatusReport alarmed{STS_COMM, SYS_ALARM | SYS_OPERATION_FAULT, 30, ALARM_TEMP_HIGH, 5,
                               0};
    const ShownState before = shownState(dlg);

    feedReport(alarmed);

    EXPECT_EQ(m_boxes.shown().size(), 1u);
    // The temperature and the comm lamp have changed, so those fields are evaluated before the
    // prompt.
    EXPECT_EQ(text(IDC_STATIC_TEMPERATURE), L"激光器温度：30.0℃");
    EXPECT_EQ(lamp(IDC_LAMP_COMM), yellow());
    EXPECT_EQ(lamp(IDC_LAMP_INIT), red());
    EXPECT_EQ(lamp(IDC_LAMP_LASER_STATE), red());
    EXPECT_EQ(text(IDC_BTN_POWER), L"打开");
    const ShownState after = shownState(dlg);
    for (const int untouched : {4, 5}) // the operation-fault and alarm lamps
        EXPECT_EQ(after.lamps[untouched], before.lamps[untouched]) << LampIds[untouched];
    EXPECT_EQ(text(IDC_STATIC_WELD_COUNT), L"");
    EXPECT_EQ(text(IDC_STATIC_ALARM_TEXT), L"");
    EXPECT_EQ(g_faultCount, 8);
    EXPECT_EQ(g_warnCount, 8);
    EXPECT_EQ(g_alarmCount, 9);
    EXPECT_EQ(dlg.m_bPollEnabled, 0);
    // The 13 report bytes stay in the buffer and polling stays off, unlike after OK.
    EXPECT_EQ(g_recvLength, 13);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"open", "激光器报警"}));

    StatusReport initialisedAndOn = alarmed;
    // This report adds the initialised and laser-on bits; their lamps and the power caption change
    // even though this report is cancelled too.
    initialisedAndOn.systemBits |= SYS_INITIALISED | SYS_LASER_ON;
    feedReport(initialisedAndOn);
    EXPECT_EQ(m_boxes.shown().size(), 2u);
    EXPECT_EQ(lamp(IDC_LAMP_INIT), green());
    EXPECT_EQ(lamp(IDC_LAMP_LASER_STATE), green());
    EXPECT_EQ(text(IDC_BTN_POWER), L"关闭");
    // The weld count stays empty because evaluation again ends at the prompt, and no clear-alarm
    // command goes out within 300 ms.
    EXPECT_EQ(text(IDC_STATIC_WELD_COUNT), L"");
    EXPECT_FALSE(m_laser.waitForFrame(CMD_CLEAR_ALARM, std::chrono::milliseconds(300)));
}

} // namespace
