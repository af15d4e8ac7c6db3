#pragma once

#include "platform/serial/Comm.h"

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
    virtual bool read(void* buffer, std::uint32_t length, std::uint32_t& count) = 0;
    virtual bool write(const void* buffer, std::uint32_t length, std::uint32_t& count) = 0;
};

} // namespace platform
