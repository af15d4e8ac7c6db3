#pragma once

// A window of the registry that records every message it gets, with a hook that tests use to
// act inside the handler.

#include "platform/ui/Message.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace testing_support
{

struct ReceivedMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool onUiThread;
};

class RecordingWindow : public platform::MessageTarget
{
public:
    RecordingWindow() : m_hwnd(platform::registerWindow(this)) {}
    ~RecordingWindow() { platform::unregisterWindow(m_hwnd); }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }

    // Runs inside the handler; its result is the handler's answer.
    std::function<LRESULT(const ReceivedMessage&)> onMessage;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const ReceivedMessage received{message, wParam, lParam, platform::isUiThread()};
        m_messages.push_back(received);
        return onMessage ? onMessage(received) : 0;
    }

    // Read on the UI thread, which is the only one that runs the handler.
    const std::vector<ReceivedMessage>& messages() const { return m_messages; }

    std::size_t count(UINT message, WPARAM wParam) const
    {
        return static_cast<std::size_t>(std::count_if(
            m_messages.begin(), m_messages.end(),
            [&](const ReceivedMessage& m) { return m.message == message && m.wParam == wParam; }));
    }

private:
    HWND m_hwnd;
    std::vector<ReceivedMessage> m_messages;
};

} // namespace testing_support
