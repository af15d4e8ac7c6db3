#include "tests/support/LaserLineFixture.h"
#include "tests/support/ModalProbe.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

using namespace laser_testing;

namespace
{

using SteadyClock = std::chrono::steady_clock;

const Frame LaserOn{0xE1, 0xF0, 0xAA};
const Frame LaserOff{0xE1, 0xF0, 0x55};
const Frame Query{0xE1, 0xF0, 0x78};
const Frame Ack{0xF0, 0xE1, 0x69};

// A laser that records and answers nothing, so that no reply changes the window meanwhile.
class LaserCommands : public LaserLineTest
{
protected:
    LaserCommands() { m_laser.setSilent(true); }

    // The frames with this command byte, once `count` of them have arrived (or the time is
    // up).
    std::vector<Frame> framesWith(std::uint8_t command, std::size_t count)
    {
        std::vector<Frame> found;
        runUntil(
            [&]
            {
                found.clear();
                for (const Frame& frame : framesFrom(0))
                    if (frame[FrameCodeByte] == command)
                        found.push_back(frame);
                return found.size() >= count;
            });
        return found;
    }

    void enableShutters()
    {
        for (const int id : {IDC_BTN_SHUTTER1, IDC_BTN_SHUTTER2, IDC_BTN_SHUTTER3})
            item(id)->EnableWindow(TRUE);
    }

    // Without the poll timer, so that only the test's commands go out.
    CVantrelDlg& quietWindow()
    {
        CVantrelDlg& dlg = openWindow();
        dlg.KillTimer(POLL_TIMER_ID);
        return dlg;
    }

    bool click(int id) { return platform::testing::click(item(id)); }

    // Clicks and waits until the laser has the frame: the port drops what is still in its
    // output queue when the next frame is sent, as a person's clicks never are that close.
    bool clickSending(int id)
    {
        const std::size_t before = m_laser.frameCount();
        return click(id) &&
               m_laser.waitForFrameCount(before + 1, std::chrono::milliseconds(ArrivalMs));
    }
    CString caption(int id) const { return m_dlg->GetDlgItemText(id); }
};

struct OutputStep
{
    int button;
    const char* logLine;
    Frame frame;
    const wchar_t* captionAfter;
};

// Each frame carries every output at once; closing the main shutter keeps shutter 1's bit.
TEST_F(LaserCommands, OutputCommandsSendAllOutputsAndFlipTheirCaptions)
{
    CVantrelDlg& dlg = quietWindow();
    enableShutters();
    const OutputStep steps[] = {
        {IDC_BTN_MAIN_SHUTTER, "开启主光闸", {0xE1, 0xF0, 0x01, 0x01, 0xFE}, L"关闭"},
        {IDC_BTN_SHUTTER1, "光闸1开启", {0xE1, 0xF0, 0x01, 0x03, 0xFC}, L"关闭"},
        {IDC_BTN_RED_LIGHT, "红光开启", {0xE1, 0xF0, 0x01, 0x13, 0xEC}, L"关闭"},
        {IDC_BTN_SHUTTER2, "光闸2开启", {0xE1, 0xF0, 0x01, 0x17, 0xE8}, L"关闭"},
        {IDC_BTN_SHUTTER3, "光闸3开启", {0xE1, 0xF0, 0x01, 0x1F, 0xE0}, L"关闭"},
        {IDC_BTN_MAIN_SHUTTER, "关闭主光闸", {0xE1, 0xF0, 0x01, 0x1E, 0xE1}, L"开启"},
        {IDC_BTN_RED_LIGHT, "红光关闭", {0xE1, 0xF0, 0x01, 0x0E, 0xF1}, L"开启"},
        {IDC_BTN_SHUTTER1, "光闸1关闭", {0xE1, 0xF0, 0x01, 0x0C, 0xF3}, L"开启"},
        {IDC_BTN_SHUTTER2, "光闸2关闭", {0xE1, 0xF0, 0x01, 0x08, 0xF7}, L"开启"},
        {IDC_BTN_SHUTTER3, "光闸3关闭", {0xE1, 0xF0, 0x01, 0x00, 0xFF}, L"开启"},
    };
    std::vector<std::string> expectedLog{"open"};
    std::vector<Frame> expectedFrames;

    for (const OutputStep& step : steps)
    {
        SCOPED_TRACE(step.logLine);
        ASSERT_TRUE(clickSending(step.button));
        EXPECT_EQ(caption(step.button), step.captionAfter);
        EXPECT_EQ(dlg.m_byOutputState, step.frame[3]);
        EXPECT_EQ(dlg.m_bPollEnabled, 1);
        expectedLog.push_back(step.logLine);
        expectedFrames.push_back(step.frame);
    }

    EXPECT_EQ(framesWith(CMD_OUTPUT_STATE, expectedFrames.size()), expectedFrames);
    EXPECT_EQ(logLines(), expectedLog);
    EXPECT_TRUE(m_boxes.shown().empty());
}

// The interlock follows the main shutter alone; a refused opening logs its line, shows the
// box with polling stopped, sends nothing and leaves caption and bit, and polling resumes.
TEST_F(LaserCommands, ShutterOneOpensOnlyWhileTheMainShutterIsOpen)
{
    CVantrelDlg& dlg = quietWindow();
    enableShutters();
    std::vector<int> pollFlagWhileBoxOpen;
    m_boxes.whileOpen([&](const platform::MessageBoxRecord&)
                      { pollFlagWhileBoxOpen.push_back(dlg.m_bPollEnabled); });

    ASSERT_TRUE(click(IDC_BTN_SHUTTER1));
    ASSERT_EQ(m_boxes.shown().size(), 1u);
    const platform::MessageBoxRecord& box = m_boxes.shown()[0];
    EXPECT_EQ(box.text, L"主光闸未开启！");
    EXPECT_EQ(box.caption, platform::applicationTitle());
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, dlg.m_hWnd);
    EXPECT_EQ(pollFlagWhileBoxOpen, std::vector<int>{0});
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(caption(IDC_BTN_SHUTTER1), L"开启");
    EXPECT_EQ(dlg.m_byOutputState, 0);

    // Shutter 2 and the red light leave the interlock alone.
    for (const int id :
         {IDC_BTN_MAIN_SHUTTER, IDC_BTN_SHUTTER2, IDC_BTN_SHUTTER2, IDC_BTN_RED_LIGHT,
          IDC_BTN_RED_LIGHT, IDC_BTN_SHUTTER1, IDC_BTN_SHUTTER1, IDC_BTN_MAIN_SHUTTER})
        ASSERT_TRUE(clickSending(id));
    ASSERT_TRUE(click(IDC_BTN_SHUTTER1));

    EXPECT_EQ(m_boxes.texts(), (std::vector<CString>{L"主光闸未开启！", L"主光闸未开启！"}));
    EXPECT_EQ(caption(IDC_BTN_SHUTTER1), L"开启");
    EXPECT_EQ(dlg.m_byOutputState, 0);
    const std::vector<Frame> expectedFrames{
        {0xE1, 0xF0, 0x01, 0x01, 0xFE}, {0xE1, 0xF0, 0x01, 0x05, 0xFA},
        {0xE1, 0xF0, 0x01, 0x01, 0xFE}, {0xE1, 0xF0, 0x01, 0x11, 0xEE},
        {0xE1, 0xF0, 0x01, 0x01, 0xFE}, {0xE1, 0xF0, 0x01, 0x03, 0xFC},
        {0xE1, 0xF0, 0x01, 0x01, 0xFE}, {0xE1, 0xF0, 0x01, 0x00, 0xFF},
    };
    EXPECT_EQ(framesWith(CMD_OUTPUT_STATE, expectedFrames.size()), expectedFrames);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"open", "光闸1开启", "开启主光闸", "光闸2开启", "光闸2关闭",
                                        "红光开启", "红光关闭", "光闸1开启", "光闸1关闭",
                                        "关闭主光闸", "光闸1开启"}));
}

struct CaptionCase
{
    const wchar_t* caption;
    const char* logLine;
    std::uint8_t state;
    const wchar_t* captionAfter;
};

class CaptionDirection : public LaserCommands, public ::testing::WithParamInterface<CaptionCase>
{
};

// Only "开启" opens; whatever else the button reads closes, whatever the output byte holds.
TEST_P(CaptionDirection, DecidesBetweenOpeningAndClosing)
{
    CVantrelDlg& dlg = quietWindow();
    item(IDC_BTN_SHUTTER2)->EnableWindow(TRUE);
    dlg.m_byOutputState = OUTPUT_SHUTTER2;
    dlg.SetDlgItemText(IDC_BTN_SHUTTER2, GetParam().caption);

    ASSERT_TRUE(click(IDC_BTN_SHUTTER2));

    const std::uint8_t s = GetParam().state;
    const Frame expected{0xE1, 0xF0, 0x01, s, static_cast<std::uint8_t>(0xFF - s)};
    EXPECT_EQ(framesWith(CMD_OUTPUT_STATE, 1), std::vector<Frame>{expected});
    EXPECT_EQ(logLines(), (std::vector<std::string>{"open", GetParam().logLine}));
    EXPECT_EQ(caption(IDC_BTN_SHUTTER2), GetParam().captionAfter);
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionDirection,
                         ::testing::Values(CaptionCase{L"开启", "光闸2开启", 0x04, L"关闭"},
                                           CaptionCase{L"关闭", "光闸2关闭", 0x00, L"开启"},
                                           CaptionCase{L"开启 ", "光闸2关闭", 0x00, L"开启"},
                                           CaptionCase{L"", "光闸2关闭", 0x00, L"开启"}));

// The light-mode bit belongs to the waveform download and the system parameters; every output
// command carries it as they left it, the red light included.
TEST_F(LaserCommands, OutputCommandsCarryTheLightModeBitUnchanged)
{
    CVantrelDlg& dlg = quietWindow();
    item(IDC_BTN_SHUTTER2)->EnableWindow(TRUE);
    dlg.m_byOutputState = OUTPUT_LIGHT_MODE;

    for (const int id : {IDC_BTN_RED_LIGHT, IDC_BTN_SHUTTER2, IDC_BTN_RED_LIGHT})
        ASSERT_TRUE(clickSending(id));

    EXPECT_EQ(framesWith(CMD_OUTPUT_STATE, 3),
              (std::vector<Frame>{{0xE1, 0xF0, 0x01, 0x30, 0xCF},
                                  {0xE1, 0xF0, 0x01, 0x34, 0xCB},
                                  {0xE1, 0xF0, 0x01, 0x24, 0xDB}}));
    EXPECT_EQ(dlg.m_byOutputState, OUTPUT_LIGHT_MODE | OUTPUT_SHUTTER2);
}

struct PlainCommand
{
    int button;
    Frame frame;
};

class PlainCommands : public LaserCommands, public ::testing::WithParamInterface<PlainCommand>
{
};

// Clear alarm and counter reset send their frame and nothing else: no log line, no caption,
// the poll flag as it was.
TEST_P(PlainCommands, SendTheirFrameAndTouchNothingElse)
{
    CVantrelDlg& dlg = quietWindow();
    const CString captionBefore = caption(GetParam().button);
    for (const int pollFlag : {0, 1})
    {
        dlg.m_bPollEnabled = pollFlag;
        ASSERT_TRUE(clickSending(GetParam().button));
        EXPECT_EQ(dlg.m_bPollEnabled, pollFlag);
    }

    EXPECT_EQ(framesWith(GetParam().frame[FrameCodeByte], 2),
              (std::vector<Frame>{GetParam().frame, GetParam().frame}));
    EXPECT_EQ(logLines(), std::vector<std::string>{"open"});
    EXPECT_EQ(caption(GetParam().button), captionBefore);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PlainCommands,
                         ::testing::Values(PlainCommand{IDC_BTN_CLEAR_ALARM, {0xE1, 0xF0, 0x87}},
                                           PlainCommand{IDC_BTN_RESET_COUNTER,
                                                        {0xE1, 0xF0, 0x88}}));

// Ticks of the poll timer send the query only while polling is enabled; other timers and
// ticks that find it disabled send nothing, and nothing is made up later.
TEST_F(LaserCommands, PollTicksSendTheQueryOnlyWhilePollingIsEnabled)
{
    CVantrelDlg& dlg = quietWindow();
    const struct
    {
        UINT_PTR timer;
        int pollFlag;
        bool sends;
    } ticks[] = {{POLL_TIMER_ID, 1, true},
                 {POLL_TIMER_ID, 0, false},
                 {7, 1, false},
                 {POLL_TIMER_ID, 0, false},
                 {POLL_TIMER_ID, 1, true}};

    for (const auto& tick : ticks)
    {
        const std::size_t before = m_laser.frameCount();
        dlg.m_bPollEnabled = tick.pollFlag;
        dlg.SendMessage(WM_TIMER, tick.timer, 0);
        if (tick.sends)
        {
            EXPECT_TRUE(
                m_laser.waitForFrameCount(before + 1, std::chrono::milliseconds(ArrivalMs)));
        }
    }
    dlg.m_bPollEnabled = 1;
    platform::UiApplication::runFor(500);

    EXPECT_EQ(framesFrom(0), (std::vector<Frame>{Query, Query}));
}

// From the start-up caption "开机" a click switches the laser off. Ticks during the wait send
// nothing until the laser has answered; then they poll again, inside the wait.
TEST_F(LaserCommands, PowerClickWaitsThreeSecondsAndPollsOnceTheLaserAnswers)
{
    testing_support::Watchdog watchdog(std::chrono::seconds(120));
    CVantrelDlg& dlg = openWindow();
    EXPECT_EQ(caption(IDC_BTN_POWER), L"开机");
    CString captionInWait;
    int pollFlagInWait = -1;
    SteadyClock::time_point waitSeen{};
    SteadyClock::time_point ackSent{};
    const auto clicked = SteadyClock::now();
    main_window_testing::ModalProbe probe(
        [&]
        {
            if (caption(IDC_BTN_POWER) != L"等待中")
                return false;
            if (captionInWait.empty())
            {
                captionInWait = caption(IDC_BTN_POWER);
                pollFlagInWait = dlg.m_bPollEnabled;
                waitSeen = SteadyClock::now();
            }
            if (SteadyClock::now() - waitSeen < std::chrono::milliseconds(1000))
                return false;
            ackSent = SteadyClock::now();
            m_laser.sendRaw(Ack);
            return true;
        });

    ASSERT_TRUE(click(IDC_BTN_POWER));
    const auto took = SteadyClock::now() - clicked;
    probe.disarm();

    EXPECT_EQ(captionInWait, L"等待中");
    EXPECT_EQ(pollFlagInWait, 0);
    EXPECT_GE(took, std::chrono::milliseconds(3000));
    EXPECT_LT(took, std::chrono::seconds(30));
    EXPECT_EQ(caption(IDC_BTN_POWER), L"打开");
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"open", "关闭激光器"}));

    const auto record = m_laser.receivedFrames();
    const auto power = std::find_if(record.begin(), record.end(),
                                    [](const auto& frame) { return frame.bytes != Query; });
    ASSERT_NE(power, record.end());
    EXPECT_EQ(power->bytes, LaserOff);
    int pollsBeforeAck = 0;
    int pollsAfterAck = 0;
    for (auto frame = power + 1; frame != record.end(); ++frame)
    {
        EXPECT_EQ(frame->bytes, Query);
        ++(frame->time < ackSent ? pollsBeforeAck : pollsAfterAck);
    }
    EXPECT_EQ(pollsBeforeAck, 0);
    EXPECT_GE(pollsAfterAck, 1);
}

// A second click while the first one waits reads "等待中" and so switches off, with a wait of
// its own; the outer click then finishes with its own caption.
TEST_F(LaserCommands, PowerClickDuringTheWaitNestsAndTheOuterCaptionStands)
{
    testing_support::Watchdog watchdog(std::chrono::seconds(120));
    CVantrelDlg& dlg = openWindow();
    dlg.SetDlgItemText(IDC_BTN_POWER, L"打开");
    CString captionAfterNested;
    main_window_testing::ModalProbe probe(
        [&]
        {
            // Once the laser has the first frame, which the second send would drop from the
            // port's output queue.
            if (caption(IDC_BTN_POWER) != L"等待中" ||
                !m_laser.waitForFrame(CMD_LASER_ON, std::chrono::milliseconds(0)))
                return false;
            EXPECT_TRUE(click(IDC_BTN_POWER));
            captionAfterNested = caption(IDC_BTN_POWER);
            return true;
        });

    ASSERT_TRUE(click(IDC_BTN_POWER));
    probe.disarm();

    EXPECT_TRUE(probe.done());
    EXPECT_EQ(captionAfterNested, L"打开");
    EXPECT_EQ(caption(IDC_BTN_POWER), L"关闭");
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(framesWith(CMD_LASER_OFF, 1), std::vector<Frame>{LaserOff});
    EXPECT_EQ(framesWith(CMD_LASER_ON, 1), std::vector<Frame>{LaserOn});
    const auto frames = framesFrom(0);
    EXPECT_LT(std::find(frames.begin(), frames.end(), LaserOn),
              std::find(frames.begin(), frames.end(), LaserOff));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"open", "打开激光器", "关闭激光器"}));
}

class ClosedPort : public LaserCommands
{
};

// A send that fails changes nothing in a command's course: log line, caption and flags as
// after a written frame.
TEST_F(ClosedPort, CommandsRunToTheirEnd)
{
    CVantrelDlg& dlg = createWindow();
    ASSERT_FALSE(dlg.m_ComPort.ComPortIsOpen());
    item(IDC_BTN_MAIN_SHUTTER)->EnableWindow(TRUE);
    enableShutters();

    for (const int id : {IDC_BTN_MAIN_SHUTTER, IDC_BTN_SHUTTER1, IDC_BTN_SHUTTER2, IDC_BTN_SHUTTER3,
                         IDC_BTN_RED_LIGHT, IDC_BTN_CLEAR_ALARM, IDC_BTN_RESET_COUNTER})
        ASSERT_TRUE(click(id));
    dlg.SendMessage(WM_TIMER, POLL_TIMER_ID, 0);

    EXPECT_EQ(dlg.SendFrame(commandFrame(CMD_QUERY_STATUS)), 0);
    for (const int id : {IDC_BTN_MAIN_SHUTTER, IDC_BTN_SHUTTER1, IDC_BTN_SHUTTER2, IDC_BTN_SHUTTER3,
                         IDC_BTN_RED_LIGHT})
        EXPECT_EQ(caption(id), L"关闭") << id;
    EXPECT_EQ(dlg.m_byOutputState, 0x1F);
    EXPECT_EQ(dlg.m_bShutterOpened, 1);
    EXPECT_EQ(dlg.m_bPollEnabled, 1);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"open", "串口打开失败,关闭软件", "开启主光闸", "光闸1开启",
                                        "光闸2开启", "光闸3开启", "红光开启"}));
    EXPECT_EQ(m_boxes.texts(), std::vector<CString>{L"串口打开失败,关闭软件！"});
    EXPECT_TRUE(m_laser.receivedFrames().empty());
}

} // namespace
