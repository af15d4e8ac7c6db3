/*
 * Passes the command line to testing_support::runTestsWithUi and returns its result as the exit
 * status.
 */
#include "tests/support/UiTestMain.h"

int main(int argc, char** argv)
{
    return testing_support::runTestsWithUi(argc, argv);
}
