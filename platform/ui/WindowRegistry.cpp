#include "platform/ui/Message.h"

#include <mutex>
#include <unordered_map>

namespace platform
{

namespace
{

struct Registry
{
    std::mutex mutex;
    std::unordered_map<HWND, MessageTarget*> targets;
    HWND lastHandle = 0;
};

// Never destroyed: a reader thread may still look a window up while the process exits.
Registry& registry()
{
    static Registry* const instance = new Registry;
    return *instance;
}

} // namespace

HWND registerWindow(MessageTarget* target)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const HWND hwnd = ++r.lastHandle;
    r.targets.emplace(hwnd, target);
    return hwnd;
}

void unregisterWindow(HWND hwnd)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.targets.erase(hwnd);
}

MessageTarget* targetOf(HWND hwnd)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.targets.find(hwnd);
    return found == r.targets.end() ? nullptr : found->second;
}

} // namespace platform
