#pragma once

#include "platform/system/Handle.h"

#include <cstdint>

// The serial-port operations of the platform, on termios: a port named COMn is opened for
// exclusive, synchronous reading and writing, and every operation takes its handle.
namespace platform
{

constexpr std::uint32_t MAXDWORD = 0xFFFFFFFFu;

// PurgeComm flags. There is no overlapped I/O, so the aborts have nothing to abort.
constexpr std::uint32_t PURGE_TXABORT = 0x0001;
constexpr std::uint32_t PURGE_RXABORT = 0x0002;
constexpr std::uint32_t PURGE_TXCLEAR = 0x0004;
constexpr std::uint32_t PURGE_RXCLEAR = 0x0008;

// SetCommMask events.
constexpr std::uint32_t EV_RXCHAR = 0x0001;
constexpr std::uint32_t EV_BREAK = 0x0040;

// ClearCommError flags.
constexpr std::uint32_t CE_RXOVER = 0x0001;
constexpr std::uint32_t CE_OVERRUN = 0x0002;
constexpr std::uint32_t CE_RXPARITY = 0x0004;
constexpr std::uint32_t CE_FRAME = 0x0008;
constexpr std::uint32_t CE_BREAK = 0x0010;
constexpr std::uint32_t CE_IOE = 0x0400;

// EscapeCommFunction functions.
constexpr std::uint32_t SETDTR = 5;

// Line-settings codes.
constexpr std::uint8_t NOPARITY = 0;
constexpr std::uint8_t ODDPARITY = 1;
constexpr std::uint8_t EVENPARITY = 2;
constexpr std::uint8_t MARKPARITY = 3;
constexpr std::uint8_t SPACEPARITY = 4;
constexpr std::uint8_t ONESTOPBIT = 0;
constexpr std::uint8_t ONE5STOPBITS = 1;
constexpr std::uint8_t TWOSTOPBITS = 2;
constexpr std::uint32_t RTS_CONTROL_DISABLE = 0;
constexpr std::uint32_t RTS_CONTROL_ENABLE = 1;
constexpr std::uint32_t RTS_CONTROL_HANDSHAKE = 2;

// The line settings that the platform lets a program change; everything else about the line
// stays raw and binary.
struct DCB
{
    std::uint32_t BaudRate = 0;
    std::uint32_t fParity = 0; // check the parity of received bytes
    std::uint32_t fRtsControl = RTS_CONTROL_DISABLE;
    std::uint8_t ByteSize = 8;
    std::uint8_t Parity = NOPARITY;
    std::uint8_t StopBits = ONESTOPBIT;
};

// In milliseconds. A read returns what is queued at once, and waits only when nothing is:
// up to ReadTotalTimeoutMultiplier * length + ReadTotalTimeoutConstant for the first bytes,
// not at all when ReadIntervalTimeout is MAXDWORD and that total is 0, and without limit when
// the total is 0 otherwise. A write gives up after its total likewise (0: no limit) and
// still reports success with the bytes that it wrote.
struct COMMTIMEOUTS
{
    std::uint32_t ReadIntervalTimeout = 0;
    std::uint32_t ReadTotalTimeoutMultiplier = 0;
    std::uint32_t ReadTotalTimeoutConstant = 0;
    std::uint32_t WriteTotalTimeoutMultiplier = 0;
    std::uint32_t WriteTotalTimeoutConstant = 0;
};

struct COMSTAT
{
    std::uint32_t cbInQue = 0; // received bytes waiting to be read
};

struct COMMCONFIG
{
    std::uint32_t dwSize = sizeof(COMMCONFIG);
    DCB dcb;
};

// Opens "COMn" exclusively: the device named by $SERLINK_COMn when it is set, else
// /dev/ttySn-1. Null when the name is not COM followed by a number, when the device is
// missing, is not a terminal, or is open already (also for root).
HANDLE OpenCommPort(const char* name);

// Accepted; the driver's queues keep their sizes.
bool SetupComm(HANDLE port, std::uint32_t inQueue, std::uint32_t outQueue);
bool PurgeComm(HANDLE port, std::uint32_t flags);
bool SetCommMask(HANDLE port, std::uint32_t events);
bool SetCommTimeouts(HANDLE port, const COMMTIMEOUTS* timeouts);
bool GetCommState(HANDLE port, DCB* settings);
// False when the driver refuses a setting (an unknown code or baud rate, or 1.5 stop bits
// with more than 5 data bits, 2 with 5).
bool SetCommState(HANDLE port, const DCB* settings);
// Best effort where the line has no modem signals, as on a pseudo-terminal.
bool EscapeCommFunction(HANDLE port, std::uint32_t function);
// The line errors since the last query (which it clears) and the queue counts. False, with
// CE_IOE and nothing queued, when the device has gone.
bool ClearCommError(HANDLE port, std::uint32_t* errors, COMSTAT* status);
// The layer's own, beside the platform's operations: false for a device that keeps no counts
// of line errors, as a pseudo-terminal. It never reports one, so there is no need to ask it for
// them while nothing arrives.
bool countsLineErrors(HANDLE port);
bool ReadFile(HANDLE port, void* buffer, std::uint32_t length, std::uint32_t* read);
bool WriteFile(HANDLE port, const void* buffer, std::uint32_t length, std::uint32_t* written);
// The port's configuration; *size is the record's size in and the size needed out.
bool GetCommConfig(HANDLE port, COMMCONFIG* config, std::uint32_t* size);

} // namespace platform
