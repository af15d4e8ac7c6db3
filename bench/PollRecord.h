/*
 * Picks the status-query frames out of what the simulated laser received and averages the gaps
 * between their arrival times.
 */
#pragma once

// What the simulated laser recorded of a benchmark child's status polls.

#include "tools/LaserSimulator.h"

#include <chrono>
#include <vector>

namespace bench
{

inline std::vector<LaserSimulator::Clock::time_point> pollTimes(const LaserSimulator& laser)
{
    std::vector<LaserSimulator::Clock::time_point> times;
    // Only frames whose bytes equal the status query exactly count, kept in the order the laser
    // recorded them.
    for (const LaserSimulator::ReceivedFrame& frame : laser.receivedFrames())
        if (frame.bytes == commandFrame(CMD_QUERY_STATUS))
            times.push_back(frame.time);
    return times;
}

inline double meanPeriodMs(const std::vector<LaserSimulator::Clock::time_point>& times)
{
    // Fewer than two polls have no gap, so 0.
    if (times.size() < 2)
        return 0;
    const std::chrono::duration<double, std::milli> span = times.back() - times.front();
    // Polls at 0, 400, 810 and 1200 ms make a span of 1200 ms over 3 gaps: 400 ms.
    return span.count() / static_cast<double>(times.size() - 1);
}

} // namespace bench
