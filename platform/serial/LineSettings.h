#pragma once

#include "platform/serial/Comm.h"

#include <optional>

#include <termios.h>

namespace platform
{

// The termios form of the line settings that a DCB carries: speed, the control flags of
// LineControlFlags and the input flags of LineInputFlags.
struct TermiosLine
{
    speed_t speed;
    tcflag_t controlFlags;
    tcflag_t inputFlags;
};

constexpr tcflag_t LineControlFlags = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
constexpr tcflag_t LineInputFlags = INPCK;

// nullopt for settings that the driver refuses: a baud rate without a termios speed, data
// bits outside 5 to 8, an unknown parity, stop-bits or RTS code, 1.5 stop bits with more
// than 5 data bits, 2 with 5.
std::optional<TermiosLine> termiosLineOf(const DCB& settings);

// The line's settings written into (or read from) termios; the rest of termios is kept.
void applyLine(termios& terminal, const TermiosLine& line);
TermiosLine lineOf(const termios& terminal);

// Every DCB field but fRtsControl, which termios holds only for hardware flow control.
DCB dcbOf(const TermiosLine& line);

bool operator==(const TermiosLine& a, const TermiosLine& b);

} // namespace platform
