/*
 * Entry point of the laser-command tests, handing argc and argv to
 * laser_testing::runMainWindowTests.
 */
#include "tests/laser_commands/LaserLineFixture.h"

int main(int argc, char** argv)
{
    return laser_testing::runMainWindowTests(argc, argv);
}
