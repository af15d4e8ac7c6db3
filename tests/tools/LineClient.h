#pragma once

#include "protocol/Protocol.h"

#include <chrono>
#include <string>

// The program's end of the simulated serial line, opened with plain open/read/write as a test
// needs it. Every wait ends at its time-out.
class LineClient
{
public:
    using Milliseconds = std::chrono::milliseconds;

    LineClient() = default;
    explicit LineClient(const std::string& path);
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void reopen(const std::string& path);

    bool send(const Frame& bytes);
    // What arrives until count bytes are in or the time-out has passed.
    Frame read(std::size_t count, Milliseconds timeout);
    // The bytes of the first read that finds something, empty after the time-out.
    Frame readOnce(Milliseconds timeout);
    // The events poll reports for reading within the time-out, 0 when none.
    short waitForEvents(Milliseconds timeout);

    int fd() const { return m_fd; }

private:
    void close();

    int m_fd = -1;
};
