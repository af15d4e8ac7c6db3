#pragma once

#include <optional>
#include <string>

namespace platform
{

// The device path of a port named "COMn" (n a decimal number without sign or leading zero):
// $SERLINK_COMn when it is set and not empty, else /dev/ttyS(n-1). nullopt for any other
// name, and for COM0 without its variable.
std::optional<std::string> serialDevicePath(const std::string& name);

} // namespace platform
