#include "tests/support/LaserLineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

using namespace laser_testing;

namespace
{

using SteadyClock = std::chrono::steady_clock;

const Frame Query{0xE1, 0xF0, 0x78};

// Counts the window's poll ticks.
class TickCountingDlg : public CVantrelDlg
{
public:
    int ticks = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == POLL_TIMER_ID)
            ++ticks;
        return CVantrelDlg::WindowProc(message, wParam, lParam);
    }
};

class StatusOverTheLine : public LaserLineTest
{
protected:
    CString text(int id) const { return m_dlg->GetDlgItemText(id); }
};

// The laser's answers to the poll reach the lamps and texts; the first query goes out with
// the first tick, not at start-up.
TEST_F(StatusOverTheLine, ReportsAnsweringThePollUpdateTheWindow)
{
    m_laser.setStateBits(STS_LASER_ENABLE | STS_COMM);
    m_laser.setSystemBits(SYS_INITIALISED | SYS_LASER_ON);
    m_laser.setTemperature(40);
    m_laser.setWeldCount(10000);
    m_laser.setWaveNumber(5);
    const auto created = SteadyClock::now();
    CVantrelDlg& dlg = openWindow("[BOXING5]\r\nMC=0\r\n");

    ASSERT_TRUE(runUntil([&] { return text(IDC_STATIC_WELD_COUNT) == L"10000"; }));

    const auto first = m_laser.waitForFrame(CMD_QUERY_STATUS, std::chrono::milliseconds(0));
    ASSERT_TRUE(first);
    EXPECT_GE(first->time - created, std::chrono::milliseconds(550));
    EXPECT_EQ(text(IDC_STATIC_TEMPERATURE), L"激光器温度：40.0℃");
    EXPECT_EQ(text(IDC_STATIC_WAVE_NO), L"5");
    EXPECT_EQ(text(IDC_STATIC_LIGHT_MODE), L"连续");
    EXPECT_EQ(text(IDC_BTN_POWER), L"关闭");
    EXPECT_EQ(lampOf(dlg, IDC_LAMP_LASER_ENABLE), dlg.m_hLampGreen);
    EXPECT_EQ(lampOf(dlg, IDC_LAMP_COMM), dlg.m_hLampYellow);
    EXPECT_EQ(lampOf(dlg, IDC_LAMP_EMISSION), dlg.m_hLampGreen);

    // Polling goes on with every tick.
    const std::size_t polled = m_laser.frameCount();
    EXPECT_TRUE(runUntil([&] { return m_laser.frameCount() >= polled + 2; }));
    for (const Frame& frame : framesFrom(0))
        EXPECT_EQ(frame, Query);
    EXPECT_EQ(logLines(), std::vector<std::string>{"open"});
}

struct LineRead
{
    const char* name;
    Frame bytes;
    int pollAfter;
    int lengthAfter;
};

class ReadsOverTheLine : public StatusOverTheLine, public ::testing::WithParamInterface<LineRead>
{
};

// One notification reads once, at most 20 bytes, and recognises exactly what it read.
TEST_P(ReadsOverTheLine, AreRecognisedByTypeAndExactLength)
{
    m_laser.setSilent(true);
    CVantrelDlg& dlg = openWindow();
    dlg.KillTimer(POLL_TIMER_ID);
    dlg.m_bPollEnabled = 0;
    g_recvLength = -1;

    m_laser.sendRaw(GetParam().bytes);
    // The handler sets the count before it reads.
    ASSERT_TRUE(runUntil([&] { return g_recvLength != -1; }));
    platform::UiApplication::runFor(300);

    EXPECT_EQ(dlg.m_bPollEnabled, GetParam().pollAfter);
    EXPECT_EQ(g_recvLength, GetParam().lengthAfter);
    EXPECT_EQ(text(IDC_STATIC_TEMPERATURE), L"");
}

Frame reportAndAHalf()
{
    Frame bytes = statusReportFrame({0, SYS_INITIALISED, 40, 0, 0, 0});
    const Frame next = bytes;
    bytes.insert(bytes.end(), next.begin(), next.begin() + 7);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ReadsOverTheLine,
    ::testing::Values(LineRead{"Acknowledgement69", {0xF0, 0xE1, 0x69}, 1, 0},
                      LineRead{"Acknowledgement5A", {0xF0, 0xE1, 0x5A}, 1, 0},
                      LineRead{"AcknowledgementOfFourBytes", {0xF0, 0xE1, 0x69, 0x00}, 0, 4},
                      LineRead{"ReportAndAHalf", reportAndAHalf(), 0, 20}),
    [](const auto& info) { return std::string(info.param.name); });

struct Notification
{
    const char* name;
    WPARAM kind;
    LPARAM port;
    int lengthAfter; // the buffer's count starts at 7
};

class Notifications : public StatusOverTheLine, public ::testing::WithParamInterface<Notification>
{
};

// Only a data notification for the window's own port reads the line.
TEST_P(Notifications, ReadOnlyForDataOnTheOwnPort)
{
    m_laser.setSilent(true);
    CVantrelDlg& dlg = openWindow();
    g_recvLength = 7;

    dlg.SendMessage(WM_COMPORT_NOTIFY, GetParam().kind, GetParam().port);

    EXPECT_EQ(g_recvLength, GetParam().lengthAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Notifications,
    ::testing::Values(Notification{"DataOnOwnPort", COMPORT_NOTIFY_DATA, PortNumber, 0},
                      Notification{"DataOnOtherPort", COMPORT_NOTIFY_DATA, PortNumber + 1, 7},
                      Notification{"ErrorOnOwnPort", COMPORT_NOTIFY_ERROR, PortNumber, 7},
                      Notification{"UnknownKind", 0, PortNumber, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply in two pieces, 6 bytes and then 7: the receiver's wait lets the rest of a reply
// arrive before its one read, so a gap within the wait is evaluated and a longer one is not.
struct SplitReply
{
    const char* name;
    int gapMs;
    bool evaluated;
};

class SplitReplies : public StatusOverTheLine, public ::testing::WithParamInterface<SplitReply>
{
};

TEST_P(SplitReplies, AreEvaluatedOnlyWhenTheRestComesWithinTheWait)
{
    m_laser.setTemperature(40);
    m_laser.setReplySplit(6, std::chrono::milliseconds(GetParam().gapMs));
    openWindow();
    const auto shown = [&] { return text(IDC_STATIC_TEMPERATURE) == L"激光器温度：40.0℃"; };

    if (GetParam().evaluated)
    {
        EXPECT_TRUE(runUntil(shown));
        return;
    }
    // Three polls answered in pieces, and the time for the last one's second piece.
    ASSERT_TRUE(runUntil([&] { return m_laser.frameCount() >= 3; }));
    platform::UiApplication::runFor(GetParam().gapMs + 400);
    EXPECT_FALSE(shown());
    EXPECT_EQ(text(IDC_STATIC_TEMPERATURE), L"");
}

INSTANTIATE_TEST_SUITE_P(Gap, SplitReplies,
                         ::testing::Values(SplitReply{"WithinTheWait", 100, true},
                                           SplitReply{"BeyondTheWait", 300, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What is queued when a read is ignored goes with it, so after noise or a backlog the next
// reply arrives whole: a clean report is evaluated within two polls, and nothing that the
// noise brought changes what the window shows or logs.
class AfterNoise : public StatusOverTheLine
{
protected:
    void SetUp() override
    {
        m_laser.setTemperature(40);
        m_dlg_ = &openWindow();
        ASSERT_TRUE(runUntil([&] { return text(IDC_STATIC_TEMPERATURE) == Before; }));
        m_shownBefore = shownState(*m_dlg_);
    }

    std::size_t queries() const
    {
        const auto frames = m_laser.receivedFrames();
        return static_cast<std::size_t>(std::count_if(
            frames.begin(), frames.end(), [](const auto& frame) { return frame.bytes == Query; }));
    }

    // The laser's reports change once the line is quiet again; the polls until the window
    // shows the change.
    std::size_t pollsUntilTheNextReportShows()
    {
        EXPECT_EQ(shownState(*m_dlg_), m_shownBefore);
        m_laser.setTemperature(41);
        const std::size_t before = queries();
        EXPECT_TRUE(runUntil([&] { return text(IDC_STATIC_TEMPERATURE) == After; }));
        EXPECT_EQ(logLines(), std::vector<std::string>{"open"});
        return queries() - before;
    }

    static constexpr const wchar_t* Before = L"激光器温度：40.0℃";
    static constexpr const wchar_t* After = L"激光器温度：41.0℃";
    CVantrelDlg* m_dlg_ = nullptr;
    ShownState m_shownBefore;
};

TEST_F(AfterNoise, LineNoiseAtLineSpeed)
{
    const auto quiet = m_laser.sendNoise(std::chrono::milliseconds(1500));
    ASSERT_TRUE(runUntil([&] { return SteadyClock::now() > quiet; }));
    EXPECT_LE(pollsUntilTheNextReportShows(), 2u);
}

// As after a long alarm prompt: many reports queued at once.
TEST_F(AfterNoise, BacklogOfReports)
{
    Frame backlog;
    const Frame report = statusReportFrame({0, SYS_INITIALISED, 40, 0, 0, 0});
    for (int i = 0; i < 150; ++i)
        backlog.insert(backlog.end(), report.begin(), report.end());
    m_laser.sendRaw(backlog);
    EXPECT_LE(pollsUntilTheNextReportShows(), 2u);
}

// With the cable pulled the window stays up and responsive and the timer keeps ticking; every
// send reports failure.
TEST_F(StatusOverTheLine, PulledCableLeavesTheProgramRunningAndPolling)
{
    auto& dlg = openWindow<TickCountingDlg>();
    ASSERT_TRUE(runUntil([&] { return !text(IDC_STATIC_TEMPERATURE).empty(); }));

    m_laser.pullCable();
    const int ticksBefore = dlg.ticks;
    ASSERT_TRUE(runUntil([&] { return dlg.ticks >= ticksBefore + 3; }));

    EXPECT_EQ(dlg.SendFrame(commandFrame(CMD_QUERY_STATUS)), 0);
    ASSERT_TRUE(platform::testing::click(item(IDC_BTN_MAIN_SHUTTER)));
    EXPECT_EQ(text(IDC_BTN_MAIN_SHUTTER), L"关闭");
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"open", "开启主光闸"}));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_TRUE(m_exitCodes.empty());
}

} // namespace
