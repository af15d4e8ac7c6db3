/*
 * Runs the comm calls against a real pseudo-terminal that PtyPair attaches as COM41, so reads,
 * writes, settings and waits go through the kernel driver. The fixture opens the port and sets its
 * time-outs in SetUp and closes it in TearDown. Each test drives the far end through line: it
 * sends and receives bytes, reads back the driver's termios, or closes the master to make the
 * device vanish. Bytes sent from the far end reach the port's queue only after a delay, so
 * waitQueued polls ClearCommError before a test reads.
 */
#include "PortWait.h"
#include "platform/serial/Comm.h"
#include "platform/serial/LineSettings.h"
#include "platform/system/Clock.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TimeOf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include <termios.h>

namespace
{

using namespace platform;
using namespace std::chrono_literals;
using testing_support::PtyPair;

// PortNumber goes to attachAs and PortName to OpenCommPort, so the two must name the same port.
constexpr int PortNumber = 41;
constexpr const char* PortName = "COM41";

using testing_support::timeOf;

// A pseudo-terminal opened as COM41, with the time-outs that the serial library uses.
class TtySerialDevice : public testing::Test
{
protected:
    void SetUp() override
    {
        line.attachAs(PortNumber);
        port = OpenCommPort(PortName);
        ASSERT_NE(port, nullptr);
        // Read interval MAXDWORD with a read total of 1000 ms: a read returns queued bytes at once
        // and waits about a second only when none are queued; writes get 2000 ms.
        const COMMTIMEOUTS timeouts{MAXDWORD, 0, 1000, 0, 2000};
        ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    }

    void TearDown() override { CloseHandle(port); }

    // answered, when given, receives whether the call succeeded; the status is returned either
    // way.
    COMSTAT query(bool* answered = nullptr)
    {
        std::uint32_t errors = 0;
        COMSTAT status;
        const bool ok = ClearCommError(port, &errors, &status);
        if (answered != nullptr)
            *answered = ok;
        return status;
    }

    // The far end's bytes travel through the kernel; wait until they are queued.
    void waitQueued(std::uint32_t count)
    {
        // Polls up to 2000 times at 1 ms, about two seconds, then asserts the exact count, so too
        // many bytes fail as well as too few.
        for (int i = 0; i < 2000 && query().cbInQue < count; ++i)
            sleepMs(1);
        ASSERT_EQ(query().cbInQue, count);
    }

    std::string read(std::uint32_t length)
    {
        // The buffer is sized to the request, then shrunk to the count ReadFile reported.
        std::string bytes(length, '\0');
        std::uint32_t got = 0;
        EXPECT_TRUE(ReadFile(port, bytes.data(), length, &got));
        bytes.resize(got);
        return bytes;
    }

    PtyPair line;
    HANDLE port = nullptr;
};

TEST_F(TtySerialDevice, OpenIsExclusiveUntilClosed)
{
    // SetUp already holds the port, so a second open fails until that handle is closed.
    EXPECT_EQ(OpenCommPort(PortName), nullptr);
    CloseHandle(port);
    port = OpenCommPort(PortName);
    EXPECT_NE(port, nullptr);
}

TEST(TtySerialDeviceOpen, FailsForMissingDeviceOrOneThatIsNoTerminal)
{
    // A path that does not exist and a device that is no terminal both fail the open.
    for (const char* path : {"/nonexistent/ttyS9", "/dev/null"})
    {
        ::setenv("SERLINK_COM42", path, 1);
        EXPECT_EQ(OpenCommPort("COM42"), nullptr) << path;
    }
    ::unsetenv("SERLINK_COM42");
    // A name that is not COMn, or no name at all, also fails.
    EXPECT_EQ(OpenCommPort("LPT1"), nullptr);
    EXPECT_EQ(OpenCommPort(nullptr), nullptr);
}

TEST_F(TtySerialDevice, LineIsRawAndBinaryBothWays)
{
    // All 256 byte values, so any translation of control characters or line ends would show up.
    std::string every(256, '\0');
    for (int i = 0; i < 256; ++i)
        every[i] = static_cast<char>(i);
    line.send(every);
    waitQueued(256);
    EXPECT_EQ(read(256), every);

    std::uint32_t written = 0;
    EXPECT_TRUE(WriteFile(port, every.data(), 256, &written));
    EXPECT_EQ(written, 256u);
    EXPECT_EQ(line.receive(256), every);
}

// Builds a DCB from just the fields under test; the defaults give no parity checking and RTS
// enabled.
DCB settingsOf(std::uint32_t baud, std::uint8_t size, std::uint8_t parity, std::uint8_t stop,
               std::uint32_t check = 0, std::uint32_t rts = RTS_CONTROL_ENABLE)
{
    DCB settings;
    settings.BaudRate = baud;
    settings.ByteSize = size;
    settings.Parity = parity;
    settings.StopBits = stop;
    settings.fParity = check;
    settings.fRtsControl = rts;
    return settings;
}

// A pseudo-terminal takes every speed, stop bits, parity checking and flow control, but
// keeps 8 data bits without parity; the other settings are covered by LineSettings.
TEST_F(TtySerialDevice, SettingsReachTheDriverAndReadBack)
{
    for (const DCB& settings :
         {settingsOf(9600, 8, NOPARITY, ONESTOPBIT),
          settingsOf(115200, 8, NOPARITY, TWOSTOPBITS, 1),
          settingsOf(57600, 8, NOPARITY, ONESTOPBIT, 0, RTS_CONTROL_HANDSHAKE),
          settingsOf(300, 8, NOPARITY, ONESTOPBIT, 0, RTS_CONTROL_DISABLE)})
    {
        SCOPED_TRACE(settings.BaudRate);
        ASSERT_TRUE(SetCommState(port, &settings));
        const termios driver = line.lineSettings();
        // The termios the driver holds must equal the one termiosLineOf computes for the same
        // settings.
        EXPECT_EQ(lineOf(driver), termiosLineOf(settings));
        DCB back;
        // GetCommState checks the reverse conversion from the driver, including RTS control.
        ASSERT_TRUE(GetCommState(port, &back));
        EXPECT_EQ(back.BaudRate, settings.BaudRate);
        EXPECT_EQ(back.ByteSize, settings.ByteSize);
        EXPECT_EQ(back.Parity, settings.Parity);
        EXPECT_EQ(back.StopBits, settings.StopBits);
        EXPECT_EQ(back.fParity, settings.fParity);
        EXPECT_EQ(back.fRtsControl, settings.fRtsControl);
    }
}

TEST_F(TtySerialDevice, RefusedSettingsLeaveTheLineAsItWas)
{
    const DCB good = settingsOf(9600, 8, NOPARITY, ONESTOPBIT);
    ASSERT_TRUE(SetCommState(port, &good));
    // The driver's settings after a good call, compared once every bad setting has been refused.
    const termios before = line.lineSettings();
    // Invalid for every driver, then valid but not taken by a pseudo-terminal.
    for (const DCB& bad :
         {settingsOf(14400, 8, NOPARITY, ONESTOPBIT), settingsOf(9600, 9, NOPARITY, ONESTOPBIT),
          settingsOf(9600, 8, NOPARITY, ONE5STOPBITS), settingsOf(19200, 7, NOPARITY, TWOSTOPBITS),
          settingsOf(19200, 8, EVENPARITY, TWOSTOPBITS, 1)})
    {
        EXPECT_FALSE(SetCommState(port, &bad)) << bad.BaudRate << " " << int(bad.ByteSize) << " "
                                               << int(bad.Parity) << " " << int(bad.StopBits);
    }
    const termios after = line.lineSettings();
    // Equal lines show that no refused call applied part of its settings.
    EXPECT_EQ(lineOf(after), lineOf(before));
}

TEST_F(TtySerialDevice, ReadReturnsQueuedBytesAtOnce)
{
    line.send("0123456789abc");
    waitQueued(13);
    std::string bytes;
    // The read asks for 20 bytes but returns the 13 queued ones without waiting for more.
    const auto took = timeOf([&] { bytes = read(20); });
    EXPECT_EQ(bytes, "0123456789abc");
    EXPECT_LT(took, 500ms);
}

TEST_F(TtySerialDevice, ReadWaitsForTheTimeOutOnlyWhenNothingIsQueued)
{
    std::string bytes;
    const auto idle = timeOf([&] { bytes = read(20); });
    EXPECT_TRUE(bytes.empty());
    // Nothing is queued, so the read waits out the 1000 ms total; the bounds leave slack for
    // scheduling.
    EXPECT_GE(idle, 900ms);
    EXPECT_LT(idle, 10s);

    // A byte sent after about 100 ms ends the read early with that byte.
    std::thread farEnd(
        [&]
        {
            sleepMs(100);
            line.send("x");
        });
    const auto early = timeOf([&] { bytes = read(20); });
    farEnd.join();
    EXPECT_EQ(bytes, "x");
    EXPECT_LT(early, idle);
}

TEST_F(TtySerialDevice, ReadWithoutTotalTimeOutDoesNotWait)
{
    // Every read time-out is zero apart from the MAXDWORD interval, so the read returns at once
    // even with nothing queued.
    const COMMTIMEOUTS immediate{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(port, &immediate);
    std::string bytes;
    EXPECT_LT(timeOf([&] { bytes = read(20); }), 500ms);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(TtySerialDevice, QueryCountsQueuedBytesAndPurgeDiscardsThem)
{
    bool answered = false;
    EXPECT_EQ(query(&answered).cbInQue, 0u);
    EXPECT_TRUE(answered);
    line.send("12345");
    waitQueued(5);
    // The purge discards the 5 bytes already queued.
    EXPECT_TRUE(PurgeComm(port, PURGE_RXCLEAR));
    EXPECT_EQ(query().cbInQue, 0u);
}

TEST_F(TtySerialDevice, PseudoTerminalReportsNoLineErrorsAndAcceptsDtr)
{
    // Preset to non-zero so the check proves ClearCommError wrote zero.
    std::uint32_t errors = 0xFFFF;
    COMSTAT status;
    EXPECT_TRUE(ClearCommError(port, &errors, &status));
    EXPECT_EQ(errors, 0u);
    EXPECT_FALSE(platform::countsLineErrors(port)) << "so nobody need ask it for errors";
    EXPECT_TRUE(EscapeCommFunction(port, SETDTR));
    // The test checks only that these calls report success on a pseudo-terminal.
    EXPECT_TRUE(SetupComm(port, 5120, 5120));
    EXPECT_TRUE(SetCommMask(port, EV_RXCHAR | EV_BREAK));
}

TEST_F(TtySerialDevice, WriteGivesUpAfterItsTimeOutAndStillSucceeds)
{
    // A write total of 200 ms against 4 MiB with no reader: the write stops at its time-out after
    // writing part, yet returns true with the partial count.
    const COMMTIMEOUTS shortWrite{MAXDWORD, 0, 1000, 0, 200};
    SetCommTimeouts(port, &shortWrite);
    // Nobody reads the far end, so the line's buffers fill up.
    const std::string big(4 << 20, 'w');
    std::uint32_t written = 0;
    bool ok = false;
    const auto took = timeOf([&] { ok = WriteFile(port, big.data(), big.size(), &written); });
    EXPECT_TRUE(ok);
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, big.size());
    EXPECT_GE(took, 200ms);
    EXPECT_LT(took, 10s);
}

TEST_F(TtySerialDevice, DeviceThatHasGoneFailsQueriesReadsAndWrites)
{
    // Closing the master makes the port fail as a vanished device does.
    line.closeMaster();
    std::uint32_t errors = 0;
    COMSTAT status;
    // Preset to 7 to prove the failing query sets the queue count to zero.
    status.cbInQue = 7;
    EXPECT_FALSE(ClearCommError(port, &errors, &status));
    EXPECT_EQ(errors, CE_IOE);
    EXPECT_EQ(status.cbInQue, 0u);

    char buffer[8];
    // count starts at 99 to prove a failed read sets it to zero; the read fails at once instead of
    // waiting out the one-second time-out.
    std::uint32_t count = 99;
    EXPECT_LT(timeOf([&] { EXPECT_FALSE(ReadFile(port, buffer, sizeof(buffer), &count)); }), 500ms);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(WriteFile(port, "abc", 3, &count));
}

// The port is signalled while input is queued or the line has failed, so that a thread can
// wait for it beside an event.
TEST_F(TtySerialDevice, CanBeWaitedForUntilBytesArriveOrTheLineFails)
{
    serial_test::PortWait wait(port);
    // Nothing is queued, so a 20 ms wait times out.
    EXPECT_EQ(wait(20), WAIT_TIMEOUT);
    EXPECT_EQ(wait.during([&] { line.send("x"); }), wait.PortReady);
    EXPECT_EQ(read(20), "x");
    // Once the byte is read, the port is no longer signalled.
    EXPECT_EQ(wait(0), WAIT_TIMEOUT);
    // Closing the far end signals the port as a failed line.
    EXPECT_EQ(wait.during([&] { line.closeMaster(); }), wait.PortReady);
}

TEST_F(TtySerialDevice, ConfigurationRecordHoldsTheLineSettings)
{
    const DCB settings = settingsOf(4800, 8, NOPARITY, TWOSTOPBITS, 1);
    ASSERT_TRUE(SetCommState(port, &settings));
    COMMCONFIG config;
    // A size of 1 is too small: the call fails and reports the size it needs, which the second
    // call then uses.
    std::uint32_t size = 1;
    EXPECT_FALSE(GetCommConfig(port, &config, &size));
    EXPECT_EQ(size, sizeof(COMMCONFIG));
    ASSERT_TRUE(GetCommConfig(port, &config, &size));
    EXPECT_EQ(config.dcb.BaudRate, 4800u);
    EXPECT_EQ(config.dcb.StopBits, TWOSTOPBITS);
    EXPECT_EQ(config.dcb.fParity, 1u);
    // A null handle fails.
    EXPECT_EQ(GetCommConfig(nullptr, &config, &size), false);
}

} // namespace
