#pragma once

#include "platform/system/Handle.h"

#include <cstdint>

namespace platform
{

using ThreadRoutine = std::uint32_t (*)(void* argument);

constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_HIGHEST = 2;

// Starts routine(argument) on a new thread at once; null when no thread could be started.
// WaitForSingleObject on the handle waits for the routine to return. Closing the handle of a
// thread that still runs lets it run on to its end.
HANDLE CreateThread(ThreadRoutine routine, void* argument);

// Sets the thread's priority relative to the process's (THREAD_PRIORITY_HIGHEST is two steps
// of niceness above it). Raising a priority needs a privilege on Linux, so this is best
// effort: true for every thread handle, whether or not the system granted the change.
bool SetThreadPriority(HANDLE thread, int priority);

// Makes the next CreateThread fail, as it does when the system runs out of threads.
void failNextThreadStartForTesting();

} // namespace platform
