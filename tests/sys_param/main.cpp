/*
 * Runs the tests with a UI application alive, offscreen unless the environment already names a
 * platform, after registering the resources.
 */
#include "platform/ui/UiApplication.h"
#include "res/VantrelResources.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::UiApplication application(argc, argv);
    registerVantrelResources();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
