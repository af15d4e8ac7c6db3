#pragma once

// The UI thread's one-step pump: takes what is waiting, if anything (input, timer ticks,
// paint, posted messages, sends from other threads), and dispatches it, with
// PreTranslateMessage and the dialog rules applied as in any loop; true when there was
// something. Never waits.
namespace platform
{
bool pumpWaitingMessage();
} // namespace platform
