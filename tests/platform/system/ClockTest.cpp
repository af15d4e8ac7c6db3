/*
 * Checks the clock and debug-output functions. A time set for testing overrides currentTime until
 * it is cleared with nullopt. tickCount adds a test offset and wraps like a 32-bit counter.
 * DebugCapture collects debugOutput texts from every thread, in order.
 */
#include "platform/system/Clock.h"
#include "platform/system/Debug.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

TEST(Clock, FixedTimeIsReturnedUntilReleased)
{
    platform::setCurrentTimeForTesting(1531559103);
    EXPECT_EQ(platform::currentTime(), 1531559103);
    platform::setCurrentTimeForTesting(std::nullopt);
    EXPECT_GT(platform::currentTime(), 1700000000);
}

TEST(Clock, TickCountWrapsWithItsOffset)
{
    platform::setTickOffsetForTesting(0);
    const std::uint32_t before = platform::tickCount();
    // This offset puts tickCount at 0xFFFFFFFF now, so after the 5 ms sleep it has wrapped past
    // zero to a small value.
    platform::setTickOffsetForTesting(0xFFFFFFFFu - before);
    platform::sleepMs(5);
    const std::uint32_t after = platform::tickCount();
    platform::setTickOffsetForTesting(0);
    EXPECT_LT(after, 1000u);
    EXPECT_GE(static_cast<std::uint32_t>(after - 0xFFFFFFFFu), 5u);
}

TEST(DebugOutput, CaptureSeesTextsOfEveryThread)
{
    platform::DebugCapture capture;
    platform::debugOutput("first");
    std::thread([] { platform::debugOutput("from another thread"); }).join();
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"first", "from another thread"}));
    EXPECT_TRUE(capture.contains("first"));
}

} // namespace
