#pragma once

#include "platform/system/Handle.h"

namespace platform
{

// A manual-reset event: once set it stays signalled, releasing every waiter, until it is
// reset. Names live within the process: creating an event with the name of one that still
// has a handle gives a new handle to that same event, its state unchanged. A null name
// gives an unnamed event.
HANDLE CreateEventA(bool initiallySignalled, const char* name);

// False for a handle that is not an event.
bool SetEvent(HANDLE event);
bool ResetEvent(HANDLE event);

} // namespace platform
