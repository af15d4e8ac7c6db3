/*
 * Converts between the platform's DCB line settings and TermiosLine, which holds a speed plus the
 * control and input flags that carry the line settings. termiosLineOf checks a DCB against tables
 * of baud rates, data sizes and parity codes and builds those flags. applyLine writes them into a
 * termios record and leaves its other bits alone. lineOf reads them back, and dcbOf turns them
 * into a DCB again.
 */
#include "platform/serial/LineSettings.h"

#include <algorithm>
#include <iterator>

namespace platform
{

namespace
{

struct BaudRate
{
    std::uint32_t rate;
    speed_t speed;
};

// Each supported rate with its termios speed constant; termiosLineOf refuses any rate not listed,
// and dcbOf reads an unlisted speed as 0.
constexpr BaudRate BaudRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// Indexed by ByteSize - 5.
constexpr tcflag_t SizeFlags[] = {CS5, CS6, CS7, CS8}; // 5 to 8 data bits

// Indexed by the parity code: none, odd, even, mark, space.
constexpr tcflag_t ParityFlags[] = {0, PARENB | PARODD, PARENB, PARENB | CMSPAR | PARODD,
                                    PARENB | CMSPAR};
// Covers every parity bit, so dcbOf compares only these against ParityFlags.
constexpr tcflag_t ParityMask = PARENB | PARODD | CMSPAR;

// Gives a pointer to the first matching entry, or null when there is none.
template <typename Table, typename Predicate> auto findIn(const Table& table, Predicate predicate)
{
    const auto* found = std::find_if(std::begin(table), std::end(table), predicate);
    return found == std::end(table) ? nullptr : found;
}

// The driver's rules: 1.5 stop bits go with 5 data bits only, and 2 do not.
bool validStopBits(std::uint8_t stopBits, std::uint8_t byteSize)
{
    // For example, ONE5STOPBITS with ByteSize 8 gives false, and so does TWOSTOPBITS with ByteSize
    // 5.
    switch (stopBits)
    {
    case ONESTOPBIT:
        return true;
    case ONE5STOPBITS:
        return byteSize == 5;
    case TWOSTOPBITS:
        return byteSize != 5;
    default:
        return false;
    }
}

} // namespace

std::optional<TermiosLine> termiosLineOf(const DCB& settings)
{
    const BaudRate* baud =
        findIn(BaudRates, [&](const BaudRate& entry) { return entry.rate == settings.BaudRate; });
    // Every check comes before the tables are indexed, so ByteSize - 5 stays within 0 to 3 and
    // Parity within 0 to 4.
    if (baud == nullptr || settings.ByteSize < 5 || settings.ByteSize > 8 ||
        settings.Parity > SPACEPARITY || !validStopBits(settings.StopBits, settings.ByteSize) ||
        settings.fRtsControl > RTS_CONTROL_HANDSHAKE)
        return std::nullopt;
    // For 9600 baud, 7 data bits and even parity this gives B9600 and CS7 | PARENB.
    TermiosLine line{baud->speed, SizeFlags[settings.ByteSize - 5] | ParityFlags[settings.Parity],
                     settings.fParity != 0 ? INPCK : tcflag_t(0)};
    // 1.5 and 2 stop bits both set CSTOPB; dcbOf tells them apart by the data size.
    if (settings.StopBits != ONESTOPBIT)
        line.controlFlags |= CSTOPB;
    // RTS_CONTROL_ENABLE and RTS_CONTROL_DISABLE both leave CRTSCTS clear.
    if (settings.fRtsControl == RTS_CONTROL_HANDSHAKE)
        line.controlFlags |= CRTSCTS;
    return line;
}

void applyLine(termios& terminal, const TermiosLine& line)
{
    // The input and output speeds are set alike, so lineOf can read back the output speed alone.
    cfsetispeed(&terminal, line.speed);
    cfsetospeed(&terminal, line.speed);
    // Only the bits in LineControlFlags and LineInputFlags are replaced; every other bit keeps its
    // value.
    terminal.c_cflag = (terminal.c_cflag & ~LineControlFlags) | line.controlFlags;
    terminal.c_iflag = (terminal.c_iflag & ~LineInputFlags) | line.inputFlags;
}

TermiosLine lineOf(const termios& terminal)
{
    return {cfgetospeed(&terminal), terminal.c_cflag & LineControlFlags,
            terminal.c_iflag & LineInputFlags};
}

DCB dcbOf(const TermiosLine& line)
{
    DCB settings;
    const BaudRate* baud =
        findIn(BaudRates, [&](const BaudRate& entry) { return entry.speed == line.speed; });
    settings.BaudRate = baud == nullptr ? 0 : baud->rate;
    const tcflag_t* size =
        findIn(SizeFlags, [&](tcflag_t flag) { return flag == (line.controlFlags & CSIZE); });
    settings.ByteSize = static_cast<std::uint8_t>(5 + (size - SizeFlags));
    const tcflag_t* parity = findIn(ParityFlags, [&](tcflag_t flags)
                                    { return flags == (line.controlFlags & ParityMask); });
    // A parity bit combination that is not in the table, such as CMSPAR without PARENB, reads as
    // no parity.
    settings.Parity =
        parity == nullptr ? NOPARITY : static_cast<std::uint8_t>(parity - ParityFlags);
    // CSTOPB with 5 data bits reads as ONE5STOPBITS, and with more as TWOSTOPBITS, matching what
    // validStopBits allows.
    if ((line.controlFlags & CSTOPB) == 0)
        settings.StopBits = ONESTOPBIT;
    else
        settings.StopBits = settings.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
    settings.fParity = (line.inputFlags & INPCK) != 0 ? 1 : 0;
    // Otherwise fRtsControl stays DISABLE, so RTS_CONTROL_ENABLE never comes back from a read.
    if ((line.controlFlags & CRTSCTS) != 0)
        settings.fRtsControl = RTS_CONTROL_HANDSHAKE;
    return settings;
}

bool operator==(const TermiosLine& a, const TermiosLine& b)
{
    // Compares all three fields.
    return a.speed == b.speed && a.controlFlags == b.controlFlags && a.inputFlags == b.inputFlags;
}

} // namespace platform
