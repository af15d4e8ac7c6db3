#pragma once

// The simulated laser of a benchmark, started and named in the environment as COM<port>, so
// that the program (or a child started afterwards) opens it.

#include "tools/LaserSimulator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench
{

inline bool startLaser(LaserSimulator& laser, int portNumber)
{
    if (!laser.start())
    {
        std::printf("the simulated laser did not start: %s\n", laser.error().c_str());
        return false;
    }
    const std::string setting = laser.portSetting(portNumber);
    const std::size_t equals = setting.find('=');
    ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    return true;
}

} // namespace bench
