// Measures, in one run, the CPU time of the program with the waveform settings open, beside
// the main window alone: idle for a number of seconds, and for rounds of 500 synthetic mouse
// moves over the waveform page (over the main window for the baseline). The waveform page
// draws its axes again at every queued message; prints the medians and their ratios (aim:
// idle within 1.2x, mouse moves within 3x). The main window's port is on the simulated laser,
// which answers its polls; cfg.ini lies in a temporary folder.
//   waveform_bench [idle seconds] [rounds]

#include "bench/BenchFolder.h"
#include "controller/CVantrelDlg.h"
#include "platform/system/ProgramFolder.h"
#include "platform/testing/UiTesting.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/UiApplication.h"
#include "res/VantrelResources.h"
#include "tools/LaserSimulator.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{

constexpr int PortNumber = 3;
constexpr int MovesPerRound = 500;

double cpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void settle()
{
    platform::UiApplication::runUntil([] { return !platform::pumpWaitingMessage(); }, 2000);
}

double idleCpuMs(unsigned seconds)
{
    const double start = cpuMs();
    platform::UiApplication::runFor(seconds * 1000);
    return cpuMs() - start;
}

// Moves to and fro over a region of the window, as a hand on the mouse does.
double movesCpuMs(CWnd* window, int left, int top)
{
    const double start = cpuMs();
    for (int i = 0; i < MovesPerRound; ++i)
        platform::testing::moveMouse(window, left + i % 200, top + (i * 7) % 150);
    settle();
    return cpuMs() - start;
}

struct Figures
{
    double idleMs = 0;
    std::vector<double> movesMs;
};

Figures measure(CWnd* window, int left, int top, unsigned idleSeconds, int rounds)
{
    Figures figures;
    figures.idleMs = idleCpuMs(idleSeconds);
    for (int round = 0; round < rounds; ++round)
        figures.movesMs.push_back(movesCpuMs(window, left, top));
    return figures;
}

void report(const char* what, double baseline, double measured)
{
    std::printf("%-34s %9.1f ms  %9.1f ms  %5.2fx\n", what, baseline, measured,
                baseline > 0 ? measured / baseline : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const unsigned idleSeconds =
        argc > 1 ? static_cast<unsigned>(std::max(1, std::atoi(argv[1]))) : 10;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::setlocale(LC_ALL, "C.UTF-8");

    const bench::BenchFolder folder(PortNumber);
    LaserSimulator laser;
    if (folder.path().empty() || !laser.start())
    {
        std::printf("no program folder or no simulated laser: %s\n", laser.error().c_str());
        return 1;
    }
    const std::string setting = laser.portSetting(PortNumber);
    const std::size_t equals = setting.find('=');
    ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    platform::setProgramFolderForTesting(folder.path());

    int appArgc = 1;
    platform::UiApplication application(appArgc, argv);
    platform::loadChineseTranslations();
    registerVantrelResources();
    CVantrelDlg main;
    main.Create(CVantrelDlg::IDD);
    main.ShowWindow(SW_SHOW);
    settle();
    // The baseline: the main window alone, the mouse over its lamps.
    const Figures alone = measure(&main, 20, 120, idleSeconds, rounds);

    main.m_dlgBoxing.Create(CDlgBoxing::IDD, &main);
    main.m_dlgBoxing.ShowWindow(SW_SHOW);
    settle();
    // The mouse over the chart's corner of the page, below the energy fields.
    const Figures open = measure(&main.m_dlgBoxing.m_pageWaveform, 290, 300, idleSeconds, rounds);

    std::printf("CPU time, main window alone beside the waveform settings open\n");
    std::printf("%-34s %12s  %12s  %6s\n", "", "alone", "settings", "ratio");
    char idle[64];
    std::snprintf(idle, sizeof(idle), "idle for %u s", idleSeconds);
    report(idle, alone.idleMs, open.idleMs);
    char moves[64];
    std::snprintf(moves, sizeof(moves), "%d mouse moves (median of %d)", MovesPerRound, rounds);
    report(moves, median(alone.movesMs), median(open.movesMs));
    // Closing the main window ends the process, as in the program.
    std::fflush(stdout);
    main.m_dlgBoxing.DestroyWindow();
    main.DestroyWindow();
    return 0;
}
