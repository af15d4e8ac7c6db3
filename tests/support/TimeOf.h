#pragma once

// How long an action takes, for tests that put a wait beside the time-out that ends it.

#include <chrono>
#include <functional>

namespace testing_support
{

inline std::chrono::milliseconds timeOf(const std::function<void()>& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

} // namespace testing_support
