/*
 * Implements events as handles over a shared Signal. Each CreateEventA makes a new EventObject,
 * and creates with the same name share one Signal through a registry of weak pointers, so the
 * Signal lives while any handle to it does. SetEvent and ResetEvent find the Signal behind a
 * handle and change it; waits go through the KernelObject interface.
 */
#include "platform/system/Event.h"

#include "platform/system/Signal.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform
{

namespace
{

class EventObject : public KernelObject
{
public:
    explicit EventObject(std::shared_ptr<Signal> signal) : m_signal(std::move(signal)) {}

    std::uint32_t wait(std::uint32_t timeoutMs) override
    {
        return m_signal->waitFor(timeoutMs) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }

    int readinessDescriptor() override { return m_signal->descriptor(); }

    Signal& signal() { return *m_signal; }

private:
    std::shared_ptr<Signal> m_signal;
};

// The process's named events; an event lives while a handle to it does, and a create after
// its last handle has gone makes a new one.
struct EventNames
{
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<Signal>> events;
};

EventNames& eventNames()
{
    // Allocated once and never destroyed, so it stays usable from code that runs while the program
    // exits.
    static EventNames* const names = new EventNames;
    return *names;
}

std::shared_ptr<Signal> newSignal(bool initiallySignalled)
{
    auto signal = std::make_shared<Signal>();
    if (initiallySignalled)
        signal->set();
    return signal;
}

std::shared_ptr<Signal> namedSignal(const std::string& name, bool initiallySignalled)
{
    EventNames& names = eventNames();
    std::lock_guard lock(names.mutex);
    // operator[] adds an empty entry for a new name. Entries stay in the map after their event
    // ends, and an expired entry is refilled here.
    std::weak_ptr<Signal>& entry = names.events[name];
    std::shared_ptr<Signal> signal = entry.lock();
    // initiallySignalled matters only for a new Signal; an existing event keeps its state.
    if (signal == nullptr)
    {
        signal = newSignal(initiallySignalled);
        entry = signal;
    }
    return signal;
}

Signal* signalOf(HANDLE event)
{
    // A null handle or a handle of another kind casts to null, so SetEvent and ResetEvent return
    // false for it.
    auto* object = dynamic_cast<EventObject*>(static_cast<KernelObject*>(event));
    return object == nullptr ? nullptr : &object->signal();
}

} // namespace

HANDLE CreateEventA(bool initiallySignalled, const char* name)
{
    auto signal =
        name != nullptr ? namedSignal(name, initiallySignalled) : newSignal(initiallySignalled);
    return (new EventObject(std::move(signal)))->handle();
}

bool SetEvent(HANDLE event)
{
    Signal* signal = signalOf(event);
    if (signal != nullptr)
        signal->set();
    return signal != nullptr;
}

bool ResetEvent(HANDLE event)
{
    Signal* signal = signalOf(event);
    if (signal != nullptr)
        signal->reset();
    return signal != nullptr;
}

} // namespace platform
