#pragma once

#include <cstdint>
#include <optional>

namespace platform
{

// Calendar time in seconds since the epoch; the local date and time come from it through
// the C library's localtime_r, so TZ decides the zone.
std::int64_t currentTime();

// Tests fix the calendar clock at a moment (and move it on) to check day, month and year
// changes; nullopt returns to the real clock.
void setCurrentTimeForTesting(std::optional<std::int64_t> seconds);

// Milliseconds from a steady clock, wrapping at 2^32 like the platform's tick count.
std::uint32_t tickCount();

// Added to every tickCount(), so that tests can place the wrap of the count where they want.
void setTickOffsetForTesting(std::uint32_t offset);

// Blocks the calling thread; dispatches nothing.
void sleepMs(unsigned milliseconds);

} // namespace platform
