// The simulated laser as a program, for trying Vantrel without a laser:
//   laser-simulator [--port N] [--temperature T] [--alarm CODE] [--weld-count N] [--wave N]
//                   [--short-status] [-v]
// It prints the device and the line SERLINK_COM<N>=<device> to put into the program's
// environment, then answers until SIGTERM or SIGINT.

#include "protocol/Protocol.h"
#include "tools/LaserSimulator.h"

#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>
#include <pthread.h>
#include <string_view>

namespace
{

// Unset optionals leave the laser's own defaults in place; only the options given are applied.
struct Options
{
    int port = 1;
    std::optional<std::uint8_t> temperature;
    std::optional<std::uint8_t> alarmCode;
    std::optional<std::uint32_t> weldCount;
    std::optional<std::uint8_t> waveNumber;
    bool shortStatus = false;
    bool verbose = false;
};

// Lists each entry of ALARM_CODES with its code and name between the two fixed parts.
void printUsage(std::FILE* to)
{
    std::fputs("usage: laser-simulator [--port N] [--temperature T] [--alarm CODE]\n"
               "                       [--weld-count N] [--wave N] [--short-status] [-v]\n"
               "  --port N         COM port number of the printed setting (default 1)\n"
               "  --temperature T  reported temperature in degrees Celsius (default 25)\n"
               "  --alarm CODE     reported alarm code (default 0, none); listed codes:\n",
               to);
    for (const AlarmCodeEntry& alarm : ALARM_CODES)
    {
        std::fprintf(to, "                     %2d %s\n", alarm.code, alarm.name);
    }
    std::fputs("  --weld-count N   reported weld-spot count (default 0)\n"
               "  --wave N         reported waveform number (default 0)\n"
               "  --short-status   answer with the 11-byte status report of the older\n"
               "                   controller (VantrelClassic) instead of the 13-byte one\n"
               "  -v               trace received frames and replies on stderr\n",
               to);
}

// Accepts only a whole decimal in the range from lowest to the largest Number. For a uint8_t, 300,
// -1, 12x and an empty text are all rejected, and value is left untouched. std::from_chars also
// takes no leading plus or space.
template <typename Number>
bool parseNumber(std::string_view text, Number& value, long long lowest = 0)
{
    long long parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < lowest ||
        parsed > static_cast<long long>(std::numeric_limits<Number>::max()))
    {
        return false;
    }
    value = static_cast<Number>(parsed);
    return true;
}

// Leaves value empty when the text does not parse.
template <typename Number> bool parseOptional(std::string_view text, std::optional<Number>& value)
{
    Number parsed{};
    if (!parseNumber(text, parsed))
    {
        return false;
    }
    value = parsed;
    return true;
}

// False on anything it does not understand.
bool parseOptions(int argc, char** argv, Options& options)
{
    // Flags without a value are handled first, and every other argument takes the next one as its
    // value. An unknown option therefore swallows that value and then fails because parsed stays
    // false, and a trailing option with no value fails too. A repeated option keeps its last
    // value.
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view option = argv[i];
        if (option == "-v")
        {
            options.verbose = true;
            continue;
        }
        if (option == "--short-status")
        {
            options.shortStatus = true;
            continue;
        }
        if (i + 1 >= argc)
        {
            return false;
        }
        const std::string_view value = argv[++i];
        bool parsed = false;
        if (option == "--port")
        {
            // Port 0 and negative ports are refused by the lowest bound of 1.
            parsed = parseNumber(value, options.port, 1);
        }
        else if (option == "--temperature")
        {
            parsed = parseOptional(value, options.temperature);
        }
        else if (option == "--alarm")
        {
            parsed = parseOptional(value, options.alarmCode);
        }
        else if (option == "--weld-count")
        {
            parsed = parseOptional(value, options.weldCount);
        }
        else if (option == "--wave")
        {
            parsed = parseOptional(value, options.waveNumber);
        }
        if (!parsed)
        {
            return false;
        }
    }
    return true;
}

// Runs before start, so the very first report already carries these values.
void applyState(const Options& options, LaserSimulator& laser)
{
    laser.setShortReports(options.shortStatus);
    if (options.temperature)
    {
        laser.setTemperature(*options.temperature);
    }
    if (options.alarmCode)
    {
        laser.setAlarmCode(*options.alarmCode);
    }
    if (options.weldCount)
    {
        laser.setWeldCount(*options.weldCount);
    }
    if (options.waveNumber)
    {
        laser.setWaveNumber(*options.waveNumber);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    // --help is honoured only as the sole argument; among other arguments it is an unknown option.
    if (argc == 2 && std::string_view(argv[1]) == "--help")
    {
        printUsage(stdout);
        return 0;
    }
    if (!parseOptions(argc, argv, options))
    {
        printUsage(stderr);
        // Exit status is 2 for bad usage and 1 when the laser cannot start.
        return 2;
    }

    // Blocked before the laser's thread starts, so that only sigwait below takes them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    // Threads inherit this mask, so the laser's thread leaves these signals pending for sigwait.
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    LaserSimulator laser(options.verbose ? &std::cerr : nullptr);
    applyState(options, laser);
    if (!laser.start())
    {
        std::fprintf(stderr, "laser-simulator: %s\n", laser.error().c_str());
        return 1;
    }
    std::printf("%s\n%s\n", laser.devicePath().c_str(), laser.portSetting(options.port).c_str());
    // Flushed because stdout is fully buffered when piped, and a script reading the two lines
    // would otherwise wait.
    std::fflush(stdout);

    int received = 0;
    // Returning destroys laser, whose destructor stops its thread and closes the line, so a
    // program using the device sees a hang-up.
    sigwait(&endSignals, &received);
    return 0;
}
