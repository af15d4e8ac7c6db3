#pragma once

// Ends the test program when a test that could deadlock has not finished in time, so that a
// deadlock fails the run instead of hanging it.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace testing_support
{

class Watchdog
{
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread(
              [this, limit]
              {
                  std::unique_lock lock(m_mutex);
                  if (!m_done.wait_for(lock, limit, [this] { return m_finished; }))
                  {
                      std::fputs("watchdog: the test did not finish in time\n", stderr);
                      std::_Exit(3);
                  }
              })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace testing_support
