#include "controller/WaitPumpingMessages.h"
#include "platform/system/Clock.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace
{

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr UINT Repost = WM_USER + 7;

// The tick count counts whole milliseconds, so a wait of 3000 ticks can be a little short of
// 3000 ms on a finer clock.
constexpr auto ThreeSeconds = 2990ms;

// Runs the wait and tells how long it took.
SteadyClock::duration timedWait()
{
    const auto start = SteadyClock::now();
    WaitPumpingMessages();
    return SteadyClock::now() - start;
}

TEST(WaitPumpingMessages, DispatchesMessagesWhileItWaitsThreeSeconds)
{
    testing_support::Watchdog watchdog(60s);
    testing_support::RecordingWindow window;
    ::PostMessage(window.hwnd(), Repost, 1, 0);
    ::PostMessage(window.hwnd(), Repost, 2, 0);

    const auto took = timedWait();

    EXPECT_GE(took, ThreeSeconds);
    EXPECT_LT(took, 15s);
    EXPECT_EQ(window.count(Repost, 1), 1u);
    EXPECT_EQ(window.count(Repost, 2), 1u);
}

// A window that posts itself a message on every delivery keeps the queue from ever being
// empty; the wait still ends, since from the 101st pass on it reads the clock every time.
TEST(WaitPumpingMessages, EndsOnTimeWhileMessagesKeepComing)
{
    testing_support::Watchdog watchdog(60s);
    testing_support::RecordingWindow window;
    window.onMessage = [&](const testing_support::ReceivedMessage&)
    {
        ::PostMessage(window.hwnd(), Repost, 0, 0);
        return LRESULT{0};
    };
    ::PostMessage(window.hwnd(), Repost, 0, 0);

    const auto took = timedWait();
    window.onMessage = nullptr;

    EXPECT_GE(took, ThreeSeconds);
    EXPECT_LT(took, 15s);
    EXPECT_GT(window.count(Repost, 0), 100u);
}

// The tick count wraps one second into the wait.
TEST(WaitPumpingMessages, LastsThreeSecondsAcrossTheWrapOfTheTickCount)
{
    testing_support::Watchdog watchdog(60s);
    platform::setTickOffsetForTesting(0);
    const std::uint32_t now = platform::tickCount();
    platform::setTickOffsetForTesting(0u - now - 1000u);

    const auto took = timedWait();
    platform::setTickOffsetForTesting(0);

    EXPECT_GE(took, ThreeSeconds);
    EXPECT_LT(took, 15s);
}

} // namespace
