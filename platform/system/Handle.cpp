#include "platform/system/Handle.h"

namespace platform
{

std::uint32_t KernelObject::wait(std::uint32_t)
{
    return WAIT_FAILED;
}

std::uint32_t WaitForSingleObject(HANDLE handle, std::uint32_t timeoutMs)
{
    if (handle == nullptr)
        return WAIT_FAILED;
    return static_cast<KernelObject*>(handle)->wait(timeoutMs);
}

bool CloseHandle(HANDLE handle)
{
    if (handle == nullptr)
        return false;
    delete static_cast<KernelObject*>(handle);
    return true;
}

} // namespace platform
