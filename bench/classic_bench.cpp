// Measures, in one run, vantrel-classic's main window left idle against the simulated laser
// (11-byte reports) beside Vantrel's (poll_bench's child, 13-byte reports), each in a child
// process of its own and with a laser of its own: the polls each sends, classic's mean period
// against its timer's 400 ms, and classic's CPU time as a ratio to Vantrel's.
//   classic_bench [seconds]   (default 10)

#include "bench/BenchChild.h"
#include "bench/BenchFolder.h"
#include "bench/BenchLaser.h"
#include "bench/PollRecord.h"
#include "controller/CVantrelDlg.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/UiApplication.h"
#include "res/ClassicResources.h"
#include "tools/LaserSimulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr int PortNumber = 1;
constexpr double ClassicPeriodMs = 400;

int runClassic(const std::string& folder, unsigned idleMs, char* program)
{
    int argc = 1;
    char* argv[] = {program, nullptr};
    platform::UiApplication application(argc, argv);
    platform::setProgramFolderForTesting(folder);
    registerClassicResources();
    CVantrelDlg dialog;
    dialog.Create(CVantrelDlg::IDD);
    bench::signalReady();
    platform::UiApplication::runFor(idleMs);
    // The program ends so too: no destructor runs.
    ExitProcess(0);
    return 0;
}

// One edition's child with a laser of its own on the port; the polls it received.
struct EditionRun
{
    bench::ChildFigures figures;
    std::vector<LaserSimulator::Clock::time_point> polls;
};

EditionRun runEdition(bool shortReports, const std::string& program,
                      const std::vector<std::string>& arguments)
{
    EditionRun run;
    LaserSimulator laser;
    laser.setShortReports(shortReports);
    if (!bench::startLaser(laser, PortNumber))
        return run;
    run.figures = bench::runChild(program, arguments);
    run.polls = bench::pollTimes(laser);
    return run;
}

// poll_bench lies beside this program and runs Vantrel's window as its child case "main".
std::string pollBench()
{
    const std::string own = bench::ownProgram();
    return own.substr(0, own.rfind('/') + 1) + "poll_bench";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return runClassic(argv[2], static_cast<unsigned>(std::atoi(argv[3])), argv[0]);

    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string idleMs = std::to_string(seconds * 1000);
    bench::prepareChildEnvironment();
    const bench::BenchFolder classicFolder(PortNumber);
    const bench::BenchFolder vantrelFolder(PortNumber);
    if (classicFolder.path().empty() || vantrelFolder.path().empty())
        return 1;

    const EditionRun classic =
        runEdition(true, bench::ownProgram(), {"--child", classicFolder.path(), idleMs});
    const EditionRun vantrel =
        runEdition(false, pollBench(), {"--child", "main", vantrelFolder.path(), idleMs});

    const int expectedLow = seconds * 1000 / static_cast<int>(ClassicPeriodMs);
    const double period = bench::meanPeriodMs(classic.polls);
    std::printf("vantrel-classic beside vantrel, idle against the simulated laser for %d s\n",
                seconds);
    std::printf("polls sent: %zu (expect %d or %d); vantrel %zu\n", classic.polls.size(),
                expectedLow, expectedLow + 1, vantrel.polls.size());
    std::printf("mean poll period: %.1f ms beside the timer's 400 ms, %+.2f %% (aim within 2 %%)\n",
                period, (period / ClassicPeriodMs - 1.0) * 100.0);
    std::printf("CPU time: %.1f ms beside vantrel's %.1f ms, ratio %.2f (aim 1.6)\n",
                classic.figures.cpuMs, vantrel.figures.cpuMs,
                vantrel.figures.cpuMs > 0 ? classic.figures.cpuMs / vantrel.figures.cpuMs : 0.0);
    const bool ok = classic.figures.ok && vantrel.figures.ok;
    if (!ok)
        std::puts("a child did not reach the end of its initialisation or did not end with 0");
    return ok ? 0 : 1;
}
