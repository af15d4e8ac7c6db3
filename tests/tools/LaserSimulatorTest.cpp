/*
 * Drives the in-process LaserSimulator through a LineClient on its device path, the way the
 * program uses the line. The fixture starts the simulator and opens the line before each test;
 * tests then send frames, read replies, and inspect the simulator's record of received frames.
 * They cover the status report and how commands change it, acknowledgements, a wrong check byte,
 * faults injected for a number of reports, split, delayed and silent replies, raw bytes, a pulled
 * cable, reopening the line, and the order and times of the record.
 */
#include "tools/LaserSimulator.h"
#include "protocol/Protocol.h"
#include "tests/tools/LineClient.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace std::chrono_literals;
using Clock = LaserSimulator::Clock;

// Long enough for a loaded machine under a sanitizer; only waits for something that is due.
constexpr auto Arrival = 5s;
// How long a test listens to be sure that nothing comes.
constexpr auto Quiet = 300ms;

// The acknowledgement every obeyed command expects; its size also serves as the read length.
const Frame ACK{0xF0, 0xE1, 0x69};

class SimulatedLaser : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs without a started laser
        // and an open line.
        ASSERT_TRUE(laser.start()) << laser.error();
        client.reopen(laser.devicePath());
        ASSERT_TRUE(client.isOpen());
    }

    // EXPECT instead of ASSERT because fatal assertions cannot be used in a function returning a
    // value; callers check the size of what came back.
    Frame query()
    {
        EXPECT_TRUE(client.send(commandFrame(CMD_QUERY_STATUS)));
        return client.read(StatusReportLength, Arrival);
    }

    LaserSimulator laser;
    LineClient client;
};

TEST_F(SimulatedLaser, StatusQueryGetsA13ByteReportOfTheLaserState)
{
    EXPECT_EQ(query(),
              (Frame{0xF0, 0xE1, 0x09, 0x00, 0x80, 25, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));

    laser.setStateBits(STS_LASER_ENABLE | STS_EMISSION | STS_COMM);
    laser.setSystemBits(SYS_INITIALISED | SYS_ENABLE_INHIBIT);
    laser.setTemperature(40);
    laser.setAlarmCode(ALARM_HIGH_REFLECTION);
    // 10000 is 0x2710, so the weld count appears in the report as 0x10 then 0x27, low byte first.
    laser.setWeldCount(10000);
    laser.setWaveNumber(7);
    EXPECT_EQ(query(),
              (Frame{0xF0, 0xE1, 0x09, 0x61, 0x82, 40, 0x03, 0x10, 0x27, 0x00, 0x00, 0x07, 0x00}));
}

TEST_F(SimulatedLaser, CommandsAreAcknowledgedAndChangeTheNextReports)
{
    // Each step sends a command, expects the acknowledgement, then checks the next report's state
    // bits, system bits and low weld-count byte; the steps build on one another, so their order
    // matters.
    const struct
    {
        const char* what;
        Frame command;
        std::uint8_t stateBits;
        std::uint8_t systemBits;
        std::uint8_t weldCountLow;
    } steps[] = {
        {"main shutter open", outputStateFrame(OUTPUT_MAIN_SHUTTER), STS_MAIN_SHUTTER,
         SYS_INITIALISED, 0xF4},
        {"all shutters open", outputStateFrame(0x0F),
         STS_MAIN_SHUTTER | STS_SHUTTER1 | STS_SHUTTER2 | STS_SHUTTER3, SYS_INITIALISED, 0xF4},
        {"red light and light mode light no lamp",
         outputStateFrame(OUTPUT_RED_LIGHT | OUTPUT_LIGHT_MODE), 0x00, SYS_INITIALISED, 0xF4},
        {"laser on", commandFrame(CMD_LASER_ON), 0x00, SYS_INITIALISED | SYS_LASER_ON, 0xF4},
        {"laser off", commandFrame(CMD_LASER_OFF), 0x00, SYS_INITIALISED, 0xF4},
        {"counter reset", commandFrame(CMD_RESET_COUNTER), 0x00, SYS_INITIALISED, 0x00},
    };
    // 500 is 0x01F4, so the low weld-count byte stays 0xF4 until the counter reset step makes it
    // 0x00.
    laser.setWeldCount(500);
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(client.send(step.command));
        EXPECT_EQ(client.read(ACK.size(), Arrival), ACK);
        const Frame report = query();
        ASSERT_EQ(report.size(), StatusReportLength);
        EXPECT_EQ(report[StatusStateBits], step.stateBits);
        EXPECT_EQ(report[StatusSystemBits], step.systemBits);
        EXPECT_EQ(report[StatusWeldCount], step.weldCountLow);
    }
}

TEST_F(SimulatedLaser, OtherCommandsAreAcknowledgedWithoutChangingTheReport)
{
    // The report before the commands is the reference that every later command must leave
    // unchanged byte for byte.
    const Frame before = query();
    const Frame commands[] = {
        enableMaskFrame(0x0F, 0x03),   cwPowerFrame(100),
        wavePointFrame(5, 0, 10, 100), waveEndFrame(5, 1),
        pulseParamsFrame(10, 1000),    rampFrame({10, 10, 10, 10, 10, 2}),
        commandFrame(CMD_CLEAR_ALARM),
    };
    for (const Frame& command : commands)
    {
        ASSERT_TRUE(client.send(command));
        // Printed as an int so a failure names the command code as a number, not a character.
        EXPECT_EQ(client.read(ACK.size(), Arrival), ACK) << int(command[FrameCodeByte]);
    }
    EXPECT_EQ(query(), before);
}

TEST_F(SimulatedLaser, FrameWithAWrongCheckByteIsRecordedButNeitherObeyedNorAnswered)
{
    const Frame corrupted{0xE1, 0xF0, 0x01, 0x01, 0x00};
    ASSERT_TRUE(client.send(corrupted));
    // Waiting for the frame in the record means the query below cannot overtake it.
    const auto heard = laser.waitForFrame(CMD_OUTPUT_STATE, Arrival);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->bytes, corrupted);

    // An acknowledgement would come before the report and shift it.
    const Frame report = query();
    ASSERT_EQ(report.size(), StatusReportLength);
    EXPECT_EQ(report[FrameCodeByte], RSP_STATUS);
    EXPECT_EQ(report[StatusStateBits], 0x00);
}

TEST_F(SimulatedLaser, InjectedFaultsLastForTheirNumberOfReports)
{
    laser.setAlarmCode(ALARM_TEMP_LOW);
    // The injected values override for a count of reports: SYS_ALARM for 2, SYS_OPERATION_FAULT
    // for 1, ALARM_TEMP_HIGH for 3; the fourth report shows ALARM_TEMP_LOW, set with setAlarmCode,
    // again.
    laser.injectSystemBits(SYS_ALARM, 2);
    laser.injectSystemBits(SYS_OPERATION_FAULT, 1);
    laser.injectAlarmCode(ALARM_TEMP_HIGH, 3);
    const struct
    {
        std::uint8_t systemBits;
        std::uint8_t alarmCode;
    } expected[] = {
        {SYS_INITIALISED | SYS_ALARM | SYS_OPERATION_FAULT, ALARM_TEMP_HIGH},
        {SYS_INITIALISED | SYS_ALARM, ALARM_TEMP_HIGH},
        {SYS_INITIALISED, ALARM_TEMP_HIGH},
        {SYS_INITIALISED, ALARM_TEMP_LOW},
    };
    for (const auto& report : expected)
    {
        const Frame received = query();
        ASSERT_EQ(received.size(), StatusReportLength);
        EXPECT_EQ(received[StatusSystemBits], report.systemBits);
        EXPECT_EQ(received[StatusAlarmCode], report.alarmCode);
    }
}

TEST_F(SimulatedLaser, SplitReplyArrivesInTwoWritesWithThePauseBetween)
{
    const Frame whole = query();
    // The unsplit report is read first, so its size tells how many bytes remain after the first 5.
    laser.setReplySplit(5, 500ms);
    const Clock::time_point sent = Clock::now();
    ASSERT_TRUE(client.send(commandFrame(CMD_QUERY_STATUS)));

    const Frame first = client.readOnce(Arrival);
    const Frame rest = client.read(whole.size() - first.size(), Arrival);
    const Clock::time_point completed = Clock::now();

    EXPECT_EQ(first, Frame(whole.begin(), whole.begin() + 5));
    EXPECT_EQ(rest, Frame(whole.begin() + 5, whole.end()));
    // Only a lower bound is checked, because a loaded machine may deliver later.
    EXPECT_GE(completed - sent, 500ms);
}

TEST_F(SimulatedLaser, DelayedReplyComesNoSoonerThanItsDelay)
{
    laser.setReplyDelay(300ms);
    const Clock::time_point sent = Clock::now();
    ASSERT_TRUE(client.send(commandFrame(CMD_LASER_ON)));
    EXPECT_EQ(client.read(ACK.size(), Arrival), ACK);
    EXPECT_GE(Clock::now() - sent, 300ms);
}

TEST_F(SimulatedLaser, SilentLaserObeysButAnswersNothing)
{
    laser.setSilent(true);
    ASSERT_TRUE(client.send(commandFrame(CMD_LASER_ON)));
    ASSERT_TRUE(client.send(commandFrame(CMD_QUERY_STATUS)));
    // Seeing the query in the record before listening for Quiet shows the silence is not just a
    // slow reply.
    ASSERT_TRUE(laser.waitForFrame(CMD_QUERY_STATUS, Arrival));
    EXPECT_EQ(client.readOnce(Quiet), Frame{});

    laser.setSilent(false);
    const Frame report = query();
    ASSERT_EQ(report.size(), StatusReportLength);
    EXPECT_EQ(report[FrameCodeByte], RSP_STATUS);
    // The laser-on command sent while silent was still obeyed, so the report shows SYS_LASER_ON.
    EXPECT_EQ(report[StatusSystemBits], SYS_INITIALISED | SYS_LASER_ON);
}

TEST_F(SimulatedLaser, RawBytesReachTheProgramAsSent)
{
    const Frame garbage{0x00, 0xF0, 0xE1, 0x12, 0xFF};
    laser.sendRaw(garbage);
    EXPECT_EQ(client.read(garbage.size(), Arrival), garbage);
}

TEST_F(SimulatedLaser, PulledCableHangsUpTheProgramsLine)
{
    ASSERT_EQ(query().size(), StatusReportLength);
    laser.pullCable();

    // After the cable is pulled the client's line reports a hang-up, and a read then gives end of
    // file or EIO.
    EXPECT_TRUE(client.waitForEvents(Arrival) & POLLHUP);
    std::uint8_t byte;
    errno = 0;
    const ssize_t count = read(client.fd(), &byte, 1);
    EXPECT_TRUE(count == 0 || (count < 0 && errno == EIO)) << count << " " << errno;
}

TEST_F(SimulatedLaser, LineStaysUsableWhenTheProgramReopensIt)
{
    ASSERT_EQ(query().size(), StatusReportLength);
    client.reopen(laser.devicePath());
    ASSERT_TRUE(client.isOpen());
    EXPECT_EQ(query().size(), StatusReportLength);
}

TEST_F(SimulatedLaser, RecordHoldsEveryFrameInOrderWithItsArrivalTime)
{
    const Frame query = commandFrame(CMD_QUERY_STATUS);
    const Frame laserOn = commandFrame(CMD_LASER_ON);
    const Frame reset = commandFrame(CMD_RESET_COUNTER);

    const Clock::time_point firstWritten = Clock::now();
    Frame firstWrite = query;
    firstWrite.insert(firstWrite.end(), laserOn.begin(), laserOn.end());
    // Two junk bytes follow both commands in one write; the record must still hold exactly three
    // frames.
    firstWrite.insert(firstWrite.end(), {0x00, 0x13});
    ASSERT_TRUE(client.send(firstWrite));
    // The pause puts the third frame's arrival after lastWritten, clearly apart from the first
    // write.
    std::this_thread::sleep_for(200ms);
    const Clock::time_point lastWritten = Clock::now();
    ASSERT_TRUE(client.send(reset));

    ASSERT_TRUE(laser.waitForFrameCount(3, Arrival));
    const auto record = laser.receivedFrames();
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(record[0].bytes, query);
    EXPECT_EQ(record[1].bytes, laserOn);
    EXPECT_EQ(record[2].bytes, reset);
    EXPECT_GE(record[0].time, firstWritten);
    EXPECT_LE(record[0].time, record[1].time);
    EXPECT_GE(record[2].time, lastWritten);

    // Replies keep the order of their commands.
    const Frame replies = client.read(StatusReportLength + 2 * ACK.size(), Arrival);
    ASSERT_EQ(replies.size(), StatusReportLength + 2 * ACK.size());
    EXPECT_EQ(replies[FrameCodeByte], RSP_STATUS);
    EXPECT_EQ(Frame(replies.begin() + StatusReportLength, replies.end()),
              (Frame{0xF0, 0xE1, 0x69, 0xF0, 0xE1, 0x69}));

    const auto found = laser.waitForFrame(CMD_RESET_COUNTER, Arrival);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->time, record[2].time);
    EXPECT_FALSE(laser.waitForFrame(CMD_QUERY_STATUS, 50ms, 1));
    // No CMD_CLEAR_ALARM was sent, so the wait ends empty after 50 ms.
    EXPECT_FALSE(laser.waitForFrame(CMD_CLEAR_ALARM, 50ms));
}

} // namespace
