#pragma once

// The reader thread's wait in the serial tests: a port beside a stop event.

#include "platform/system/Clock.h"
#include "platform/system/Event.h"
#include "platform/system/Handle.h"

#include <functional>
#include <thread>

namespace serial_test
{

class PortWait
{
public:
    explicit PortWait(HANDLE port)
        : m_stop(platform::CreateEventA(false, nullptr)), m_objects{m_stop, port}
    {
    }
    ~PortWait() { platform::CloseHandle(m_stop); }
    PortWait(const PortWait&) = delete;
    PortWait& operator=(const PortWait&) = delete;

    static constexpr std::uint32_t Stopped = platform::WAIT_OBJECT_0;
    static constexpr std::uint32_t PortReady = platform::WAIT_OBJECT_0 + 1;

    std::uint32_t operator()(std::uint32_t timeoutMs)
    {
        return platform::WaitForMultipleObjects(2, m_objects, timeoutMs);
    }

    // Waits while the action runs on a thread of its own, a little later.
    std::uint32_t during(const std::function<void()>& action)
    {
        std::thread later(
            [&]
            {
                platform::sleepMs(20);
                action();
            });
        const std::uint32_t woke = (*this)(5000);
        later.join();
        return woke;
    }

    void stop() { platform::SetEvent(m_stop); }

private:
    HANDLE m_stop;
    HANDLE m_objects[2];
};

} // namespace serial_test
