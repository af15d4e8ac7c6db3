#pragma once

#include <string>

namespace platform
{

// The platform's file names compare without regard to case. Where nothing has the path's exact
// name, an entry of its folder whose name differs only in case stands for it (the first of them
// in byte order, when there are several); otherwise the path itself.
std::string pathIgnoringCase(const std::string& path);

} // namespace platform
