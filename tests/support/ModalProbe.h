#pragma once

// Acts inside the modal loops that a test starts: a window of the registry posts itself a
// message and, on each delivery, makes one attempt, posting again until an attempt succeeds
// or the time is up. Modal loops dispatch posted messages, so each attempt runs inside
// whatever loop the UI thread is running then.

#include "platform/system/Clock.h"
#include "platform/ui/CWnd.h"
#include "tests/support/RecordingWindow.h"

#include <chrono>
#include <functional>
#include <utility>

namespace main_window_testing
{

constexpr UINT ProbeMessage = WM_USER + 1;

class ModalProbe
{
public:
    // attempt returns true once it has done its work.
    explicit ModalProbe(std::function<bool()> attempt,
                        std::chrono::milliseconds limit = std::chrono::seconds(10))
        : m_attempt(std::move(attempt)), m_deadline(std::chrono::steady_clock::now() + limit)
    {
        m_window.onMessage = [this](const testing_support::ReceivedMessage&)
        {
            deliver();
            return LRESULT{0};
        };
        ::PostMessage(m_window.hwnd(), ProbeMessage, 0, 0);
    }

    // Stops reposting; a message still queued then does nothing.
    void disarm() { m_armed = false; }
    bool done() const { return m_done; }
    // Every window made after the probe has a larger handle than this.
    HWND handle() const { return m_window.hwnd(); }

private:
    void deliver()
    {
        if (!m_armed || m_done)
            return;
        m_done = m_attempt();
        if (m_done || std::chrono::steady_clock::now() >= m_deadline)
            return;
        platform::sleepMs(1);
        ::PostMessage(m_window.hwnd(), ProbeMessage, 0, 0);
    }

    testing_support::RecordingWindow m_window;
    std::function<bool()> m_attempt;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = true;
    bool m_done = false;
};

// The window of class T made after the window `after`, or null. Handles are never reused and
// grow, so the search looks at the handles given out since.
template <typename T> T* windowMadeAfter(HWND after)
{
    constexpr HWND Span = 10000;
    for (HWND hwnd = after + 1; hwnd <= after + Span; ++hwnd)
        if (auto* window = dynamic_cast<T*>(CWnd::FromHandle(hwnd)))
            return window;
    return nullptr;
}

} // namespace main_window_testing
