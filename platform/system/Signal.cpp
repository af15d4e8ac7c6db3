/*
 * Keeps the flag under a mutex and wakes waiters through a condition variable on set. Once a
 * descriptor has been asked for, an eventfd mirrors the flag for poll.
 */
#include "platform/system/Signal.h"

#include "platform/system/Handle.h"

#include <chrono>

#include <sys/eventfd.h>
#include <unistd.h>

namespace platform
{

Signal::~Signal()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

void Signal::set()
{
    {
        std::lock_guard lock(m_mutex);
        // Written only when the flag changes from clear to set, so the count never goes above 1;
        // reset reads it back to 0 only when the flag was set.
        if (!m_set && m_descriptor >= 0)
            eventfd_write(m_descriptor, 1);
        m_set = true;
    }
    m_changed.notify_all();
}

void Signal::reset()
{
    std::lock_guard lock(m_mutex);
    eventfd_t count = 0;
    if (m_set && m_descriptor >= 0)
        eventfd_read(m_descriptor, &count);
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
    // The predicate also covers a flag that is already set and spurious wake-ups; reset wakes no
    // one.
    const auto isSet = [this] { return m_set; };
    if (timeoutMs == INFINITE)
    {
        m_changed.wait(lock, isSet);
        return true;
    }
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet);
}

int Signal::descriptor()
{
    std::lock_guard lock(m_mutex);
    if (m_descriptor < 0)
        m_descriptor = eventfd(m_set ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK);
    return m_descriptor;
}

} // namespace platform
