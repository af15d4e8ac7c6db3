#include "platform/ui/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

namespace platform
{

namespace
{

ExitProcessHandler& exitHandler()
{
    static ExitProcessHandler handler;
    return handler;
}

} // namespace

void setExitProcessHandlerForTesting(ExitProcessHandler handler)
{
    exitHandler() = std::move(handler);
}

} // namespace platform

void ExitProcess(UINT uExitCode)
{
    if (platform::exitHandler())
    {
        platform::exitHandler()(uExitCode);
        return;
    }
    // The windows, the serial port's thread and the static objects are left to the end of
    // the process, as the platform leaves them.
    std::fflush(nullptr);
    std::_Exit(static_cast<int>(uExitCode));
}
