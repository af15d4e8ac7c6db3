#pragma once

#include "platform/serial/SerialDevice.h"

#include <mutex>
#include <string>

namespace platform
{

// A serial port on a terminal device (a UART, a USB adapter or a pseudo-terminal), raw and
// binary, opened without blocking; waits are polls bounded by the port's time-outs. Every
// failing system call is told in the debug output with its cause.
class TtySerialDevice : public SerialDevice
{
public:
    // Null when the device is missing, is not a terminal, or is open elsewhere.
    static TtySerialDevice* open(const std::string& path);
    ~TtySerialDevice() override;

    bool purge(std::uint32_t flags) override;
    bool setEventMask(std::uint32_t events) override;
    void setTimeouts(const COMMTIMEOUTS& timeouts) override;
    void getState(DCB& settings) override;
    bool setState(const DCB& settings) override;
    void setDtr() override;
    bool clearError(std::uint32_t& errors, COMSTAT& status) override;
    bool countsLineErrors() override;
    bool read(void* buffer, std::uint32_t length, std::uint32_t& count) override;
    bool write(const void* buffer, std::uint32_t length, std::uint32_t& count) override;
    int readinessDescriptor() override;

private:
    // The driver's counts of line errors, as far as the driver keeps them.
    struct ErrorCounts
    {
        int parity = 0;
        int breaks = 0;
        int framing = 0;
        int overrun = 0;
        int bufferOverrun = 0;
    };

    TtySerialDevice(int fd, std::string path);
    std::uint32_t lineErrorsSinceLastQuery();
    COMMTIMEOUTS timeouts() const;
    bool outputMayBePending() const;
    void noteOutputPending(bool pending);

    // Tells the debug output why a call on the device failed; gives ok back.
    bool traced(bool ok, const char* call) const;
    bool hungUp(const char* call) const;
    void setModemLine(int line, bool raised);

    const int m_fd;
    const std::string m_path;
    mutable std::mutex m_mutex; // guards the members below
    COMMTIMEOUTS m_timeouts;
    bool m_rtsRaised = true; // as the driver leaves it at open
    ErrorCounts m_lastCounts;
    bool m_countsKept = true;         // false once the driver said it keeps none
    bool m_countsFailed = false;      // the last query of the counts failed, and was told
    bool m_gone = false;              // the last query of the queue failed, and was told
    bool m_outputMayBePending = true; // false once a write has seen its bytes leave
};

} // namespace platform
