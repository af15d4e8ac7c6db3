#pragma once

#include "platform/ui/WinTypes.h"

#include <functional>

// Ends the process at once with the exit code: buffered output is flushed, and no destructor
// or exit handler runs. With a test handler installed it calls that instead and returns.
void ExitProcess(UINT uExitCode);

namespace platform
{
using ExitProcessHandler = std::function<void(UINT exitCode)>;
// An empty handler restores the real exit.
void setExitProcessHandlerForTesting(ExitProcessHandler handler);
} // namespace platform
