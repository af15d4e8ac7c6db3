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
    Signal() = default;
    ~Signal();
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void set();
    void reset();
    bool isSet() const;

    // True when the flag is set within timeoutMs (INFINITE: no limit).
    bool waitFor(std::uint32_t timeoutMs);

    // A descriptor that poll(2) finds readable exactly while the flag is set, made at the
    // first call; -1 when the system has none to give.
    int descriptor();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
    int m_descriptor = -1; // an eventfd whose count is 1 while set, 0 otherwise
};

} // namespace platform
