#pragma once

#include <functional>
#include <memory>

namespace platform
{

// The process's one windowing application. The thread that constructs it becomes the UI
// thread: it serves sends from other threads and dispatches posted messages in every event
// loop it runs. Sends still pending when it is destroyed give 0.
class UiApplication
{
public:
    // argc and argv must outlive the application, as the windowing system keeps them.
    UiApplication(int& argc, char** argv);
    ~UiApplication();
    UiApplication(const UiApplication&) = delete;
    UiApplication& operator=(const UiApplication&) = delete;

    // The one-step pump: dispatches what is waiting (window-system events, posted messages,
    // pending sends) and tells whether there was anything. Never waits.
    static bool pumpOne();

    // Runs the event loop until done() is true or timeoutMs have passed; the result is done()
    // at the end.
    static bool runUntil(const std::function<bool()>& done, unsigned timeoutMs);

    // Runs the event loop for ms milliseconds.
    static void runFor(unsigned ms);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
