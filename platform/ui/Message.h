#pragma once

#include "platform/system/BasicTypes.h"

#include <functional>

// The platform's message vocabulary: a message is (window, number, wParam, lParam).

namespace platform
{

// Anything that can receive messages: every window of the ui layer, and test windows.
class MessageTarget
{
public:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~MessageTarget() = default;
};

// The window registry. Handles are never reused within a process, so a stale handle finds
// nothing. Register and unregister on the UI thread.
HWND registerWindow(MessageTarget* target);
void unregisterWindow(HWND hwnd);
MessageTarget* targetOf(HWND hwnd);

// True on the thread that runs the Qt application (the UI thread).
bool isUiThread();

// Runs every send that other threads have queued for the UI thread, in order; UI thread only.
// Every event loop of the UI thread (main, modal, message box, one-step pump) calls it.
void serveSentMessages();

// Waits on the UI thread until done() is true, serving sends meanwhile but processing no
// input, timers or paint; off the UI thread it only waits. Used to end a thread that may be
// blocked in a send to the waiting thread.
void waitServingSends(const std::function<bool()>& done);

} // namespace platform

// Synchronous send from any thread: on the UI thread the handler runs at once; from another
// thread the call blocks until the UI thread has run the handler and returns its result.
// A handle that names no window gives 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Queues the message for the UI thread and returns at once; FALSE for a handle of no window.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
