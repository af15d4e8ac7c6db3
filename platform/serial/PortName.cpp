/*
 * Turns a port name of the form COMn into a device path: portNumberOf parses n strictly, and
 * serialDevicePath then prefers a per-port environment variable over a ttyS path numbered from
 * zero.
 */
#include "platform/serial/PortName.h"

#include <charconv>
#include <cstdlib>

namespace platform
{

namespace
{

std::optional<unsigned long> portNumberOf(const std::string& name)
{
    constexpr std::string_view prefix = "COM";
    if (name.size() <= prefix.size() || !name.starts_with(prefix))
        return std::nullopt;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    // The length check above leaves at least one digit here. A leading zero is refused unless it
    // is the only digit, so "COM01" gives nullopt while "COM0" parses as 0.
    if (*first == '0' && last - first > 1)
        return std::nullopt;
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    // Every byte must be consumed, so "COM3a" is refused, as is a number too large for unsigned
    // long.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return number;
}

} // namespace

std::optional<std::string> serialDevicePath(const std::string& name)
{
    const std::optional<unsigned long> number = portNumberOf(name);
    if (!number)
        return std::nullopt;
    const char* configured = std::getenv(("SERLINK_" + name).c_str());
    if (configured != nullptr && *configured != '\0')
        return std::string(configured);
    if (*number == 0)
        return std::nullopt;
    // COM1 maps to /dev/ttyS0 and COM4 to /dev/ttyS3.
    return "/dev/ttyS" + std::to_string(*number - 1);
}

} // namespace platform
