#pragma once

// The main of a test program of the main window: the application with the edition's
// resources (Vantrel's unless another registration is given) and the standard buttons' Chinese
// texts, in UTC so that the start time and the log's dates read as the tests expect them.

#include "platform/ui/CWinApp.h"
#include "res/VantrelResources.h"
#include "tests/support/UiTestMain.h"

#include <cstdlib>
#include <ctime>

namespace testing_support
{

inline int runMainWindowTests(int& argc, char** argv,
                              void (*registerResources)() = registerVantrelResources)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    return runTestsWithUi(argc, argv,
                          [registerResources]
                          {
                              platform::loadChineseTranslations();
                              registerResources();
                          });
}

} // namespace testing_support
