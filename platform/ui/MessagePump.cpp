/*
 * Calls ui::ensureUiLayer before each one-step pump, then returns UiApplication::pumpOne's answer.
 */
#include "platform/ui/MessagePump.h"

#include "platform/ui/UiApplication.h"
#include "platform/ui/detail/WindowState.h"

namespace platform
{

bool pumpWaitingMessage()
{
    ui::ensureUiLayer();
    return UiApplication::pumpOne();
}

} // namespace platform
