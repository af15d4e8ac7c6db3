/*
 * Starts routines on std::thread and gives them handles whose wait ends when the routine returns.
 * The handle and the running thread share a ThreadState: the thread records its system id, sets
 * started, runs the routine and then sets ended, in that order.
 */
#include "platform/system/Thread.h"

#include "platform/system/Signal.h"

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace platform
{

namespace
{

std::atomic<bool> g_failNextStart{false};

// Shared by the handle and the thread, since either may outlive the other.
struct ThreadState
{
    Signal started; // systemId is known
    pid_t systemId = 0;
    Signal ended;
};

class ThreadObject : public KernelObject
{
public:
    explicit ThreadObject(std::shared_ptr<ThreadState> state, std::thread thread)
        : m_state(std::move(state)), m_thread(std::move(thread))
    {
    }

    ~ThreadObject() override
    {
        // A thread that has set ended is only leaving runThread, so join returns soon; otherwise
        // detaching lets it run on after the handle is gone.
        if (m_state->ended.isSet())
            m_thread.join();
        else
            m_thread.detach();
    }

    std::uint32_t wait(std::uint32_t timeoutMs) override
    {
        return m_state->ended.waitFor(timeoutMs) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }

    pid_t systemId()
    {
        // systemId is written before started is set, and the Signal's mutex makes that write
        // visible here.
        m_state->started.waitFor(INFINITE);
        return m_state->systemId;
    }

private:
    std::shared_ptr<ThreadState> m_state;
    std::thread m_thread;
};

void runThread(const std::shared_ptr<ThreadState>& state, ThreadRoutine routine, void* argument)
{
    state->systemId = gettid();
    state->started.set();
    routine(argument);
    state->ended.set();
}

} // namespace

HANDLE CreateThread(ThreadRoutine routine, void* argument)
{
    if (g_failNextStart.exchange(false))
        return nullptr;
    auto state = std::make_shared<ThreadState>();
    try
    {
        // std::thread copies its arguments, so the thread holds its own reference to state. It
        // throws system_error when no thread can be made.
        std::thread thread(runThread, state, routine, argument);
        return (new ThreadObject(std::move(state), std::move(thread)))->handle();
    }
    catch (const std::system_error&)
    {
        return nullptr;
    }
}

bool SetThreadPriority(HANDLE thread, int priority)
{
    auto* object = dynamic_cast<ThreadObject*>(static_cast<KernelObject*>(thread));
    if (object == nullptr)
        return false;
    const int processNice = getpriority(PRIO_PROCESS, getpid());
    // With process niceness 0, THREAD_PRIORITY_HIGHEST asks for niceness -2, applied to this one
    // thread through its system id.
    setpriority(PRIO_PROCESS, static_cast<id_t>(object->systemId()), processNice - priority);
    return true;
}

void failNextThreadStartForTesting()
{
    g_failNextStart = true;
}

} // namespace platform
