// Measures, in one run, the program left idle against the simulated laser: the status polls it
// sends, their mean period against the timer's 600 ms, and the process's CPU time beside an
// empty dialog shown as long through the same layer (the baseline of main_window_bench), each
// in a child process of its own.
//   poll_bench [seconds]   (default 10)

#include "bench/BenchChild.h"
#include "bench/BenchFolder.h"
#include "bench/BenchLaser.h"
#include "bench/EmptyDialog.h"
#include "bench/PollRecord.h"
#include "controller/CVantrelDlg.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/UiApplication.h"
#include "res/VantrelResources.h"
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

void showIdle(CDialog& dialog, UINT templateId, unsigned idleMs)
{
    dialog.Create(templateId);
    bench::signalReady();
    platform::UiApplication::runFor(idleMs);
}

// The window, made as the program makes it, is left alone for the given time.
int runCase(const std::string& kind, const std::string& folder, unsigned idleMs, char* program)
{
    int argc = 1;
    char* argv[] = {program, nullptr};
    platform::UiApplication application(argc, argv);
    if (kind == "main")
    {
        platform::setProgramFolderForTesting(folder);
        registerVantrelResources();
        CVantrelDlg dialog;
        showIdle(dialog, CVantrelDlg::IDD, idleMs);
    }
    else
    {
        bench::registerEmptyDialogs();
        CDialogEx dialog(bench::EmptyDialogTemplate);
        showIdle(dialog, bench::EmptyDialogTemplate, idleMs);
    }
    // The program ends so too: no destructor runs.
    ExitProcess(0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return runCase(argv[2], argv[3], static_cast<unsigned>(std::atoi(argv[4])), argv[0]);

    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string idleMs = std::to_string(seconds * 1000);
    bench::prepareChildEnvironment();
    const bench::BenchFolder benchFolder(PortNumber);
    const std::string& folder = benchFolder.path();
    if (folder.empty())
        return 1;

    const bench::ChildFigures empty =
        bench::runChild(bench::ownProgram(), {"--child", "empty", folder, idleMs});

    LaserSimulator laser;
    if (!bench::startLaser(laser, PortNumber))
        return 1;
    const bench::ChildFigures main =
        bench::runChild(bench::ownProgram(), {"--child", "main", folder, idleMs});

    const auto polls = bench::pollTimes(laser);
    const int expectedLow = seconds * 1000 / 600;
    std::printf("main window idle against the simulated laser for %d s\n", seconds);
    std::printf("polls sent: %zu (expect %d or %d)\n", polls.size(), expectedLow, expectedLow + 1);
    std::printf("mean poll period: %.1f ms beside the timer's 600 ms, ratio %.3f\n",
                bench::meanPeriodMs(polls), bench::meanPeriodMs(polls) / 600.0);
    std::printf("CPU time: %.1f ms beside %.1f ms of an empty dialog, ratio %.2f\n", main.cpuMs,
                empty.cpuMs, empty.cpuMs > 0 ? main.cpuMs / empty.cpuMs : 0.0);
    const bool ok = main.ok && empty.ok;
    if (!ok)
        std::puts("a child did not reach the end of its initialisation or did not end with 0");
    return ok ? 0 : 1;
}
