/*
 * Checks the Windows-style event and thread layer. CreateEventA makes a manual-reset event: its
 * first argument is the initial state, and an optional name lets later creations in the process
 * share the same event. WaitForSingleObject and WaitForMultipleObjects take a time-out in
 * milliseconds. A thread handle from CreateThread becomes signalled when its routine returns.
 * countUntilStopped is the routine most thread tests use; it lets the test decide through an
 * atomic flag when the thread ends.
 */
#include "platform/system/Clock.h"
#include "platform/system/Event.h"
#include "platform/system/Thread.h"
#include "tests/support/TimeOf.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

using namespace platform;
using namespace std::chrono_literals;

// Closes a handle at the end of a test, whatever happens in it.
struct Handle
{
    explicit Handle(HANDLE h) : handle(h) {}
    ~Handle() { CloseHandle(handle); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE handle;
};

using testing_support::timeOf;

TEST(Event, ManualResetEventStaysSignalledUntilReset)
{
    Handle event(CreateEventA(false, nullptr));
    ASSERT_NE(event.handle, nullptr);
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(event.handle));
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_OBJECT_0);
    // Waiting again still succeeds, because a wait does not reset a manual-reset event.
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(event.handle));
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_TIMEOUT);

    Handle signalled(CreateEventA(true, nullptr));
    EXPECT_EQ(WaitForSingleObject(signalled.handle, 0), WAIT_OBJECT_0);
}

TEST(Event, WaitEndsAtTimeOutOrWhenAnotherThreadSets)
{
    Handle event(CreateEventA(false, nullptr));
    const auto timedOut =
        timeOf([&] { EXPECT_EQ(WaitForSingleObject(event.handle, 30), WAIT_TIMEOUT); });
    EXPECT_GE(timedOut, 30ms);
    EXPECT_LT(timedOut, 5s);

    std::thread setter(
        [&]
        {
            sleepMs(20);
            SetEvent(event.handle);
        });
    EXPECT_EQ(WaitForSingleObject(event.handle, INFINITE), WAIT_OBJECT_0);
    setter.join();
}

TEST(Event, SameNameGivesSameEventWithinTheProcess)
{
    Handle first(CreateEventA(false, "EVENT_TEST_SHARED"));
    // A second creation with an existing name opens the same event through its own handle, and the
    // initial state it passes is ignored.
    Handle second(CreateEventA(true, "EVENT_TEST_SHARED"));
    Handle other(CreateEventA(false, "EVENT_TEST_OTHER"));
    EXPECT_NE(first.handle, second.handle);
    EXPECT_EQ(WaitForSingleObject(second.handle, 0), WAIT_TIMEOUT) << "state is not changed";
    SetEvent(first.handle);
    EXPECT_EQ(WaitForSingleObject(second.handle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(other.handle, 0), WAIT_TIMEOUT);
}

TEST(Event, NameLivesWhileAHandleDoes)
{
    HANDLE first = CreateEventA(false, "EVENT_TEST_FRESH");
    SetEvent(first);
    // Closing the only handle ends the named event, so the next creation with that name starts
    // fresh and unsignalled despite the earlier SetEvent.
    CloseHandle(first);
    Handle again(CreateEventA(false, "EVENT_TEST_FRESH"));
    EXPECT_EQ(WaitForSingleObject(again.handle, 0), WAIT_TIMEOUT);
}

TEST(Event, OperationsRefuseOtherHandles)
{
    EXPECT_FALSE(SetEvent(nullptr));
    EXPECT_FALSE(ResetEvent(nullptr));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(nullptr));
}

std::uint32_t countUntilStopped(void* argument)
{
    auto* stop = static_cast<std::atomic<bool>*>(argument);
    // The routine polls once per millisecond, so a flag set by the test ends the thread soon
    // after.
    while (!*stop)
        sleepMs(1);
    return 1;
}

TEST(WaitForMultipleObjects, TellsTheFirstSignalledEventTheWholeTimeItIsSet)
{
    Handle first(CreateEventA(false, nullptr));
    Handle second(CreateEventA(false, nullptr));
    const HANDLE both[] = {first.handle, second.handle};
    EXPECT_EQ(WaitForMultipleObjects(2, both, 0), WAIT_TIMEOUT);
    SetEvent(second.handle);
    // The result is WAIT_OBJECT_0 plus the lowest signalled index: 1 while only the second event
    // is set, and 0 once the first is set as well.
    EXPECT_EQ(WaitForMultipleObjects(2, both, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, 0), WAIT_OBJECT_0 + 1) << "manual reset";
    SetEvent(first.handle);
    EXPECT_EQ(WaitForMultipleObjects(2, both, 0), WAIT_OBJECT_0);
    ResetEvent(first.handle);
    ResetEvent(second.handle);
    EXPECT_EQ(WaitForMultipleObjects(2, both, 0), WAIT_TIMEOUT);
    SetEvent(first.handle);
    SetEvent(first.handle);
    ResetEvent(first.handle);
    // Sets do not count up, so two sets followed by one reset leave the event unsignalled.
    EXPECT_EQ(WaitForMultipleObjects(2, both, 0), WAIT_TIMEOUT) << "one reset undoes any sets";
}

TEST(WaitForMultipleObjects, EndsAtTimeOutOrWhenAnotherThreadSets)
{
    Handle idle(CreateEventA(false, nullptr));
    Handle event(CreateEventA(false, "EVENT_TEST_MULTIPLE"));
    const HANDLE both[] = {idle.handle, event.handle};
    const auto timedOut =
        timeOf([&] { EXPECT_EQ(WaitForMultipleObjects(2, both, 30), WAIT_TIMEOUT); });
    EXPECT_GE(timedOut, 30ms);
    EXPECT_LT(timedOut, 5s);

    // Set through another handle of the same named event.
    std::thread setter(
        [&]
        {
            sleepMs(20);
            Handle same(CreateEventA(false, "EVENT_TEST_MULTIPLE"));
            SetEvent(same.handle);
        });
    // The other thread sets only the named event at index 1, so the infinite wait returns
    // WAIT_OBJECT_0 + 1.
    EXPECT_EQ(WaitForMultipleObjects(2, both, INFINITE), WAIT_OBJECT_0 + 1);
    setter.join();
}

TEST(WaitForMultipleObjects, FailsForObjectsThatCannotBeWaitedForSo)
{
    // stop starts true so the thread ends at once; the last wait lets it finish before the flag
    // goes out of scope.
    std::atomic<bool> stop{true};
    Handle event(CreateEventA(true, nullptr));
    Handle thread(CreateThread(countUntilStopped, &stop));
    const HANDLE withThread[] = {event.handle, thread.handle};
    // Mixing a thread handle into a multi-object wait is refused, even though a thread handle
    // alone can be waited for.
    EXPECT_EQ(WaitForMultipleObjects(2, withThread, 0), WAIT_FAILED);
    const HANDLE withNull[] = {event.handle, nullptr};
    EXPECT_EQ(WaitForMultipleObjects(2, withNull, 0), WAIT_FAILED);
    // A count of zero fails, whatever the array holds.
    EXPECT_EQ(WaitForMultipleObjects(0, withNull, 0), WAIT_FAILED);
    WaitForSingleObject(thread.handle, INFINITE);
}

TEST(Thread, RunsRoutineAndItsHandleIsSignalledAtItsEnd)
{
    std::atomic<bool> stop{false};
    Handle thread(CreateThread(countUntilStopped, &stop));
    ASSERT_NE(thread.handle, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread.handle, 10), WAIT_TIMEOUT);
    stop = true;
    EXPECT_EQ(WaitForSingleObject(thread.handle, INFINITE), WAIT_OBJECT_0);
    // A thread handle can be waited for, but SetEvent refuses it.
    EXPECT_FALSE(SetEvent(thread.handle));
}

TEST(Thread, RaisingPriorityNeverFails)
{
    std::atomic<bool> stop{false};
    Handle thread(CreateThread(countUntilStopped, &stop));
    EXPECT_TRUE(SetThreadPriority(thread.handle, THREAD_PRIORITY_HIGHEST));
    stop = true;
    WaitForSingleObject(thread.handle, INFINITE);
    EXPECT_FALSE(SetThreadPriority(nullptr, THREAD_PRIORITY_HIGHEST));
}

TEST(Thread, HandleClosedWhileThreadRunsLetsItFinish)
{
    std::atomic<bool> stop{false};
    std::atomic<int> ran{0};
    struct Job
    {
        std::atomic<bool>* stop;
        std::atomic<int>* ran;
    } job{&stop, &ran};
    HANDLE thread = CreateThread(
        [](void* argument) -> std::uint32_t
        {
            auto* j = static_cast<Job*>(argument);
            countUntilStopped(j->stop);
            ++*j->ran;
            return 1;
        },
        &job);
    // The handle is closed while the routine is still polling; that must neither stop the routine
    // nor keep it from counting its run.
    CloseHandle(thread);
    stop = true;
    // Polls at most 5000 one-millisecond sleeps, so a thread that never finishes fails the test
    // and does not hang it.
    for (int i = 0; i < 5000 && ran == 0; ++i)
        sleepMs(1);
    EXPECT_EQ(ran, 1);
}

TEST(Thread, StartFailsOnceWhenTestAsksForIt)
{
    std::atomic<bool> stop{true};
    // The failure hook applies to one start only, so the following CreateThread must succeed.
    failNextThreadStartForTesting();
    EXPECT_EQ(CreateThread(countUntilStopped, &stop), nullptr);
    Handle next(CreateThread(countUntilStopped, &stop));
    ASSERT_NE(next.handle, nullptr);
    EXPECT_EQ(WaitForSingleObject(next.handle, INFINITE), WAIT_OBJECT_0);
}

} // namespace
