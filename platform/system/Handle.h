#pragma once

#include "platform/system/BasicTypes.h"

#include <cstdint>

namespace platform
{

using ::HANDLE;

constexpr std::uint32_t INFINITE = 0xFFFFFFFFu;
constexpr std::uint32_t WAIT_OBJECT_0 = 0;
constexpr std::uint32_t WAIT_TIMEOUT = 0x102;
constexpr std::uint32_t WAIT_FAILED = 0xFFFFFFFFu;
constexpr std::uint32_t MAXIMUM_WAIT_OBJECTS = 64;

// What every handle points to, so that one CloseHandle releases any kind of them.
class KernelObject
{
public:
    virtual ~KernelObject() = default;

    // WAIT_OBJECT_0 once the object is signalled, WAIT_TIMEOUT after timeoutMs; objects that
    // cannot be waited for give WAIT_FAILED.
    virtual std::uint32_t wait(std::uint32_t timeoutMs);

    // A descriptor that poll(2) reports ready while the object is signalled, so that one
    // thread can wait for several objects at once; -1 for objects that have none.
    virtual int readinessDescriptor();

    HANDLE handle() { return this; }
};

// Waits for a thread's end or an event; timeoutMs INFINITE waits without limit. A null
// handle gives WAIT_FAILED.
std::uint32_t WaitForSingleObject(HANDLE handle, std::uint32_t timeoutMs);

// Waits until any of the objects is signalled: WAIT_OBJECT_0 + the index of the first one
// that is, WAIT_TIMEOUT after timeoutMs (INFINITE: no limit). An event is signalled while
// it is set, a serial port while input is queued or its line has failed. WAIT_FAILED for
// more than MAXIMUM_WAIT_OBJECTS, when an object cannot be waited for so, or when the wait
// itself fails. Allocates nothing.
std::uint32_t WaitForMultipleObjects(std::uint32_t count, const HANDLE* handles,
                                     std::uint32_t timeoutMs);

// Releases the handle; false for a null handle.
bool CloseHandle(HANDLE handle);

} // namespace platform
