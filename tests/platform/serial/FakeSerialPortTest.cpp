/*
 * Tests a fake port that registers under a COM name, which OpenCommPort opens in place of a device
 * while the fake lives. Each test opens the fake through the ordinary comm calls and drives it
 * from the fake's side: it queues received bytes, posts error flags, forces calls to fail or marks
 * the port gone. The query helper packs ClearCommError's return, error mask and queued-byte count
 * so that one call can be checked at once. The last test uses PortWait to show the handle can be
 * waited on beside a stop event.
 */
#include "platform/testing/FakeSerialPort.h"
#include "PortWait.h"
#include "platform/serial/Comm.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace platform;

// One ClearCommError result: whether the call succeeded, the error flags it returned and the
// number of input bytes queued.
struct Query
{
    bool answered;
    std::uint32_t errors;
    std::uint32_t queued;
};

Query query(HANDLE port)
{
    Query result{};
    COMSTAT status;
    result.answered = ClearCommError(port, &result.errors, &status);
    // cbInQue is read even when the call fails; the gone-port case expects it to be zero then.
    result.queued = status.cbInQue;
    return result;
}

TEST(FakeSerialPort, TakesItsNameWhileItLivesOnceAtATime)
{
    HANDLE port = nullptr;
    {
        // The fake claims COM77 only within this scope; once it is destroyed, the name goes back
        // to the ordinary device lookup.
        FakeSerialPort fake("COM77");
        port = OpenCommPort("COM77");
        ASSERT_NE(port, nullptr);
        EXPECT_TRUE(fake.isOpen());
        // A second open while the first handle is held fails, so the fake admits one handle at a
        // time.
        EXPECT_EQ(OpenCommPort("COM77"), nullptr);
        CloseHandle(port);
        // Closing the handle marks the fake closed again, so the name can be opened anew.
        EXPECT_FALSE(fake.isOpen());
    }
    ::setenv("SERLINK_COM77", "/nonexistent/tty", 1);
    // With the fake destroyed, the variable points COM77 at a path that does not exist, so the
    // open fails instead of reaching a fake.
    EXPECT_EQ(OpenCommPort("COM77"), nullptr);
    ::unsetenv("SERLINK_COM77");
}

TEST(FakeSerialPort, ReportsErrorsOnceAndQueuesBytes)
{
    FakeSerialPort fake("COM77");
    HANDLE port = OpenCommPort("COM77");
    // Four bytes with an embedded NUL, so the queued count comes from the string's length and not
    // from a terminator.
    fake.receive(std::string("ab\0c", 4));
    fake.reportErrors(CE_BREAK);
    const Query first = query(port);
    EXPECT_TRUE(first.answered);
    EXPECT_EQ(first.errors, CE_BREAK);
    EXPECT_EQ(first.queued, 4u);
    // Reading the flags clears them, so a second query sees none.
    EXPECT_EQ(query(port).errors, 0u);

    char bytes[8] = {};
    std::uint32_t count = 0;
    // Reading 3 of the 4 queued bytes leaves 1, which fake.queued() confirms.
    EXPECT_TRUE(ReadFile(port, bytes, 3, &count));
    EXPECT_EQ(std::string(bytes, count), std::string("ab\0", 3));
    EXPECT_EQ(fake.queued(), 1u);
    CloseHandle(port);
}

TEST(FakeSerialPort, ActsOutFailuresTheTestAsksFor)
{
    FakeSerialPort fake("COM77");
    HANDLE port = OpenCommPort("COM77");
    // Each switch makes only its matching call fail while the port stays open.
    fake.failEventMask(true);
    EXPECT_FALSE(SetCommMask(port, EV_RXCHAR));
    fake.refuseLineSettings(true);
    DCB settings;
    EXPECT_FALSE(SetCommState(port, &settings));
    fake.failReads(true);
    fake.receive("x");
    char byte = 0;
    std::uint32_t count = 0;
    // With reads set to fail, a query still succeeds; only ReadFile reports the failure.
    EXPECT_TRUE(query(port).answered);
    EXPECT_FALSE(ReadFile(port, &byte, 1, &count));
    fake.setGone(true);
    // A gone port fails the query with CE_IOE and an empty queue, and writes fail as well.
    const Query gone = query(port);
    EXPECT_FALSE(gone.answered);
    EXPECT_EQ(gone.errors, CE_IOE);
    EXPECT_EQ(gone.queued, 0u);
    EXPECT_FALSE(WriteFile(port, "x", 1, &count));
    CloseHandle(port);
}

// The reader thread waits for a port beside its stop event, as for a terminal.
TEST(FakeSerialPort, CanBeWaitedForWhileInputIsQueuedOrItHasGone)
{
    FakeSerialPort fake("COM77");
    HANDLE port = OpenCommPort("COM77");
    serial_test::PortWait wait(port);
    // Nothing is queued yet, so a zero time-out gives WAIT_TIMEOUT.
    EXPECT_EQ(wait(0), WAIT_TIMEOUT);
    // receive runs on another thread about 20 ms later and wakes the wait as PortReady.
    EXPECT_EQ(wait.during([&] { fake.receive("ab"); }), wait.PortReady);
    char bytes[2];
    std::uint32_t count = 0;
    ReadFile(port, bytes, 1, &count);
    EXPECT_EQ(wait(0), wait.PortReady) << "one byte is left";
    ReadFile(port, bytes, 1, &count);
    EXPECT_EQ(wait(0), WAIT_TIMEOUT);
    fake.receive("c");
    // Purging discards the new byte, so the port is no longer signalled.
    PurgeComm(port, PURGE_RXCLEAR);
    EXPECT_EQ(wait(0), WAIT_TIMEOUT);

    fake.setGone(true);
    // A gone port is signalled even with nothing queued.
    EXPECT_EQ(wait(0), wait.PortReady);
    wait.stop();
    // Both objects are now signalled; the stop event sits first in the wait array, so it is the
    // one reported.
    EXPECT_EQ(wait(0), wait.Stopped);
    CloseHandle(port);
}

} // namespace
