#include "platform/ui/CWinApp.h"
#include "platform/ui/UiApplication.h"
#include "res/VantrelResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The start time and the log's dates are checked as they read in UTC.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    platform::UiApplication application(argc, argv);
    platform::loadChineseTranslations();
    registerVantrelResources();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
