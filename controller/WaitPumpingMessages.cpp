#include "controller/WaitPumpingMessages.h"

#include "platform/system/Clock.h"
#include "platform/ui/MessagePump.h"

#include <cstdint>

namespace
{

constexpr std::uint32_t WaitMs = 3000;
// After this many passes the clock is read on every pass, so that a stream of messages
// cannot keep the wait from ending.
constexpr unsigned FreePasses = 100;

} // namespace

void WaitPumpingMessages()
{
    const std::uint32_t start = platform::tickCount();
    for (unsigned passes = 0;; ++passes)
    {
        const bool dispatched = platform::pumpWaitingMessage();
        if (dispatched && passes < FreePasses)
            continue;
        // Unsigned, so that the wrap of the tick count does not end or stretch the wait.
        if (static_cast<std::uint32_t>(platform::tickCount() - start) >= WaitMs)
            return;
        platform::sleepMs(1);
    }
}
