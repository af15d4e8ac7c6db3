/*
 * Checks the conversion between DCB line settings and the termios form TermiosLine, in both
 * directions. Each LineCase pairs DCB fields with the termios speed and control flags expected for
 * them. The local dcbOf builds a DCB from a case, termiosLineOf converts it, and platform::dcbOf
 * converts the result back, which must return the same fields. A second table lists settings that
 * termiosLineOf must reject with an empty optional.
 */
#include "platform/serial/LineSettings.h"

#include <gtest/gtest.h>

namespace
{

using namespace platform;

// speed and controlFlags hold only the expected termios result; the refused cases leave them zero.
struct LineCase
{
    std::uint32_t baud;
    std::uint8_t byteSize, parity, stopBits;
    std::uint32_t parityCheck, rtsControl;
    speed_t speed;
    tcflag_t controlFlags;
};

DCB dcbOf(const LineCase& c)
{
    DCB settings;
    settings.BaudRate = c.baud;
    settings.ByteSize = c.byteSize;
    settings.Parity = c.parity;
    settings.StopBits = c.stopBits;
    settings.fParity = c.parityCheck;
    settings.fRtsControl = c.rtsControl;
    return settings;
}

class LineSettings : public testing::TestWithParam<LineCase>
{
};

TEST_P(LineSettings, CodesMapToTermiosAndBack)
{
    const LineCase& c = GetParam();
    const std::optional<TermiosLine> line = termiosLineOf(dcbOf(c));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->speed, c.speed);
    EXPECT_EQ(line->controlFlags, c.controlFlags);
    // Parity checking maps only to INPCK in the input flags: parityCheck 1 gives INPCK, 0 gives no
    // input flags.
    EXPECT_EQ(line->inputFlags, c.parityCheck != 0 ? INPCK : 0u);

    // Qualified so the namespace's converter from a TermiosLine is called, not the local dcbOf
    // that takes a LineCase.
    const DCB back = platform::dcbOf(*line);
    EXPECT_EQ(back.BaudRate, c.baud);
    EXPECT_EQ(back.ByteSize, c.byteSize);
    EXPECT_EQ(back.Parity, c.parity);
    EXPECT_EQ(back.StopBits, c.stopBits);
    EXPECT_EQ(back.fParity, c.parityCheck);
}

// Mark and space parity both set PARENB and CMSPAR, with PARODD telling mark from space; 1.5 stop
// bits with 5 data bits maps to CSTOPB; RTS handshake adds CRTSCTS, while enabled or disabled RTS
// adds no flag.
INSTANTIATE_TEST_SUITE_P(
    Codes, LineSettings,
    testing::Values(LineCase{9600, 8, NOPARITY, ONESTOPBIT, 0, RTS_CONTROL_ENABLE, B9600, CS8},
                    LineCase{115200, 7, ODDPARITY, TWOSTOPBITS, 1, RTS_CONTROL_ENABLE, B115200,
                             CS7 | PARENB | PARODD | CSTOPB},
                    LineCase{19200, 8, EVENPARITY, ONESTOPBIT, 1, RTS_CONTROL_ENABLE, B19200,
                             CS8 | PARENB},
                    LineCase{2400, 6, MARKPARITY, TWOSTOPBITS, 0, RTS_CONTROL_DISABLE, B2400,
                             CS6 | PARENB | PARODD | CMSPAR | CSTOPB},
                    LineCase{300, 5, SPACEPARITY, ONE5STOPBITS, 0, RTS_CONTROL_ENABLE, B300,
                             CS5 | PARENB | CMSPAR | CSTOPB},
                    LineCase{921600, 8, NOPARITY, ONESTOPBIT, 0, RTS_CONTROL_HANDSHAKE, B921600,
                             CS8 | CRTSCTS}));

TEST(LineSettingsRefused, SettingsNoDriverTakes)
{
    // Refused: speeds 14400 and 0, data sizes 4 and 9, parity code 5, stop code 3, 1.5 stop bits
    // with 8 data bits, two stop bits with 5 data bits, and RTS control 3.
    const LineCase refused[] = {
        {14400, 8, NOPARITY, ONESTOPBIT, 0, 1, 0, 0},  {0, 8, NOPARITY, ONESTOPBIT, 0, 1, 0, 0},
        {9600, 4, NOPARITY, ONESTOPBIT, 0, 1, 0, 0},   {9600, 9, NOPARITY, ONESTOPBIT, 0, 1, 0, 0},
        {9600, 8, 5, ONESTOPBIT, 0, 1, 0, 0},          {9600, 8, NOPARITY, 3, 0, 1, 0, 0},
        {9600, 8, NOPARITY, ONE5STOPBITS, 0, 1, 0, 0}, {9600, 5, NOPARITY, TWOSTOPBITS, 0, 1, 0, 0},
        {9600, 8, NOPARITY, ONESTOPBIT, 0, 3, 0, 0},
    };
    // The message prints the fields so a failing entry can be told apart from the others.
    for (const LineCase& c : refused)
        EXPECT_FALSE(termiosLineOf(dcbOf(c)))
            << c.baud << " " << int(c.byteSize) << " " << int(c.parity) << " " << int(c.stopBits)
            << " " << c.rtsControl;
}

} // namespace
