#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform
{

// A flag that threads can wait for, with a time-out: the state behind an event and
// behind a thread's end.
class Signal
{
public:
    void set();
    void reset();
    bool isSet() const;

    // True when the flag is set within timeoutMs (INFINITE: no limit).
    bool waitFor(std::uint32_t timeoutMs);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

} // namespace platform
