/*
 * Runs the shared main-window tests and returns their exit status.
 */
#include "tests/support/MainWindowTestMain.h"

int main(int argc, char** argv)
{
    return testing_support::runMainWindowTests(argc, argv);
}
