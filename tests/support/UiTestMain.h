#pragma once

// The main of a test program that needs the UI thread: the application lives for the whole
// run, on the offscreen platform unless the environment names another.

#include "platform/ui/UiApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testing_support
{

inline int runTestsWithUi(int& argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::UiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace testing_support
