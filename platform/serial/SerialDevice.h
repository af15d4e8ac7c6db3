#pragma once

#include "platform/serial/Comm.h"

#include <functional>
#include <optional>
#include <string>

namespace platform
{

// What a port handle points to: the terminal device, or a test's fake. The reader thread
// queries while the owner's thread reads and writes, so implementations are thread-safe.
class SerialDevice : public KernelObject
{
public:
    virtual bool purge(std::uint32_t flags) = 0;
    virtual bool setEventMask(std::uint32_t events) = 0;
    virtual void setTimeouts(const COMMTIMEOUTS& timeouts) = 0;
    virtual void getState(DCB& settings) = 0;
    virtual bool setState(const DCB& settings) = 0;
    virtual void setDtr() = 0;
    virtual bool clearError(std::uint32_t& errors, COMSTAT& status) = 0;
    // False once the device has said that it keeps no counts of line errors.
    virtual bool countsLineErrors() = 0;
    virtual bool read(void* buffer, std::uint32_t length, std::uint32_t& count) = 0;
    virtual bool write(const void* buffer, std::uint32_t length, std::uint32_t& count) = 0;
};

// Lets tests stand their own devices in for port names: nullopt when the opener does not know
// the name (the terminal device is opened then), else its device, or null when it refuses.
using SerialDeviceOpener = std::function<std::optional<SerialDevice*>(const std::string& name)>;
void setSerialDeviceOpenerForTesting(SerialDeviceOpener opener);

} // namespace platform
