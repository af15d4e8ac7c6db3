#pragma once

// The UI thread's inbox of sends from other threads, as UiApplication drives it.
namespace platform::detail
{

// The calling thread becomes the UI thread and starts serving sends and posted messages.
void startServingSends();

// Sends still waiting, and every later one, give 0; posted messages are dropped.
void stopServingSends();

// True when another thread waits for the UI thread to run its send.
bool sendsPending();

} // namespace platform::detail
