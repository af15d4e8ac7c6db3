/*
 * Gives the calendar time in seconds and a millisecond tick count, each with a test hook: a fixed
 * calendar time replaces the real clock while it is set, and an offset is added to every tick.
 */
#include "platform/system/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform
{

namespace
{

std::atomic<bool> g_timeFixed{false};
std::atomic<std::int64_t> g_fixedTime{0};
std::atomic<std::uint32_t> g_tickOffset{0};

} // namespace

std::int64_t currentTime()
{
    if (g_timeFixed.load())
        return g_fixedTime.load();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void setCurrentTimeForTesting(std::optional<std::int64_t> seconds)
{
    if (seconds)
        g_fixedTime.store(*seconds);
    g_timeFixed.store(seconds.has_value());
}

std::uint32_t tickCount()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Truncating to 32 bits and adding the offset wraps modulo 2^32: with an offset of 4294967196,
    // a steady reading of 100 ms gives 0.
    return static_cast<std::uint32_t>(ms) + g_tickOffset.load();
}

void setTickOffsetForTesting(std::uint32_t offset)
{
    g_tickOffset.store(offset);
}

void sleepMs(unsigned milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace platform
