#pragma once

namespace platform
{

// A write beyond the file-size limit (ulimit -f) then fails with EFBIG and is handled as any
// failed write is, instead of ending the process with SIGXFSZ. The programs call it at start.
void ignoreFileSizeSignal();

} // namespace platform
