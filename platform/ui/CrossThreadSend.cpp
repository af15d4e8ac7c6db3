#include "platform/system/Clock.h"
#include "platform/ui/Message.h"
#include "platform/ui/detail/SendInbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform
{

namespace
{

// A send waiting for the UI thread; it lives on the sender's stack until done is set.
struct PendingSend
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;
};

LRESULT deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageTarget* target = targetOf(hwnd);
    return target == nullptr ? 0 : target->WindowProc(message, wParam, lParam);
}

const QEvent::Type WakeEventType = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type PostedEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessageEvent : public QEvent
{
public:
    PostedMessageEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(PostedEventType), m_hwnd(hwnd), m_message(message), m_wParam(wParam),
          m_lParam(lParam)
    {
    }

    void deliver() const { platform::deliver(m_hwnd, m_message, m_wParam, m_lParam); }

private:
    HWND m_hwnd;
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

void seeWhatOtherThreadsPosted();

// Lives on the UI thread; every event loop there delivers its events, so every loop serves
// the inbox and dispatches posted messages.
class MessageDispatcher : public QObject
{
public:
    bool event(QEvent* event) override
    {
        seeWhatOtherThreadsPosted();
        if (event->type() == WakeEventType)
        {
            serveSentMessages();
            return true;
        }
        if (event->type() == PostedEventType)
        {
            static_cast<PostedMessageEvent*>(event)->deliver();
            return true;
        }
        return QObject::event(event);
    }
};

struct Inbox
{
    std::mutex mutex;
    std::condition_variable arrived;  // a send was queued: wakes waitServingSends
    std::condition_variable answered; // a send was run: wakes its sender
    std::deque<PendingSend*> pending;
    MessageDispatcher* dispatcher = nullptr; // set while the UI thread serves sends
    std::atomic<std::thread::id> uiThread{};
};

// Never destroyed: a reader thread may still send while the process exits.
Inbox& inbox()
{
    static Inbox* const instance = new Inbox;
    return *instance;
}

// Other threads make and post their events under the inbox's lock. Taking it before an event
// is read makes that order visible to the thread sanitizer, which does not see the locks
// inside Qt.
void seeWhatOtherThreadsPosted()
{
    std::lock_guard lock(inbox().mutex);
}

// Queues the send for the UI thread and blocks until it has run there.
LRESULT sendFromOtherThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Inbox& box = inbox();
    PendingSend send{hwnd, message, wParam, lParam};
    std::unique_lock lock(box.mutex);
    if (box.dispatcher == nullptr)
        return 0;
    const bool wakeNeeded = box.pending.empty();
    box.pending.push_back(&send);
    if (wakeNeeded)
        QCoreApplication::postEvent(box.dispatcher, new QEvent(WakeEventType));
    box.arrived.notify_all();
    box.answered.wait(lock, [&send] { return send.done; });
    return send.result;
}

PendingSend* takeNextSend()
{
    Inbox& box = inbox();
    std::lock_guard lock(box.mutex);
    if (box.pending.empty())
        return nullptr;
    PendingSend* send = box.pending.front();
    box.pending.pop_front();
    return send;
}

void answer(PendingSend* send, LRESULT result)
{
    Inbox& box = inbox();
    {
        std::lock_guard lock(box.mutex);
        send->result = result;
        send->done = true;
    }
    box.answered.notify_all();
}

// How long the UI thread's close wait sleeps between looks at its condition.
constexpr std::chrono::milliseconds WaitSlice{2};

} // namespace

namespace detail
{

void startServingSends()
{
    Inbox& box = inbox();
    auto* dispatcher = new MessageDispatcher;
    std::lock_guard lock(box.mutex);
    box.dispatcher = dispatcher;
    box.uiThread = std::this_thread::get_id();
}

void stopServingSends()
{
    Inbox& box = inbox();
    MessageDispatcher* dispatcher = nullptr;
    {
        std::lock_guard lock(box.mutex);
        std::swap(dispatcher, box.dispatcher);
        box.uiThread = std::thread::id();
        for (PendingSend* send : box.pending)
            send->done = true;
        box.pending.clear();
    }
    box.answered.notify_all();
    delete dispatcher;
}

bool sendsPending()
{
    Inbox& box = inbox();
    std::lock_guard lock(box.mutex);
    return !box.pending.empty();
}

} // namespace detail

bool isUiThread()
{
    return inbox().uiThread.load() == std::this_thread::get_id();
}

void serveSentMessages()
{
    if (!isUiThread())
        return;
    while (PendingSend* send = takeNextSend())
        answer(send, deliver(send->hwnd, send->message, send->wParam, send->lParam));
}

void waitServingSends(const std::function<bool()>& done)
{
    if (!isUiThread())
    {
        while (!done())
            sleepMs(WaitSlice.count());
        return;
    }
    Inbox& box = inbox();
    while (!done())
    {
        serveSentMessages();
        std::unique_lock lock(box.mutex);
        box.arrived.wait_for(lock, WaitSlice, [&box] { return !box.pending.empty(); });
    }
}

} // namespace platform

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (platform::isUiThread())
        return platform::deliver(hwnd, message, wParam, lParam);
    if (platform::targetOf(hwnd) == nullptr)
        return 0;
    return platform::sendFromOtherThread(hwnd, message, wParam, lParam);
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (platform::targetOf(hwnd) == nullptr)
        return FALSE;
    platform::Inbox& box = platform::inbox();
    std::lock_guard lock(box.mutex);
    if (box.dispatcher == nullptr)
        return FALSE;
    QCoreApplication::postEvent(box.dispatcher,
                                new platform::PostedMessageEvent(hwnd, message, wParam, lParam));
    return TRUE;
}
