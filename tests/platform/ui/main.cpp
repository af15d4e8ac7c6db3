#include "platform/ui/CWinApp.h"
#include "platform/ui/UiApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The windows under test need the windowing application, constructed once on this thread,
// which thereby becomes the UI thread. Without a display named, it draws off screen.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::UiApplication application(argc, argv);
    platform::loadChineseTranslations();
    return RUN_ALL_TESTS();
}
