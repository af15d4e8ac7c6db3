#include "tests/support/ReadOnlyFile.h"
#include "tests/waveform/WaveformFixture.h"
#include "waveform/CDlgBOXING2.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace laser_testing;

namespace
{

using SteadyClock = std::chrono::steady_clock;
using Point = std::pair<const wchar_t*, const wchar_t*>;

using waveform_testing::ContinuousItem;
using waveform_testing::PulseItem;

// The status poll's period in Vantrel.
constexpr UINT PollPeriodMs = 600;

// A frame arrives after it was sent, so its stamp lies at least as far from the click's start
// as the pauses before it add up to. Between two frames the stamps may also come closer by
// the delay of the earlier one, and later by a loaded machine's delays; a gap twice its pause
// still shows a pause too many (the benchmark tells the real figures).
constexpr double EarlyToleranceMs = 5;

// The pulse waveform of the worked example: a flat top of 100 % from 1 to 9 ms.
const std::vector<Point> FlatTop{{L"0", L"0"}, {L"1", L"100"}, {L"9", L"100"}, {L"10", L"0"}};

const std::vector<Frame> FlatTopFrames{
    {0xE1, 0xF0, 0x01, 0x01, 0xFE},
    {0xE1, 0xF0, 0x05, 0x00, 0x0A, 0x03, 0xE8, 0x00, 0x0A},
    {0xE1, 0xF0, 0x04, 0x05, 0x00, 0x00, 0x00, 0xFA},
    {0xE1, 0xF0, 0x04, 0x05, 0x01, 0x0A, 0x64, 0x8B},
    {0xE1, 0xF0, 0x04, 0x05, 0x02, 0x5A, 0x64, 0x3A},
    {0xE1, 0xF0, 0x04, 0x05, 0x03, 0x64, 0x00, 0x93},
    {0xE1, 0xF0, 0x04, 0x05, 0x04, 0x55, 0xAA, 0xF7},
};

double msBetween(SteadyClock::time_point from, SteadyClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The main window on the simulated laser without its poll, and the waveform settings beside
// it.
class WaveformDownload : public waveform_testing::WaveformTest
{
protected:
    WaveformDownload() { m_laser.setSilent(true); }

    // The settings opened on waveform 5 with "NUM=<num>" in [SYSTEM] (no key for an empty
    // num), the main shutter open as far as the output byte tells.
    CVantrelDlg& openPage(const std::string& num = "100")
    {
        CVantrelDlg& dlg = openWindow(num.empty() ? "" : "NUM=" + num + "\r\n");
        dlg.KillTimer(POLL_TIMER_ID);
        dlg.m_byOutputState = OUTPUT_MAIN_SHUTTER;
        dlg.SetDlgItemText(IDC_STATIC_WAVE_NO, L"5");
        reopenSettings();
        return dlg;
    }

    // Points 1 on as given, the rest "0".
    void setPoints(const std::vector<Point>& points)
    {
        for (int k = 1; k <= WavePointCount; ++k)
        {
            const bool given = static_cast<std::size_t>(k) <= points.size();
            page().SetDlgItemText(timeEditId(k), given ? points[k - 1].first : L"0");
            page().SetDlgItemText(powerEditId(k), given ? points[k - 1].second : L"0");
        }
    }

    void setPulse(const std::vector<Point>& points, const wchar_t* peak, const wchar_t* frequency)
    {
        setPoints(points);
        page().m_comboLightMode.SetCurSel(PulseItem);
        page().SetDlgItemText(IDC_EDIT_PEAK_POWER, peak);
        page().SetDlgItemText(IDC_EDIT_FREQUENCY, frequency);
    }

    void setContinuous(const wchar_t* average)
    {
        setPoints(FlatTop);
        page().m_comboLightMode.SetCurSel(ContinuousItem);
        page().SetDlgItemText(IDC_EDIT_AVG_POWER, average);
    }

    // Clicks the download button; the time the click took.
    double download()
    {
        m_clickStart = SteadyClock::now();
        EXPECT_TRUE(platform::testing::click(page().GetDlgItem(IDC_BTN_DOWNLOAD)));
        m_clickEnd = SteadyClock::now();
        return msBetween(m_clickStart, m_clickEnd);
    }

    // The frames of the download once `count` have arrived.
    std::vector<LaserSimulator::ReceivedFrame> arrived(std::size_t count)
    {
        m_laser.waitForFrameCount(count, std::chrono::milliseconds(ArrivalMs));
        return m_laser.receivedFrames();
    }

    // Whatever a refused download could have sent has had time to arrive.
    std::vector<Frame> framesAfterRefusal()
    {
        platform::UiApplication::runFor(100);
        return framesFrom(0);
    }

    std::string configText() const { return configBytes(); }
    CString caption() { return text(IDC_BTN_DOWNLOAD); }
    CString energy() { return text(IDC_EDIT_ENERGY); }

    SteadyClock::time_point m_clickStart;
    SteadyClock::time_point m_clickEnd;
};

struct Example
{
    const char* what;
    std::string num;
    bool pulse;
    std::vector<Frame> frames;
    double leadMs;  // from the click to the first frame
    double tailMs;  // from the last frame to the end of the click
    double totalMs; // the whole click
};

class WorkedExamples : public WaveformDownload, public testing::WithParamInterface<Example>
{
};

// The frames byte for byte, 200 ms apart on the laser's side, the click never shorter than
// its pauses add up to.
TEST_P(WorkedExamples, GoOutByteForByteWithTheirPauses)
{
    const Example& example = GetParam();
    CVantrelDlg& dlg = openPage(example.num);
    if (example.pulse)
        setPulse(FlatTop, L"1000", L"10");
    else
        setContinuous(L"100");
    page().m_comboWaveNo.SetCurSel(5);

    const double clickMs = download();
    const auto record = arrived(example.frames.size());

    std::vector<Frame> frames;
    for (const auto& frame : record)
        frames.push_back(frame.bytes);
    ASSERT_EQ(frames, example.frames);
    // The click also redraws the page and saves the waveform, so only its lower bound is
    // the sum of the pauses.
    EXPECT_GE(clickMs, example.totalMs);
    for (std::size_t i = 0; i < record.size(); ++i)
        EXPECT_GE(msBetween(m_clickStart, record[i].time), example.leadMs + 200.0 * i)
            << "frame " << i;
    EXPECT_GE(msBetween(record.back().time, m_clickEnd), example.tailMs - EarlyToleranceMs);
    for (std::size_t i = 1; i < record.size(); ++i)
        EXPECT_LT(msBetween(record[i - 1].time, record[i].time), 2 * 200.0) << "frame " << i;

    EXPECT_TRUE(m_boxes.shown().empty());
    EXPECT_EQ(caption(), L"下发波形");
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(page().m_nPointCount, 0);
    EXPECT_EQ(dlg.m_byOutputState, example.frames.front()[3]);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATIC_LIGHT_MODE), example.pulse ? L"脉冲" : L"连续");
    const std::string config = configText();
    EXPECT_NE(config.find("[BOXING5]"), std::string::npos);
    EXPECT_NE(config.find(example.pulse ? "MC=1" : "MC=0"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Download, WorkedExamples,
    testing::Values(Example{"pulse", "100", true, FlatTopFrames, 100, 1000, 2300},
                    Example{"pulse with NUM 90",
                            "90",
                            true,
                            {FlatTopFrames[0],
                             {0xE1, 0xF0, 0x05, 0x00, 0x0A, 0x03, 0x83, 0x00, 0x6F},
                             FlatTopFrames[2],
                             FlatTopFrames[3],
                             FlatTopFrames[4],
                             FlatTopFrames[5],
                             FlatTopFrames[6]},
                            100,
                            1000,
                            2300},
                    Example{"continuous with NUM 110",
                            "110",
                            false,
                            {{0xE1, 0xF0, 0x01, 0x21, 0xDE},
                             {0xE1, 0xF0, 0x03, 0x6E, 0x00, 0x00, 0x91},
                             {0xE1, 0xF0, 0x04, 0x05, 0x00, 0x55, 0xAA, 0xFB}},
                            15,
                            1100,
                            1515}),
    [](const auto& info)
    {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST_F(WaveformDownload, ShowsTheExpectedEnergyOfAPulseWaveformOnly)
{
    openPage();
    page().m_comboWaveNo.SetCurSel(5);
    setPulse(FlatTop, L"1000", L"10");
    download();
    EXPECT_EQ(energy(), L"9.600000");

    setContinuous(L"100");
    page().SetDlgItemText(IDC_EDIT_ENERGY, L"kept");
    download();
    EXPECT_EQ(energy(), L"kept");
}

// How a refusal leaves the caption and the poll flag.
enum class Ends
{
    AsItWas,    // the time order: caption unchanged, polling goes on
    Ready,      // caption "下发波形", polling goes on
    PollStopped // caption "下发波形", the poll flag cleared while the message shows
};

struct Refusal
{
    const char* what;
    const wchar_t* message;
    Ends ends;
    std::vector<Point> points = FlatTop;
    const wchar_t* peak = L"1000";
    const wchar_t* frequency = L"10";
    std::string num = "100";
};

class Refusals : public WaveformDownload, public testing::WithParamInterface<Refusal>
{
};

// Each refusal shows its one message, sends nothing and writes nothing; the poll flag and the
// caption are as the refusal leaves them.
TEST_P(Refusals, SendNothingAndWriteNothing)
{
    const Refusal& refusal = GetParam();
    CVantrelDlg& dlg = openPage(refusal.num);
    page().m_comboWaveNo.SetCurSel(5);
    setPulse(refusal.points, refusal.peak, refusal.frequency);
    page().SetDlgItemText(IDC_EDIT_ENERGY, L"before");
    std::vector<int> pollWhileShown;
    m_boxes.whileOpen([&](const platform::MessageBoxRecord&)
                      { pollWhileShown.push_back(dlg.m_bPollEnabled); });
    const std::string configBefore = configText();

    download();

    EXPECT_EQ(m_boxes.texts(), std::vector<CString>{refusal.message});
    EXPECT_EQ(pollWhileShown, std::vector<int>{refusal.ends == Ends::PollStopped ? 0 : 1});
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(caption(), refusal.ends == Ends::AsItWas ? L"下传波形" : L"下发波形");
    EXPECT_EQ(energy(), L"before");
    EXPECT_EQ(dlg.m_byOutputState, OUTPUT_MAIN_SHUTTER);
    EXPECT_EQ(framesAfterRefusal(), std::vector<Frame>{});
    EXPECT_EQ(configText(), configBefore);
}

const wchar_t* const ParameterError = L"参数错误!";

// The flat top with a counted point's power reading above 100 % as a decimal, while the power
// filter reads it as 0, 1 or 2 and leaves it: at the whole peak of 1500 W the laser would be
// asked for more than the peak.
Refusal powerAboveThePeak(const wchar_t* power, std::size_t point)
{
    Refusal refusal{.what = "power above 100 %",
                    .message = ParameterError,
                    .ends = Ends::PollStopped,
                    .peak = L"1500"};
    refusal.points[point - 1].second = power;
    return refusal;
}

INSTANTIATE_TEST_SUITE_P(
    Download, Refusals,
    testing::Values(Refusal{.what = "equal non-zero times",
                            .message = L"波形下发错误！",
                            .ends = Ends::AsItWas,
                            .points = {{L"0", L"0"}, {L"2", L"100"}, {L"2", L"100"}, {L"3", L"0"}}},
                    Refusal{.what = "interior point below 150 W",
                            .message = L"拐点的峰值功率不能小于150W！",
                            .ends = Ends::Ready,
                            .points = {{L"0", L"0"}, {L"1", L"49.9"}, {L"2", L"100"}, {L"3", L"0"}},
                            .peak = L"300"},
                    Refusal{.what = "peak 1501 W",
                            .message = L"最大峰值功率不能超过1500W！",
                            .ends = Ends::PollStopped,
                            .peak = L"1501"},
                    // One rise tests no interior point against the peak.
                    Refusal{.what = "peak 149 W",
                            .message = L"最大峰值功率不能小于150W!",
                            .ends = Ends::PollStopped,
                            .points = {{L"0", L"0"}, {L"1", L"100"}},
                            .peak = L"149"},
                    Refusal{.what = "negative frequency",
                            .message = L"当前出光频率不能为负值！",
                            .ends = Ends::PollStopped,
                            .frequency = L"-1"},
                    Refusal{.what = "frequency beyond 16 bits",
                            .message = ParameterError,
                            .ends = Ends::PollStopped,
                            .frequency = L"65536"},
                    Refusal{
                        .what = "negative power of a counted point",
                        .message = ParameterError,
                        .ends = Ends::PollStopped,
                        .points = {{L"0", L"0"}, {L"1", L"100"}, {L"9", L"100"}, {L"10", L"-20"}}},
                    Refusal{.what = "power beyond a byte",
                            .message = ParameterError,
                            .ends = Ends::PollStopped,
                            .points = {{L"0", L"0"}, {L"1", L"100"}, {L"9", L"1e3"}}},
                    powerAboveThePeak(L"+150", 2), powerAboveThePeak(L"1.5e2", 3),
                    powerAboveThePeak(L"2e2", 4),
                    Refusal{.what = "negative factor",
                            .message = ParameterError,
                            .ends = Ends::PollStopped,
                            .num = "-10"},
                    Refusal{.what = "factor beyond the peak's 16 bits",
                            .message = ParameterError,
                            .ends = Ends::PollStopped,
                            .num = "6600"},
                    // Powers whose integer parts are 0 count no point, but their energy is large.
                    Refusal{.what = "energy from 150000 W·ms on",
                            .message = ParameterError,
                            .ends = Ends::PollStopped,
                            .points = {{L"0", L"0.5e5"}, {L"0.4", L"0.5e5"}},
                            .peak = L"1500"}),
    [](const auto& info) { return std::to_string(info.index); });

// The edge values pass: peak 150 and 1500 W, 0 Hz, an interior point at exactly 150 W.
TEST_F(WaveformDownload, EdgeValuesPass)
{
    openPage();
    page().m_comboWaveNo.SetCurSel(5);
    struct Case
    {
        std::vector<Point> points;
        const wchar_t* peak;
        const wchar_t* frequency;
        Frame pulseParams;
    };
    const std::vector<Point> atFifty{{L"0", L"0"}, {L"1", L"50"}, {L"2", L"50"}, {L"3", L"10"}};
    for (const Case& c : {Case{FlatTop, L"150", L"0", pulseParamsFrame(0, 150)},
                          Case{FlatTop, L"1500", L"65535", pulseParamsFrame(65535, 1500)},
                          Case{atFifty, L"300", L"10", pulseParamsFrame(10, 300)}})
    {
        const std::size_t before = m_laser.frameCount();
        setPulse(c.points, c.peak, c.frequency);
        download();
        EXPECT_TRUE(m_boxes.shown().empty());
        const auto record = arrived(before + 2);
        ASSERT_GE(record.size(), before + 2);
        EXPECT_EQ(record[before + 1].bytes, c.pulseParams);
    }
}

// The light mode or the waveform number not chosen from its list: nothing is sent.
TEST_F(WaveformDownload, RefusesWithoutALightModeOrAWaveformNumber)
{
    CVantrelDlg& dlg = openPage();
    setPulse(FlatTop, L"1000", L"10");
    const std::string configBefore = configText();
    dlg.m_bPollEnabled = 0; // left as it was

    page().m_comboWaveNo.SetCurSel(5);
    page().m_comboLightMode.SetCurSel(-1);
    download();
    page().m_comboLightMode.SetCurSel(PulseItem);
    page().m_comboWaveNo.SetCurSel(-1);
    download();

    EXPECT_EQ(m_boxes.texts(), (std::vector<CString>{L"波形下发错误！", L"波形下发错误！"}));
    EXPECT_EQ(caption(), L"下发波形");
    EXPECT_EQ(dlg.m_bPollEnabled, 0);
    EXPECT_EQ(framesAfterRefusal(), std::vector<Frame>{});
    EXPECT_EQ(configText(), configBefore);
}

// The continuous mode neither tests nor sends the peak power and the frequency.
TEST_F(WaveformDownload, ContinuousIgnoresPeakAndFrequency)
{
    openPage();
    page().m_comboWaveNo.SetCurSel(5);
    setContinuous(L"100");
    page().SetDlgItemText(IDC_EDIT_PEAK_POWER, L"5000");
    page().SetDlgItemText(IDC_EDIT_FREQUENCY, L"-1");
    download();
    EXPECT_TRUE(m_boxes.shown().empty());
    EXPECT_EQ(arrived(3).size(), 3u);
    EXPECT_EQ(m_laser.receivedFrames()[1].bytes, cwPowerFrame(100));
}

struct ContinuousCase
{
    std::string num;
    const wchar_t* average;
    std::uint8_t sent;
    const wchar_t* shown; // edit 1044 afterwards, and PJ of the section
};

class ContinuousPower : public WaveformDownload, public testing::WithParamInterface<ContinuousCase>
{
};

// The average is held to 25-250 W, shown and saved so, then scaled; the byte never wraps.
TEST_P(ContinuousPower, IsClampedScaledAndSaved)
{
    const ContinuousCase& c = GetParam();
    openPage(c.num);
    page().m_comboWaveNo.SetCurSel(5);
    setContinuous(c.average);
    download();
    const auto record = arrived(3);
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(record[1].bytes, cwPowerFrame(c.sent));
    EXPECT_EQ(page().GetDlgItemText(IDC_EDIT_AVG_POWER), c.shown);
    EXPECT_NE(configText().find("PJ=" + toUtf8(c.shown) + "\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Download, ContinuousPower,
                         testing::Values(ContinuousCase{"100", L"300", 250, L"250"},
                                         ContinuousCase{"100", L"10", 25, L"25"},
                                         ContinuousCase{"90", L"250", 224, L"250"},
                                         ContinuousCase{"120", L"250", 255, L"250"},
                                         ContinuousCase{"", L"100", 0, L"100"}));

// Without NUM the peak sent is 0, while the peak checks use the peak as typed.
TEST_F(WaveformDownload, MissingFactorSendsAPeakOfZero)
{
    openPage("");
    page().m_comboWaveNo.SetCurSel(5);
    setPulse(FlatTop, L"1000", L"10");
    download();
    EXPECT_TRUE(m_boxes.shown().empty());
    const auto record = arrived(2);
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ(record[1].bytes, pulseParamsFrame(10, 0));
}

TEST_F(WaveformDownload, CountsThePointsToSend)
{
    openPage();
    page().m_comboWaveNo.SetCurSel(5);
    // Only point 1: the end frame with K = 0 follows the pulse parameters.
    setPulse({{L"5", L"100"}}, L"1000", L"10");
    download();
    // Point 1 at the origin, points 2 to 4 set, and a point of half a percent that does not
    // count.
    setPulse({{L"0", L"0"}, {L"1", L"100"}, {L"9", L"100"}, {L"10", L"0"}, {L"0", L"0.5"}}, L"1000",
             L"10");
    download();

    const auto record = arrived(3 + 7);
    std::vector<Frame> frames;
    for (const auto& frame : record)
        frames.push_back(frame.bytes);
    std::vector<Frame> expected{outputStateFrame(0x01), pulseParamsFrame(10, 1000),
                                waveEndFrame(5, 0)};
    expected.insert(expected.end(), FlatTopFrames.begin(), FlatTopFrames.end());
    EXPECT_EQ(frames, expected);
}

// The light-mode bit follows the last download and travels in the next output command.
TEST_F(WaveformDownload, LightModeBitFollowsTheLastDownload)
{
    CVantrelDlg& dlg = openPage();
    page().m_comboWaveNo.SetCurSel(5);
    setContinuous(L"100");
    download();
    EXPECT_EQ(dlg.m_byOutputState, OUTPUT_MAIN_SHUTTER | OUTPUT_LIGHT_MODE);
    setPulse(FlatTop, L"1000", L"10");
    download();
    EXPECT_EQ(dlg.m_byOutputState, OUTPUT_MAIN_SHUTTER);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATIC_LIGHT_MODE), L"脉冲");
}

// While the download pauses, the UI thread takes no tick and no notification: had it read the
// laser's acknowledgements, they would have set the poll flag and the ticks would have sent
// status requests between the frames or during the last second.
TEST_F(WaveformDownload, PausesDispatchNothing)
{
    m_laser.setSilent(false);
    CVantrelDlg& dlg = openPage();
    page().m_comboWaveNo.SetCurSel(5);
    setPulse(FlatTop, L"1000", L"10");
    dlg.SetTimer(POLL_TIMER_ID, PollPeriodMs, nullptr);
    platform::UiApplication::runFor(PollPeriodMs + 100);
    const std::size_t before = m_laser.frameCount();

    download();
    // Polling resumes once the acknowledgements have been read.
    ASSERT_TRUE(runUntil(
        [&]
        {
            return m_laser
                .waitForFrame(CMD_QUERY_STATUS, std::chrono::milliseconds(0),
                              before + FlatTopFrames.size())
                .has_value();
        }));

    std::vector<Frame> duringClick;
    for (const auto& frame : m_laser.receivedFrames())
        if (frame.time > m_clickStart && frame.time < m_clickEnd)
            duringClick.push_back(frame.bytes);
    // A status request sent by the tick just before the click may arrive after it began.
    if (!duringClick.empty() && duringClick.front() == commandFrame(CMD_QUERY_STATUS))
        duringClick.erase(duringClick.begin());
    EXPECT_EQ(duringClick, FlatTopFrames);
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
}

// The cable pulled after the pulse parameters: the point frames cannot be written, so the
// download ends there with its message, saves nothing and leaves the light-mode text.
TEST_F(WaveformDownload, FailedWriteEndsTheDownload)
{
    CVantrelDlg& dlg = openPage();
    page().m_comboWaveNo.SetCurSel(5);
    setPulse(FlatTop, L"1000", L"10");
    dlg.SetDlgItemText(IDC_STATIC_LIGHT_MODE, L"连续");
    const std::string configBefore = configText();
    std::vector<int> pollWhileShown;
    m_boxes.whileOpen([&](const platform::MessageBoxRecord&)
                      { pollWhileShown.push_back(dlg.m_bPollEnabled); });

    // The line thread of the laser is handed to this helper until it is joined.
    std::thread puller(
        [this]
        {
            m_laser.waitForFrameCount(2, std::chrono::milliseconds(ArrivalMs));
            m_laser.pullCable();
        });
    download();
    puller.join();

    EXPECT_EQ(framesFrom(0), (std::vector<Frame>{FlatTopFrames[0], FlatTopFrames[1]}));
    EXPECT_EQ(m_boxes.texts(), std::vector<CString>{L"波形下发错误！"});
    EXPECT_EQ(pollWhileShown, std::vector<int>{0});
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(caption(), L"下发波形");
    EXPECT_EQ(page().m_nPointCount, 0);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATIC_LIGHT_MODE), L"连续");
    EXPECT_EQ(configText(), configBefore);
    // The laser was sent the pulse mode before the cable went.
    EXPECT_EQ(dlg.m_byOutputState, OUTPUT_MAIN_SHUTTER);
}

// A cfg.ini that takes no save: every frame has gone out when the operator is told that the
// laser has the waveform and cfg.ini has not, and the download ends as it does after a save.
TEST_F(WaveformDownload, SaveThatCfgIniRefusesIsToldAfterTheFrames)
{
    CVantrelDlg& dlg = openPage();
    page().m_comboWaveNo.SetCurSel(5);
    setPulse(FlatTop, L"1000", L"10");
    const std::string configBefore = configText();
    testing_support::ReadOnlyFile readOnly(m_folder / "cfg.ini");
    bool allFramesBeforeTheBox = false;
    CString captionWhileShown;
    m_boxes.whileOpen(
        [&](const platform::MessageBoxRecord&)
        {
            allFramesBeforeTheBox = m_laser.waitForFrameCount(FlatTopFrames.size(),
                                                              std::chrono::milliseconds(ArrivalMs));
            captionWhileShown = caption();
        });

    download();

    EXPECT_EQ(framesFrom(0), FlatTopFrames);
    EXPECT_TRUE(allFramesBeforeTheBox);
    EXPECT_EQ(m_boxes.texts(), std::vector<CString>{CString(L"波形已下发，但未能保存到cfg.ini") +
                                                    testing_support::ReadOnlyCause});
    EXPECT_EQ(captionWhileShown, L"等待中");
    EXPECT_EQ(configText(), configBefore);
    EXPECT_EQ(caption(), L"下发波形");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATIC_LIGHT_MODE), L"脉冲");
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
}

// A cable pulled before the click: the light mode's own frame fails, so the bit keeps what
// the laser was last sent.
TEST_F(WaveformDownload, FailedLightModeFrameKeepsTheBit)
{
    CVantrelDlg& dlg = openPage();
    page().m_comboWaveNo.SetCurSel(5);
    setContinuous(L"100");
    m_laser.pullCable();
    download();
    EXPECT_EQ(m_boxes.texts(), std::vector<CString>{L"波形下发错误！"});
    EXPECT_EQ(dlg.m_byOutputState, OUTPUT_MAIN_SHUTTER);
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(caption(), L"下发波形");
}

} // namespace

namespace
{

const wchar_t* const OddTexts[] = {L"",     L"0",    L"5",     L"25",     L"1e2",   L"-3",
                                   L"12.5", L"abc",  L"1e999", L"-1e999", L"0.5e5", L"100",
                                   L"-20",  L"99.9", L"2.55",  L"1,5",    L"１２",  L" 7",
                                   L"+8",   L"0x10", L"nan",   L"inf",    L"1e3",   L"255.9"};
const wchar_t* const OddPowers[] = {L"1000", L"-1",          L"99999999999", L"150",
                                    L"1500", L"abc",         L"12.5",        L"65536",
                                    L"300",  L"-2147483648", L"4294967295",  L"10"};
const char* const OddFactors[] = {"", "-5", "0", "90", "120", "2147483647", "abc", "99999999999"};

template <typename T, std::size_t N> const T& pick(std::mt19937& random, const T (&pool)[N])
{
    return pool[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

} // namespace

// Texts of any kind in the point and power edits and any NUM: every frame that goes out has
// its right check byte and carries its values whole, never a low byte of a larger number.
TEST_F(WaveformDownload, OddInputNeverSendsAWrongFrame)
{
    std::mt19937 random(20180714);
    CVantrelDlg& dlg = openPage();
    page().m_comboWaveNo.SetCurSel(5);
    for (int round = 0; round < 16; ++round)
    {
        SCOPED_TRACE(round);
        dlg.m_cfgFile.WriteString(L"SYSTEM", L"NUM", fromUtf8(pick(random, OddFactors)));
        const bool rising = random() % 2 == 0;
        for (int k = 1; k <= WavePointCount; ++k)
        {
            CString time = pick(random, OddTexts);
            if (rising)
                time.Format(L"%d.%d", k, static_cast<int>(random() % 10));
            page().SetDlgItemText(timeEditId(k), time);
            page().SetDlgItemText(powerEditId(k), pick(random, OddTexts));
        }
        for (const int id : {IDC_EDIT_PEAK_POWER, IDC_EDIT_FREQUENCY, IDC_EDIT_AVG_POWER})
            page().SetDlgItemText(id, pick(random, OddPowers));
        page().m_comboLightMode.SetCurSel(static_cast<int>(random() % 2));

        const std::size_t before = m_laser.frameCount();
        download();
        platform::UiApplication::runFor(50);
        const std::vector<Frame> frames = framesFrom(before);
        const int frequency = static_cast<int>(page().GetDlgItemInt(IDC_EDIT_FREQUENCY));
        for (std::size_t i = 0; i < frames.size(); ++i)
        {
            const Frame& frame = frames[i];
            ASSERT_TRUE(checkByteMatches(frame));
            if (frame[FrameCodeByte] == CMD_PULSE_PARAMS)
            {
                EXPECT_EQ(frame[3] << 8 | frame[4], frequency);
            }
            // Every point frame but the last, which ends the waveform.
            if (frame[FrameCodeByte] != CMD_WAVE_POINT || i + 1 == frames.size())
                continue;
            const WavePoint& sent = g_WavePoints[frame[4]];
            EXPECT_EQ(frame[5], static_cast<long>(std::trunc(sent.time_ms * 10)));
            EXPECT_EQ(frame[6], static_cast<long>(std::trunc(sent.power_pct)));
            EXPECT_LE(frame[6], 100) << "more than the peak";
        }
    }
}
