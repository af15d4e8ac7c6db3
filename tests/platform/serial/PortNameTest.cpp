/*
 * Checks serialDevicePath, which turns a COM name into a device path or none. COMn maps to
 * /dev/ttyS with n minus one for a plain positive decimal n, and a SERLINK_COMn variable set to a
 * non-empty value replaces that path.
 */
#include "platform/serial/PortName.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

struct PortNameCase
{
    const char* name;
    std::optional<std::string> path;
};

class PortName : public testing::TestWithParam<PortNameCase>
{
};

TEST_P(PortName, MapsToDevicePath)
{
    ::unsetenv("SERLINK_COM3");
    EXPECT_EQ(platform::serialDevicePath(GetParam().name), GetParam().path);
}

// Rejected names: zero, a missing number, a sign, a leading zero, a trailing space, lower case,
// another prefix and a number too large, while an eight-digit number still maps.
INSTANTIATE_TEST_SUITE_P(
    Names, PortName,
    testing::Values(PortNameCase{"COM1", "/dev/ttyS0"}, PortNameCase{"COM3", "/dev/ttyS2"},
                    PortNameCase{"COM99999999", "/dev/ttyS99999998"},
                    PortNameCase{"COM0", std::nullopt}, PortNameCase{"COM", std::nullopt},
                    PortNameCase{"COM-1", std::nullopt}, PortNameCase{"COM+1", std::nullopt},
                    PortNameCase{"COM01", std::nullopt}, PortNameCase{"COM1 ", std::nullopt},
                    PortNameCase{"COMX", std::nullopt}, PortNameCase{"com1", std::nullopt},
                    PortNameCase{"LPT1", std::nullopt},
                    PortNameCase{"COM99999999999999999999999", std::nullopt}));

TEST(PortNameVariable, NamesTheDeviceWhenSetAndNotEmpty)
{
    ::setenv("SERLINK_COM3", "/dev/ttyUSB0", 1);
    EXPECT_EQ(platform::serialDevicePath("COM3"), "/dev/ttyUSB0");
    EXPECT_EQ(platform::serialDevicePath("COM4"), "/dev/ttyS3");
    ::setenv("SERLINK_COM3", "", 1);
    // An empty value counts as unset and falls back to the default path.
    EXPECT_EQ(platform::serialDevicePath("COM3"), "/dev/ttyS2");
    ::setenv("SERLINK_COM0", "/dev/pts/9", 1);
    // The variable is consulted even for COM0, which has no default path.
    EXPECT_EQ(platform::serialDevicePath("COM0"), "/dev/pts/9");
    ::unsetenv("SERLINK_COM3");
    ::unsetenv("SERLINK_COM0");
}

} // namespace
