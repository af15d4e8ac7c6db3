/*
 * Checks how the port's reader thread tells its parent window about received bytes and line
 * errors, and how often it asks the port while it waits. Each test opens a port through a fixture,
 * either on a pseudo-terminal line or on a fake port whose bytes, errors and loss the test
 * scripts, then runs the UI thread with runUntil or runFor so that the reader's messages are
 * delivered. The window records each message, and its onMessage handler can read, reply or time
 * the message. fake.queries() counts how often the port was asked. Some tests close the port while
 * a notification is still being sent, to check that the close still finishes.
 */
#include "ComPortFixture.h"

#include "platform/system/Clock.h"
#include "platform/testing/UiTesting.h"
#include "tests/support/Watchdog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace
{

using namespace serlink_test;
using namespace std::chrono_literals;
using platform::UiApplication;
using testing_support::ReceivedMessage;

TEST_F(ComPortOnPty, DataIsToldAgainOnEachPassWhileBytesStayQueued)
{
    ASSERT_EQ(open(), 1);
    line.send("12345");
    // Nothing reads the five bytes, so they stay queued; three notifications show that the reader
    // tells them again on each pass rather than once.
    ASSERT_TRUE(runUntil([&] { return notifications(COMPORT_NOTIFY_DATA) >= 3; }));
    // Every message is the data notification for this port, and each is delivered on the UI
    // thread, not called from the reader thread.
    for (const ReceivedMessage& m : window.messages())
    {
        EXPECT_EQ(m.message, WM_COMPORT_NOTIFY);
        EXPECT_EQ(m.wParam, COMPORT_NOTIFY_DATA);
        EXPECT_EQ(m.lParam, portNumber);
        EXPECT_TRUE(m.onUiThread);
    }

    BYTE buffer[20];
    // ReadData returns the count it read and empties the queue.
    EXPECT_EQ(port.ReadData(buffer, sizeof(buffer)), 5u);
    // Letting a notification posted before the read arrive first keeps it out of the baseline
    // taken next.
    UiApplication::runFor(30);
    const std::size_t afterRead = window.messages().size();
    UiApplication::runFor(100);
    EXPECT_EQ(window.messages().size(), afterRead) << "nothing queued, nothing told";
}

// While nothing reads the bytes, a poll period lies between one notification and the next.
TEST_F(ComPortOnPty, BytesThatStayQueuedAreToldOncePerPollPeriod)
{
    std::vector<std::chrono::steady_clock::time_point> told;
    // Returning 0 without reading keeps the bytes queued, and the recorded times give the gaps
    // between notifications.
    window.onMessage = [&](const ReceivedMessage&)
    {
        told.push_back(std::chrono::steady_clock::now());
        return 0;
    };
    ASSERT_EQ(open(), 1);
    line.send("12345");
    // Six notifications give five gaps. Each must be at least 4.9 ms, just under a 5 ms period, to
    // allow for clock granularity.
    ASSERT_TRUE(runUntil([&] { return told.size() >= 6; }));
    for (std::size_t i = 1; i < told.size(); ++i)
        EXPECT_GE(told[i] - told[i - 1], 4900us) << i;
}

// The handler reads what is queued, and what arrives after its read is told too, however soon.
// Meanwhile the reader asks the port once per notification, not again after a pause.
TEST_F(ComPortOnFake, BytesArrivingAfterTheHandlersReadAreToldAndNothingElseIsAsked)
{
    fake.keepNoErrorCounts();
    // replies goes 3→2 and the fake receives "ack", then 2→1 and it receives another, then 1→0 and
    // it receives nothing. So "status" plus two acks make exactly three data notifications.
    int replies = 3;
    window.onMessage = [&](const ReceivedMessage&)
    {
        BYTE buffer[20];
        port.ReadData(buffer, sizeof(buffer));
        if (--replies > 0)
            fake.receive("ack");
        return 0;
    };
    ASSERT_TRUE(openWithReaderRunning());
    // Its first look, after which an idle port is not asked again.
    ASSERT_TRUE(runUntil([&] { return fake.queries() > 0; }));
    const std::size_t queriesBefore = fake.queries();
    fake.receive("status");
    ASSERT_TRUE(runUntil([&] { return notifications(COMPORT_NOTIFY_DATA) == 3; }));
    UiApplication::runFor(50);
    EXPECT_EQ(notifications(COMPORT_NOTIFY_DATA), 3u);
    // Each notification costs one query by the reader and one by ReadData, so six over the
    // baseline. A further look after a pause would make seven.
    EXPECT_EQ(fake.queries() - queriesBefore, 3u + 3u) << "the reader's and ReadData's";
}

TEST_F(ComPortOnPty, NotificationsNeverNestEvenWhenTheHandlerRunsAnEventLoop)
{
    int depth = 0;
    int deepest = 0;
    window.onMessage = [&](const ReceivedMessage&)
    {
        // depth counts the handlers on the stack at once. A notification dispatched inside runFor
        // would raise deepest to 2.
        deepest = std::max(deepest, ++depth);
        UiApplication::runFor(20);
        --depth;
        return 0;
    };
    ASSERT_EQ(open(), 1);
    line.send("x");
    // Ten seconds, since each handler spends at least 20 ms in its own loop.
    ASSERT_TRUE(runUntil([&] { return notifications(COMPORT_NOTIFY_DATA) >= 4; }, 10000));
    EXPECT_EQ(deepest, 1);
}

class ComPortLineError : public ComPortOnFake, public testing::WithParamInterface<std::uint32_t>
{
};

TEST_P(ComPortLineError, WithNothingQueuedIsToldOnce)
{
    ASSERT_EQ(open(), 1);
    // The errors are reported with no byte queued.
    fake.reportErrors(GetParam());
    ASSERT_TRUE(runUntil([&] { return notifications(COMPORT_NOTIFY_ERROR) > 0; }));
    UiApplication::runFor(100);
    // Exactly one message after a further 100 ms, so the error is not told again on later polls.
    ASSERT_EQ(window.messages().size(), 1u);
    EXPECT_EQ(window.messages()[0].wParam, COMPORT_NOTIFY_ERROR);
    EXPECT_EQ(window.messages()[0].lParam, portNumber);
}

// The last value joins parity with another bit, so a mask with more than one bit set is also told
// once.
INSTANTIATE_TEST_SUITE_P(Errors, ComPortLineError,
                         testing::Values(0x0004u /* parity */, 0x0010u /* break */,
                                         0x0400u /* I/O */, 0x0004u | 0x0002u));

TEST_F(ComPortOnFake, OverrunFramingAndBufferOverflowAreClearedUntold)
{
    ASSERT_EQ(open(), 1);
    fake.reportErrors(platform::CE_OVERRUN | platform::CE_FRAME | platform::CE_RXOVER);
    const std::size_t before = fake.queries();
    // More than two queries past the baseline means the reader has passed over the errors several
    // times.
    ASSERT_TRUE(runUntil([&] { return fake.queries() > before + 2; }));
    UiApplication::runFor(20);
    EXPECT_TRUE(window.messages().empty());
    // 0xFFFF shows that ClearCommError wrote the mask. Zero means the reader had already cleared
    // the errors.
    std::uint32_t errors = 0xFFFF;
    platform::COMSTAT status;
    platform::ClearCommError(port.GetComHandle(), &errors, &status);
    EXPECT_EQ(errors, 0u);
}

TEST_F(ComPortOnFake, ErrorWithBytesQueuedIsToldAsData)
{
    ASSERT_EQ(open(), 1);
    fake.receive("x");
    fake.reportErrors(platform::CE_BREAK);
    // With a byte queued, the data notification is sent instead, and no error notification is sent
    // at all.
    ASSERT_TRUE(runUntil([&] { return notifications(COMPORT_NOTIFY_DATA) >= 3; }));
    EXPECT_EQ(notifications(COMPORT_NOTIFY_ERROR), 0u);
}

TEST_F(ComPortOnFake, WithoutAWindowTheThreadPollsAndTellsNobody)
{
    // The record carries a zero window, so the reader has nobody to tell.
    ASSERT_EQ(port.OpenComPort(recordFor(0, portNumber)), 1);
    fake.receive("abc");
    const std::size_t before = fake.queries();
    ASSERT_TRUE(runUntil([&] { return fake.queries() >= before + 5; }));
    EXPECT_TRUE(window.messages().empty());
    // With no parent, NotifyParent gives 0.
    EXPECT_EQ(port.NotifyParent(WM_COMPORT_NOTIFY, COMPORT_NOTIFY_DATA, portNumber), 0);
}

TEST_F(ComPortOnFake, NotifyParentGivesTheWindowsAnswer)
{
    // Answering lParam + 1 means a result of 17 for lParam 16 proves the handler's own value comes
    // back.
    window.onMessage = [](const ReceivedMessage& m) { return static_cast<LRESULT>(m.lParam + 1); };
    ASSERT_EQ(port.OpenComPort(recordFor(window.hwnd(), portNumber)), 1);
    EXPECT_EQ(port.NotifyParent(WM_COMPORT_NOTIFY, COMPORT_NOTIFY_DATA, 16), 17);
}

// How often the fake port is asked while the UI thread runs for the given time.
std::size_t queriesWhile(const platform::FakeSerialPort& fake, unsigned ms,
                         std::chrono::steady_clock::duration& elapsed)
{
    const std::size_t before = fake.queries();
    // elapsed is the real time taken, which callers divide by ErrorCheckPeriod to bound the count.
    elapsed = timeOf([&] { UiApplication::runFor(ms); });
    return fake.queries() - before;
}

// While nothing arrives, the reader asks only for errors that bring no byte, every 100 ms.
constexpr auto ErrorCheckPeriod = 100ms;

TEST_F(ComPortOnFake, IdlePortIsAskedOnlyForItsErrorsNowAndThen)
{
    ASSERT_TRUE(openWithReaderRunning());
    std::chrono::steady_clock::duration elapsed;
    const std::size_t queries = queriesWhile(fake, 600, elapsed);
    EXPECT_GE(queries, 2u) << "line errors are still looked for";
    // Over about 600 ms a 100 ms check allows about six queries, plus two for checks at either
    // edge. Polling every 5 ms would give about 120.
    EXPECT_LE(queries, std::size_t(elapsed / ErrorCheckPeriod) + 2) << "no 5 ms polling";
    EXPECT_TRUE(window.messages().empty());
}

TEST_F(ComPortOnFake, PortThatCountsNoErrorsSleepsUntilBytesOrItsLoss)
{
    fake.keepNoErrorCounts();
    window.onMessage = [&](const ReceivedMessage&)
    {
        BYTE buffer[20];
        port.ReadData(buffer, sizeof(buffer));
        return 0;
    };
    ASSERT_TRUE(openWithReaderRunning());
    std::chrono::steady_clock::duration elapsed;
    // One query at most, against the two or more that an idle port keeping error counts gets.
    EXPECT_LE(queriesWhile(fake, 600, elapsed), 1u) << "an idle port is not asked at all";

    fake.receive("abc");
    ASSERT_TRUE(runUntil([&] { return notifications(COMPORT_NOTIFY_DATA) == 1; }));
    // The loss must still wake the sleeping reader and be told as an error.
    fake.setGone(true);
    ASSERT_TRUE(runUntil([&] { return notifications(COMPORT_NOTIFY_ERROR) == 1; }));
}

TEST_F(ComPortOnFake, DeviceLossIsToldOncePerLossAndPollingGoesOnCalmly)
{
    ASSERT_EQ(open(), 1);
    fake.setGone(true);
    ASSERT_TRUE(runUntil([&] { return notifications(COMPORT_NOTIFY_ERROR) == 1; }));
    std::chrono::steady_clock::duration elapsed;
    const std::size_t queries = queriesWhile(fake, 600, elapsed);
    // Still one after 600 ms of further polling: a lost port is told once, not on every look.
    EXPECT_EQ(notifications(COMPORT_NOTIFY_ERROR), 1u);
    EXPECT_GE(queries, 2u) << "the thread goes on asking";
    EXPECT_LE(queries, std::size_t(elapsed / ErrorCheckPeriod) + 2)
        << "a port that has gone stays ready: no spinning on it";

    // Bringing the device back and letting the reader look at it twice makes the next loss a new
    // one, told a second time.
    fake.setGone(false);
    const std::size_t back = fake.queries();
    ASSERT_TRUE(runUntil([&] { return fake.queries() > back + 1; }));
    fake.setGone(true);
    ASSERT_TRUE(runUntil([&] { return notifications(COMPORT_NOTIFY_ERROR) == 2; }));
}

// Taken by value so the sort leaves the caller's vector alone. With the callers' 9 or 5 entries,
// index size/2 (4 or 2) is the true median.
double medianMs(std::vector<std::chrono::steady_clock::duration> times)
{
    std::sort(times.begin(), times.end());
    return std::chrono::duration<double, std::milli>(times[times.size() / 2]).count();
}

// The reader sleeps until bytes come, and is woken by them, not by its next look for errors.
TEST_F(ComPortOnPty, BytesArrivingOnAnIdlePortAreToldAtOnce)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point told;
    window.onMessage = [&](const ReceivedMessage&)
    {
        // The time is taken before the read, so it marks when the notification arrived.
        told = Clock::now();
        BYTE buffer[20];
        port.ReadData(buffer, sizeof(buffer));
        return 0;
    };
    ASSERT_TRUE(openWithReaderRunning());
    std::vector<Clock::duration> delays;
    for (int i = 0; i < 9; ++i)
    {
        // Waits 30, 37, … 86 ms, so the sends fall at different points of the reader's period.
        UiApplication::runFor(30 + 7 * i); // somewhere in the reader's 100 ms
        const std::size_t before = notifications(COMPORT_NOTIFY_DATA);
        const Clock::time_point sent = Clock::now();
        line.send("x");
        ASSERT_TRUE(runUntil([&] { return notifications(COMPORT_NOTIFY_DATA) > before; }));
        delays.push_back(told - sent);
    }
    EXPECT_LT(medianMs(delays), 25.0) << "a wake every 100 ms would take 50 ms on the median";
    // The handler empties the queue each time, so nine sends give exactly nine notifications and
    // none are repeated.
    EXPECT_EQ(notifications(COMPORT_NOTIFY_DATA), 9u) << "read at once, told once";
}

TEST_F(ComPortOnPty, ClosingAnIdlePortEndsItsReaderAtOnce)
{
    std::vector<std::chrono::steady_clock::duration> closes;
    for (int i = 0; i < 5; ++i)
    {
        // Each pass opens a fresh port, and the reader settles into its idle wait before the close
        // is timed.
        ASSERT_TRUE(openWithReaderRunning());
        UiApplication::runFor(20);
        closes.push_back(timeOf([&] { port.CloseComPort(); }));
        traces.clear();
    }
    EXPECT_LT(medianMs(closes), 25.0) << "the stop event wakes the reader's wait";
}

TEST_F(ComPortOnPty, PulledCableIsToldOnceAndTransfersFailWithinTheirTimeOuts)
{
    ASSERT_EQ(open(), 1);
    // Closing the master makes the slave see a hang-up.
    line.closeMaster();
    ASSERT_TRUE(runUntil([&] { return notifications(COMPORT_NOTIFY_ERROR) == 1; }));
    UiApplication::runFor(100);
    EXPECT_EQ(notifications(COMPORT_NOTIFY_ERROR), 1u);
    // The hang-up is not taken for bytes.
    EXPECT_EQ(notifications(COMPORT_NOTIFY_DATA), 0u);

    BYTE buffer[20];
    // On the lost line ReadData returns 0 within 1.5 s rather than blocking.
    EXPECT_LT(timeOf([&] { EXPECT_EQ(port.ReadData(buffer, sizeof(buffer)), 0u); }), 1500ms);
    BYTE frame[] = {0xE1, 0xF0, 0x07};
    // A failed write makes SendData return 0 and trace both its own error and the write's errno
    // text.
    EXPECT_LT(timeOf([&] { EXPECT_EQ(port.SendData(frame, sizeof(frame)), 0); }), 2500ms);
    EXPECT_TRUE(traces.contains("Error:SendData()!"));
    EXPECT_TRUE(traces.contains("write " + line.slavePath() + ": " + std::strerror(EIO)));
    EXPECT_EQ(countOf(traces, "ioctl(FIONREAD) " + line.slavePath() + ": " + std::strerror(EIO)),
              1u)
        << "the loss is told once, however often the port is asked";
    EXPECT_LT(timeOf([&] { EXPECT_EQ(port.CloseComPort(), 1); }), 2s);
}

TEST_F(ComPortOnFake, CloseOnUiThreadWhileReaderWaitsInsideANotification)
{
    testing_support::Watchdog watchdog(30s);
    ASSERT_EQ(open(), 1);
    fake.receive("x");
    // The reader thread is now blocked in its send to this thread, which serves nothing.
    while (!platform::testing::sendsPending())
        platform::sleepMs(1);
    // The reader is blocked sending to this thread. CloseComPort must serve that send while it
    // waits for the reader, or neither could finish.
    EXPECT_EQ(port.CloseComPort(), 1);
    EXPECT_EQ(notifications(COMPORT_NOTIFY_DATA), 1u) << "served during the close";
    // The exit trace carries the reader's thread id, so it shows that this port's reader reached
    // its end.
    EXPECT_TRUE(traces.contains("Thread_CheckRead " + std::to_string(port.GetCurThreadId()) +
                                " Stop and Exit.."));
    // The close also closed the fake port.
    EXPECT_FALSE(fake.isOpen());
}

TEST_F(ComPortOnFake, CloseWaitsForAHandlerThatTakesItsTime)
{
    testing_support::Watchdog watchdog(30s);
    std::atomic<bool> handlerRunning{false};
    window.onMessage = [&](const ReceivedMessage&)
    {
        // The flag spans the handler's 100 ms sleep, so a close that returned during the sleep
        // would still see it set.
        handlerRunning = true;
        // The status receiver waits 200 ms before it reads; meanwhile the line closes.
        platform::sleepMs(100);
        handlerRunning = false;
        return 0;
    };
    ASSERT_EQ(open(), 1);
    fake.receive("x");
    while (!platform::testing::sendsPending())
        platform::sleepMs(1);
    EXPECT_EQ(port.CloseComPort(), 1);
    // The close came back only after the handler had finished.
    EXPECT_FALSE(handlerRunning);
    EXPECT_EQ(port.ComPortIsOpen(), 0);
}

} // namespace
