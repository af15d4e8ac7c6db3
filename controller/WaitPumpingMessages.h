#pragma once

// Waits 3000 ms after a power command while the window stays responsive: every message that
// comes in meanwhile (ticks, serial notifications, clicks) is dispatched, nested in the wait.
void WaitPumpingMessages();
