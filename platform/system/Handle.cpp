/*
 * Passes waits and closes to the KernelObject behind each handle. A single wait calls the object's
 * own wait, while a wait for several objects polls the descriptors they expose. An object without
 * a wait or a descriptor of its own makes these calls give WAIT_FAILED.
 */
#include "platform/system/Handle.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>

#include <poll.h>

namespace platform
{

namespace
{

using Clock = std::chrono::steady_clock;

// What is left of a wait of timeoutMs that began at start, for poll(2).
int pollTimeoutLeft(Clock::time_point start, std::uint32_t timeoutMs)
{
    if (timeoutMs == INFINITE)
        return -1;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // For a 500 ms wait with 120 ms spent this gives 380; after 600 ms it gives 0, so poll checks
    // just once more.
    return static_cast<int>(std::clamp<std::int64_t>(timeoutMs - spent.count(), 0, INT_MAX));
}

} // namespace

std::uint32_t KernelObject::wait(std::uint32_t)
{
    return WAIT_FAILED;
}

int KernelObject::readinessDescriptor()
{
    return -1;
}

std::uint32_t WaitForSingleObject(HANDLE handle, std::uint32_t timeoutMs)
{
    if (handle == nullptr)
        return WAIT_FAILED;
    return static_cast<KernelObject*>(handle)->wait(timeoutMs);
}

std::uint32_t WaitForMultipleObjects(std::uint32_t count, const HANDLE* handles,
                                     std::uint32_t timeoutMs)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr)
        return WAIT_FAILED;
    std::array<pollfd, MAXIMUM_WAIT_OBJECTS> descriptors;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const int descriptor = handles[i] == nullptr
                                   ? -1
                                   : static_cast<KernelObject*>(handles[i])->readinessDescriptor();
        // One object without a descriptor fails the whole wait before anything is polled.
        if (descriptor < 0)
            return WAIT_FAILED;
        descriptors[i] = {descriptor, POLLIN, 0};
    }
    const Clock::time_point start = Clock::now();
    int ready = 0;
    do
        ready = poll(descriptors.data(), count, pollTimeoutLeft(start, timeoutMs));
    while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return WAIT_FAILED;
    for (std::uint32_t i = 0; i < count; ++i)
        if (descriptors[i].revents != 0)
            return WAIT_OBJECT_0 + i;
    return WAIT_TIMEOUT;
}

bool CloseHandle(HANDLE handle)
{
    if (handle == nullptr)
        return false;
    delete static_cast<KernelObject*>(handle);
    return true;
}

} // namespace platform
