/*
 * Ignores SIGXFSZ for the whole process; a failure of signal() goes to the debug output.
 */
#include "platform/system/FileSizeSignal.h"

#include "platform/system/Debug.h"

#include <cerrno>
#include <csignal>

namespace platform
{

void ignoreFileSizeSignal()
{
    if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
        debugSystemError("signal", "SIGXFSZ", errno);
}

} // namespace platform
