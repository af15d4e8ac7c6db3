#pragma once

// The main of a test program that needs the UI thread: the application lives for the whole
// run, on the offscreen platform unless the environment names another.

#include "platform/ui/UiApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace testing_support
{

// prepare runs once the application exists, before the first test.
inline int runTestsWithUi(int& argc, char** argv, const std::function<void()>& prepare = {})
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::UiApplication application(argc, argv);
    if (prepare)
        prepare();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace testing_support
