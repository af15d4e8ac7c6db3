#pragma once

#include "platform/serial/Comm.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

class SerialDevice;

// A port that exists only in this process while the object lives: opening its name gives
// it instead of a device. Tests use it for what a terminal cannot be made to do on demand
// (line errors, a device that has gone, refused settings, a failed event mask); otherwise
// it is a simple byte queue whose reads never wait. Like a terminal, its port can be waited
// for until input is queued or the device has gone. One open at a time, like a real port.
class FakeSerialPort
{
public:
    explicit FakeSerialPort(std::string name);
    ~FakeSerialPort();
    FakeSerialPort(const FakeSerialPort&) = delete;
    FakeSerialPort& operator=(const FakeSerialPort&) = delete;

    // The line delivers these bytes.
    void receive(std::string_view bytes);
    // The next query reports these CE_ flags, and clears them.
    void reportErrors(std::uint32_t flags);
    // The port keeps no counts of line errors, as a pseudo-terminal.
    void keepNoErrorCounts();
    // Queries, reads and writes fail as on a device that was unplugged.
    void setGone(bool gone);
    // Reads fail while queries still answer.
    void failReads(bool fail);
    void refuseLineSettings(bool refuse);
    void failEventMask(bool fail);
    // The driver's settings before anybody changes them.
    void setLineSettings(const DCB& settings);

    bool isOpen() const;
    std::size_t queued() const;
    std::string written() const;
    DCB lineSettings() const;
    COMMTIMEOUTS timeouts() const;
    std::uint32_t eventMask() const;
    bool dtr() const;
    std::vector<std::uint32_t> purges() const;     // the flags of each purge, in order
    std::vector<std::uint32_t> readCounts() const; // the bytes that each read returned
    std::size_t queries() const;                   // how often the port was asked for errors

    struct State;

private:
    std::string m_name;
    std::shared_ptr<State> m_state;
};

} // namespace platform
