#pragma once

#include "platform/system/BasicTypes.h"

// The calling thread's last error, as the platform keeps it: a function that says so sets it
// when it fails, and nothing clears it on success. Its values are errno numbers.
DWORD GetLastError();
void SetLastError(DWORD error);
