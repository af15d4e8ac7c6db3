/*
 * Checks how messages reach a window across threads. A send from another thread blocks until the
 * UI thread serves it through runUntil, pumpOne or waitServingSends, and then gets the handler's
 * return value; a send on the UI thread runs the handler at once. RecordingWindow keeps each
 * message it receives, with whether it arrived on the UI thread, and its onMessage callback gives
 * the result. SendingThread starts its send when constructed and joins in its destructor, so each
 * test keeps the loop running until the send has returned. Further tests cover posting order,
 * handles of destroyed windows and runUntil's timeout.
 */
#include "platform/system/Clock.h"
#include "platform/testing/UiTesting.h"
#include "platform/ui/Message.h"
#include "platform/ui/UiApplication.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{

using platform::UiApplication;
using testing_support::ReceivedMessage;
using testing_support::RecordingWindow;
using namespace std::chrono_literals;

constexpr UINT TestMessage = WM_USER + 7;

// A send from another thread, whose result the test collects when it has returned.
class SendingThread
{
public:
    // The thread starts inside the constructor. This works because m_result and m_returned are
    // declared before m_thread, so they are initialised before the lambda can touch them.
    SendingThread(HWND hwnd, WPARAM wParam)
        : m_thread(
              [this, hwnd, wParam]
              {
                  // Blocks until the UI thread serves the message or the send is given up.
                  // m_returned is set after m_result, so a reader that sees returned() true also
                  // sees the result.
                  m_result = SendMessage(hwnd, TestMessage, wParam, 0);
                  m_returned = true;
              })
    {
    }
    // Blocks until the send has returned, so a test must have served it first or the destructor
    // waits as long as the send does.
    ~SendingThread() { m_thread.join(); }

    bool returned() const { return m_returned; }
    LRESULT result() const { return m_result; }

private:
    // Stays -1 until the send returns.
    std::atomic<LRESULT> m_result{-1};
    std::atomic<bool> m_returned{false};
    std::thread m_thread;
};

void waitUntilSendIsQueued()
{
    // Polls without a time limit, for tests that must know the send is waiting before they act.
    while (!platform::testing::sendsPending())
        platform::sleepMs(1);
}

TEST(WindowRegistry, HandlesAreNeverReused)
{
    std::vector<HWND> handles;
    // Each window is destroyed at the end of its iteration, so the next one is created after the
    // previous handle went stale.
    for (int i = 0; i < 3; ++i)
    {
        RecordingWindow window;
        EXPECT_EQ(platform::targetOf(window.hwnd()), &window);
        handles.push_back(window.hwnd());
    }
    EXPECT_NE(handles[0], 0u);
    // Handles grow strictly, so a new window never gets the handle of one that is gone.
    EXPECT_LT(handles[0], handles[1]);
    EXPECT_LT(handles[1], handles[2]);
    for (HWND stale : handles)
        EXPECT_EQ(platform::targetOf(stale), nullptr);
}

TEST(CrossThreadSend, HandlerRunsOnUiThreadAndSenderGetsItsResult)
{
    RecordingWindow window;
    // The handler doubles wParam, so the send of 21 expects 42.
    window.onMessage = [](const ReceivedMessage& m) { return static_cast<LRESULT>(m.wParam * 2); };
    SendingThread sender(window.hwnd(), 21);
    // The send can only complete while this loop runs on the UI thread; the predicate ends the
    // loop once the sender has its result.
    ASSERT_TRUE(UiApplication::runUntil([&] { return sender.returned(); }, 5000));
    EXPECT_EQ(sender.result(), 42);
    ASSERT_EQ(window.messages().size(), 1u);
    EXPECT_TRUE(window.messages()[0].onUiThread);
}

TEST(CrossThreadSend, SendOnUiThreadRunsHandlerAtOnce)
{
    RecordingWindow window;
    window.onMessage = [](const ReceivedMessage&) { return 7; };
    // No loop runs here: on the UI thread the send calls the handler directly and returns its 7.
    EXPECT_EQ(SendMessageA(window.hwnd(), TestMessage, 0, 0), 7);
    EXPECT_EQ(window.messages().size(), 1u);
}

TEST(CrossThreadSend, SendToHandleOfNoWindowGivesZeroAtOnce)
{
    HWND stale = 0;
    {
        RecordingWindow gone;
        stale = gone.hwnd();
    }
    // Both the null handle and a destroyed window's handle must give 0 from either thread without
    // waiting; otherwise the join below would hang, since nothing serves the send.
    for (HWND hwnd : {HWND(0), stale})
    {
        EXPECT_EQ(SendMessage(hwnd, TestMessage, 1, 1), 0);
        LRESULT fromOtherThread = -1;
        std::thread([&] { fromOtherThread = SendMessage(hwnd, TestMessage, 1, 1); }).join();
        EXPECT_EQ(fromOtherThread, 0);
    }
}

TEST(CrossThreadSend, PlainSleepServesNothingButPumpDoes)
{
    RecordingWindow window;
    SendingThread sender(window.hwnd(), 1);
    waitUntilSendIsQueued();
    // A plain sleep on the UI thread runs no loop, so the queued send stays unserved.
    platform::sleepMs(30);
    EXPECT_TRUE(window.messages().empty());
    EXPECT_FALSE(sender.returned());

    // pumpOne serves the waiting send and reports that it did something.
    EXPECT_TRUE(UiApplication::pumpOne());
    EXPECT_EQ(window.messages().size(), 1u);
    // The handler has run, but the sender sets its flag on its own thread; this waits for it.
    ASSERT_TRUE(UiApplication::runUntil([&] { return sender.returned(); }, 5000));
}

TEST(CrossThreadSend, PumpTellsWhenNothingWasWaiting)
{
    // Drains whatever earlier tests left queued, at most 1000 messages, so the final call must
    // find nothing.
    for (int i = 0; i < 1000 && UiApplication::pumpOne(); ++i)
    {
    }
    EXPECT_FALSE(UiApplication::pumpOne());
}

TEST(CrossThreadSend, SendsOfManyThreadsEachGetTheirOwnAnswer)
{
    RecordingWindow window;
    window.onMessage = [](const ReceivedMessage& m)
    { return static_cast<LRESULT>(m.wParam + 1000); };
    constexpr int Threads = 4;
    constexpr int SendsEach = 25;
    std::atomic<int> wrong{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < SendsEach; ++i)
                {
                    // Tags are unique across threads. Thread 2's fourth send carries 2*25+3 = 53
                    // and must get 1053 back, so an answer handed to the wrong sender counts as
                    // wrong.
                    const WPARAM tag = static_cast<WPARAM>(t * SendsEach + i);
                    if (SendMessage(window.hwnd(), TestMessage, tag, 0) != LRESULT(tag + 1000))
                        ++wrong;
                }
                ++finished;
            });
    // Kept rather than asserted at once, because the threads must be joined first: leaving with
    // joinable std::thread objects calls std::terminate.
    const bool allReturned = UiApplication::runUntil([&] { return finished == Threads; }, 20000);
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(allReturned);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(window.messages().size(), std::size_t(Threads * SendsEach));
}

TEST(CrossThreadSend, NestedEventLoopInsideHandlerServesFurtherSends)
{
    RecordingWindow outer;
    RecordingWindow inner;
    std::atomic<bool> innerReturned{false};
    outer.onMessage = [&](const ReceivedMessage&)
    {
        // Runs inside the outer handler on the UI thread, so the first sender is still blocked
        // while the inner send needs serving.
        std::thread second(
            [&]
            {
                SendMessage(inner.hwnd(), TestMessage, 2, 0);
                innerReturned = true;
            });
        // A nested loop serves the inner send. The outer handler returns 1 only if that happened
        // within 5000 ms, and the outer wait of 10000 ms leaves room for it.
        const bool served = UiApplication::runUntil([&] { return innerReturned.load(); }, 5000);
        second.join();
        return served ? 1 : 0;
    };
    SendingThread first(outer.hwnd(), 1);
    ASSERT_TRUE(UiApplication::runUntil([&] { return first.returned(); }, 10000));
    EXPECT_EQ(first.result(), 1);
    EXPECT_EQ(inner.messages().size(), 1u);
}

TEST(CrossThreadSend, WaitServingSendsServesSendsButNoPostedMessages)
{
    // waitServingSends takes no timeout, so the watchdog bounds the test.
    testing_support::Watchdog watchdog(30s);
    RecordingWindow window;
    // Posted before the send. Seeing only wParam 1 afterwards shows that waitServingSends passed
    // over the earlier posted message.
    ASSERT_EQ(PostMessage(window.hwnd(), TestMessage, 99, 0), TRUE);
    SendingThread sender(window.hwnd(), 1);
    platform::waitServingSends([&] { return sender.returned(); });
    ASSERT_EQ(window.messages().size(), 1u);
    EXPECT_EQ(window.messages()[0].wParam, 1u);

    // The posted message is still queued and arrives once the full loop runs.
    ASSERT_TRUE(UiApplication::runUntil([&] { return window.messages().size() == 2; }, 5000));
    EXPECT_EQ(window.messages()[1].wParam, 99u);
}

TEST(CrossThreadSend, WaitServingSendsOffUiThreadOnlyWaits)
{
    std::atomic<bool> flag{false};
    std::atomic<bool> waited{false};
    std::thread waiter(
        [&]
        {
            // Off the UI thread there is nothing to serve, so this only polls the flag; 20 ms
            // later it must still be waiting.
            platform::waitServingSends([&] { return flag.load(); });
            waited = true;
        });
    platform::sleepMs(20);
    EXPECT_FALSE(waited);
    flag = true;
    waiter.join();
    EXPECT_TRUE(waited);
}

TEST(CrossThreadSend, SendsGiveZeroWhenNoApplicationServesThem)
{
    RecordingWindow window;
    window.onMessage = [](const ReceivedMessage&) { return 5; };
    SendingThread waiting(window.hwnd(), 1);
    // The send must already be waiting, so that stopping affects a queued send and not only new
    // ones.
    waitUntilSendIsQueued();
    // While stopped, the waiting send ends with 0, a new send from another thread returns 0 at
    // once, and posting is refused. The handler, which would answer 5, never runs.
    platform::testing::stopServingSends();
    LRESULT later = -1;
    std::thread([&] { later = SendMessage(window.hwnd(), TestMessage, 2, 0); }).join();
    const BOOL posted = PostMessage(window.hwnd(), TestMessage, 3, 0);
    platform::testing::resumeServingSends();

    // Sleeps instead of pumping, so a 0 result cannot come from the handler running after resume.
    while (!waiting.returned())
        platform::sleepMs(1);
    EXPECT_EQ(waiting.result(), 0);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(posted, FALSE);
    EXPECT_TRUE(window.messages().empty());
}

TEST(PostMessage, QueuesForTheEventLoopInOrder)
{
    RecordingWindow window;
    // Posts from the UI thread and from another thread. Neither runs a handler until the loop
    // does, and they arrive in posting order.
    EXPECT_EQ(PostMessage(window.hwnd(), TestMessage, 1, 10), TRUE);
    std::thread([&] { PostMessage(window.hwnd(), TestMessage, 2, 20); }).join();
    EXPECT_TRUE(window.messages().empty());
    ASSERT_TRUE(UiApplication::runUntil([&] { return window.messages().size() == 2; }, 5000));
    EXPECT_EQ(window.messages()[0].wParam, 1u);
    EXPECT_EQ(window.messages()[1].wParam, 2u);
    EXPECT_EQ(window.messages()[1].lParam, 20);
    EXPECT_TRUE(window.messages()[1].onUiThread);
}

TEST(PostMessage, HandleOfNoWindowIsRefusedAndStaleOnesAreDropped)
{
    // A null handle is refused at once.
    EXPECT_EQ(PostMessage(0, TestMessage, 0, 0), FALSE);
    auto window = std::make_unique<RecordingWindow>();
    const HWND hwnd = window->hwnd();
    // This post is still queued when the window is destroyed. runFor then drives the loop for 20
    // ms over it, and afterwards a post to the stale handle is refused.
    ASSERT_EQ(PostMessage(hwnd, TestMessage, 0, 0), TRUE);
    window.reset();
    UiApplication::runFor(20);
    EXPECT_EQ(PostMessage(hwnd, TestMessage, 0, 0), FALSE);
}

TEST(UiApplication, RunUntilEndsWhenDoneOrAtItsTimeOut)
{
    const auto start = std::chrono::steady_clock::now();
    // A predicate that never holds makes runUntil return false, no earlier than the 50 ms limit.
    EXPECT_FALSE(UiApplication::runUntil([] { return false; }, 50));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 50ms);
    EXPECT_LT(waited, 5s);

    int looks = 0;
    // The predicate is asked again on each pass and holds on its third call, well before the
    // timeout.
    EXPECT_TRUE(UiApplication::runUntil([&] { return ++looks >= 3; }, 10000));
}

} // namespace
