#include "platform/system/Signal.h"

#include "platform/system/Handle.h"

#include <chrono>

namespace platform
{

void Signal::set()
{
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void Signal::reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool Signal::isSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool Signal::waitFor(std::uint32_t timeoutMs)
{
    std::unique_lock lock(m_mutex);
    const auto isSet = [this] { return m_set; };
    if (timeoutMs == INFINITE)
    {
        m_changed.wait(lock, isSet);
        return true;
    }
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet);
}

} // namespace platform
