// Measures, in one run and one X server, what a status report costs the two editions left idle
// in their own message loop, each the real program in a folder of its own polling a simulated
// laser of its own, beside two baselines: the floor, a plain Qt program that does a report's
// work by hand (poll_floor, with a laser of its own), and an empty dialog of the layer with a
// 600 ms timer in its modal loop. For each, per report (per tick for the dialog): its CPU time
// and its context switches, voluntary apart, summed over every thread over the same seconds;
// where strace and valgrind are installed, its system calls (strace -c -f attached for as many
// seconds) and its user-space instructions (callgrind, switched on for as many seconds in a run
// of its own); then each thread's share of CPU time and switches, and the editions' figures
// beside the floor's with the aims for them. The figures are printed, not checked.
//   poll_bench [seconds]   (default 10)

#include "bench/BenchChild.h"
#include "bench/BenchFolder.h"
#include "bench/BenchLaser.h"
#include "bench/EmptyDialog.h"
#include "bench/PollRecord.h"
#include "bench/TaskCounters.h"
#include "bench/Tracers.h"
#include "bench/XServer.h"
#include "platform/ui/UiApplication.h"
#include "tools/LaserSimulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>

namespace
{

using Clock = LaserSimulator::Clock;
using TimePoint = Clock::time_point;

constexpr int PortNumber = 1;
constexpr UINT_PTR TickTimer = 1;
constexpr UINT TickMs = 600;
// Each program has finished its start-up by then; counting begins.
constexpr auto WarmUp = std::chrono::seconds(3);
// Under callgrind a program starts many times slower: it is counted once its laser has had
// this many polls, or once this long has passed.
constexpr std::size_t PollsBeforeInstructions = 2;
constexpr auto CallgrindStartLimit = std::chrono::seconds(240);

// The floor: a dialog that does nothing but receive its timer's ticks.
class TickingDialog : public CDialogEx
{
public:
    TickingDialog() : CDialogEx(bench::EmptyDialogTemplate) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialogEx::OnInitDialog();
        SetTimer(TickTimer, TickMs);
        return TRUE;
    }
};

int runTickingDialog(char* program)
{
    int argc = 1;
    char* argv[] = {program, nullptr};
    platform::UiApplication application(argc, argv);
    bench::registerEmptyDialogs();
    TickingDialog dialog;
    dialog.DoModal();
    return 0;
}

std::string besideThisProgram(const std::string& name)
{
    const std::string own = bench::ownProgram();
    return own.substr(0, own.rfind('/') + 1) + name;
}

// What a window counted, per report.
struct Count
{
    std::optional<double> total;
    double reports = 0;

    std::optional<double> perReport() const
    {
        if (!total || reports <= 0)
            return std::nullopt;
        return *total / reports;
    }
};

// One measured program: an edition or the floor with a laser of its own, or the empty dialog
// without one; each in a folder of its own, which also takes the tools' output.
struct Subject
{
    std::string name;
    std::vector<std::string> command;
    std::unique_ptr<bench::BenchFolder> folder;
    std::unique_ptr<LaserSimulator> laser;
    pid_t pid = 0;
    bool ranThrough = true;

    pid_t uiThread = 0;
    bench::ProcessCounters threads; // each thread's cost over the counted seconds
    double reports = 0;
    double periodMs = TickMs;
    Count syscalls;
    Count instructions;

    std::string file(const std::string& name) const { return folder->path() + "/" + name; }

    // The reports between the two times: the polls that the laser received, or the dialog's
    // ticks.
    double reportsBetween(TimePoint from, TimePoint to) const
    {
        if (!laser)
            return std::chrono::duration<double, std::milli>(to - from).count() / TickMs;
        const std::vector<TimePoint> polls = bench::pollTimes(*laser);
        return static_cast<double>(std::count_if(polls.begin(), polls.end(),
                                                 [&](TimePoint poll)
                                                 { return poll >= from && poll <= to; }));
    }

    std::size_t pollsSince(TimePoint from) const
    {
        const std::vector<TimePoint> polls = bench::pollTimes(*laser);
        return static_cast<std::size_t>(std::count_if(
            polls.begin(), polls.end(), [&](TimePoint poll) { return poll >= from; }));
    }

    // The command runs behind the prefix (a tool that runs it); the laser is named COM1.
    bool start(const std::vector<std::string>& prefix = {})
    {
        if (laser)
        {
            const std::string setting = laser->portSetting(PortNumber);
            const std::size_t equals = setting.find('=');
            ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        std::vector<std::string> line = prefix;
        line.insert(line.end(), command.begin(), command.end());
        pid = bench::spawnQuietly(line);
        return pid != 0;
    }

    // Notes whether it was still running, then ends it.
    void end(int signal)
    {
        ranThrough = ranThrough && pid != 0 && ::waitpid(pid, nullptr, WNOHANG) == 0;
        if (pid != 0)
        {
            ::kill(pid, signal);
            ::waitpid(pid, nullptr, 0);
        }
        pid = 0;
    }
};

bool prepare(Subject& subject, bool withLaser, bool shortReports)
{
    subject.folder = std::make_unique<bench::BenchFolder>(PortNumber);
    if (subject.folder->path().empty())
    {
        std::printf("no folder for %s\n", subject.name.c_str());
        return false;
    }
    if (!withLaser)
        return true;
    subject.laser = std::make_unique<LaserSimulator>();
    subject.laser->setShortReports(shortReports);
    return bench::startLaser(*subject.laser, PortNumber);
}

// The edition, copied into its program folder, polls its laser.
bool prepareEdition(Subject& subject, const std::string& program, bool shortReports)
{
    subject.name = program;
    if (!prepare(subject, true, shortReports))
        return false;
    const std::string copy = subject.folder->installProgram(besideThisProgram(program));
    if (copy.empty())
        std::printf("%s could not be copied into a program folder\n", program.c_str());
    subject.command = {copy};
    return !copy.empty();
}

bool prepareFloor(Subject& subject)
{
    subject.name = "floor";
    if (!prepare(subject, true, false))
        return false;
    subject.command = {besideThisProgram("poll_floor"), subject.laser->devicePath(),
                       subject.file("cfg.ini")};
    return true;
}

bool prepareDialog(Subject& subject)
{
    subject.name = "empty dialog";
    subject.command = {bench::ownProgram(), "--ticking-dialog"};
    return prepare(subject, false, false);
}

TimePoint midpoint(TimePoint from, TimePoint to)
{
    return from + (to - from) / 2;
}

// CPU time and switches of every thread over the seconds, side by side.
void countCosts(std::vector<Subject>& subjects, int seconds)
{
    std::vector<bench::ProcessCounters> before;
    const TimePoint from = Clock::now();
    for (Subject& subject : subjects)
    {
        subject.uiThread = subject.pid;
        before.push_back(bench::sampleProcess(subject.pid));
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    for (std::size_t i = 0; i < subjects.size(); ++i)
        subjects[i].threads = bench::costsBetween(before[i], bench::sampleProcess(subjects[i].pid));
    const TimePoint to = Clock::now();
    for (Subject& subject : subjects)
    {
        subject.reports = subject.reportsBetween(from, to);
        if (subject.laser)
        {
            const std::vector<TimePoint> polls = bench::pollTimes(*subject.laser);
            std::vector<TimePoint> counted;
            std::copy_if(polls.begin(), polls.end(), std::back_inserter(counted),
                         [&](TimePoint poll) { return poll >= from && poll <= to; });
            subject.periodMs = bench::meanPeriodMs(counted);
        }
    }
}

// System calls of every thread over the seconds, strace attached to all at once.
void countSyscalls(std::vector<Subject>& subjects, int seconds)
{
    std::vector<std::unique_ptr<bench::SyscallTrace>> traces;
    const TimePoint from = Clock::now();
    for (const Subject& subject : subjects)
        traces.push_back(
            std::make_unique<bench::SyscallTrace>(subject.pid, subject.file("strace.txt")));
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    for (std::size_t i = 0; i < subjects.size(); ++i)
    {
        subjects[i].syscalls.total = traces[i]->stop();
        subjects[i].syscalls.reports = subjects[i].reportsBetween(from, Clock::now());
    }
}

// Instructions over the seconds, in runs of their own under callgrind once each has started.
void countInstructions(std::vector<Subject>& subjects, int seconds)
{
    const TimePoint started = Clock::now();
    for (Subject& subject : subjects)
        subject.ranThrough =
            subject.start(bench::CallgrindRun::command(subject.file("callgrind.out"))) &&
            subject.ranThrough;
    const auto polling = [&](const Subject& subject)
    { return !subject.laser || subject.pollsSince(started) >= PollsBeforeInstructions; };
    while (Clock::now() - started < CallgrindStartLimit &&
           !std::all_of(subjects.begin(), subjects.end(), polling))
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<TimePoint> from;
    for (const Subject& subject : subjects)
    {
        const TimePoint before = Clock::now();
        bench::CallgrindRun(subject.pid, subject.file("callgrind.out")).on();
        from.push_back(midpoint(before, Clock::now()));
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    for (std::size_t i = 0; i < subjects.size(); ++i)
    {
        Subject& subject = subjects[i];
        const TimePoint before = Clock::now();
        subject.instructions.total =
            bench::CallgrindRun(subject.pid, subject.file("callgrind.out")).dump();
        subject.instructions.reports =
            subject.reportsBetween(from[i], midpoint(before, Clock::now()));
        // Valgrind removes its control pipes when it ends by a signal that it sees.
        subject.end(SIGTERM);
    }
}

std::string shown(const std::optional<double>& value, const char* format)
{
    if (!value)
        return "-";
    char text[32];
    std::snprintf(text, sizeof(text), format, *value);
    return text;
}

void printFigures(const std::vector<Subject>& subjects)
{
    std::printf("%-16s %8s %10s %11s %10s %10s %13s\n", "per report", "reports", "period ms",
                "CPU ms", "switches", "syscalls", "instructions");
    std::printf("%-16s %8s %10s %11s %10s %10s %13s\n", "", "", "", "", "vol/all", "", "");
    for (const Subject& subject : subjects)
    {
        const bench::TaskCounters cost = bench::total(subject.threads);
        const double reports = std::max(subject.reports, 1.0);
        char switches[32];
        std::snprintf(switches, sizeof(switches), "%.1f/%.1f", cost.voluntary / reports,
                      cost.switches() / reports);
        const std::optional<double> instructions = subject.instructions.perReport();
        std::printf(
            "%-16s %8.0f %10.1f %11.3f %10s %10s %13s\n", subject.name.c_str(), subject.reports,
            subject.periodMs, cost.cpuMs / reports, switches,
            shown(subject.syscalls.perReport(), "%.1f").c_str(),
            shown(instructions ? std::optional(*instructions / 1000) : std::nullopt, "%.1fk")
                .c_str());
    }
}

// Per report, each thread's share: the UI thread by itself, the others summed by name.
void printThreads(const Subject& subject)
{
    std::map<std::string, bench::TaskCounters> byName;
    for (const auto& [tid, cost] : subject.threads)
    {
        bench::TaskCounters& sum = byName[tid == subject.uiThread ? "UI thread" : cost.name];
        sum.cpuMs += cost.cpuMs;
        sum.voluntary += cost.voluntary;
        sum.involuntary += cost.involuntary;
    }
    const double reports = std::max(subject.reports, 1.0);
    std::printf("  %s per report:", subject.name.c_str());
    for (const auto& [name, sum] : byName)
        if (sum.switches() > 0)
            std::printf(" %s %.3f ms %.1f switches;", name.c_str(), sum.cpuMs / reports,
                        sum.switches() / reports);
    std::printf("\n");
}

// An aim for a figure per report of one program beside another's: at most `limit` times it,
// or at most `limit` more.
struct Aim
{
    const char* figure;
    bool additive;
    double limit;
};

constexpr Aim InstructionsAim{"user-space instructions", false, 2.0};
constexpr Aim SyscallsAim{"system calls", false, 1.3};
constexpr Aim VoluntarySwitchesAim{"voluntary switches", true, 0.5};
constexpr Aim CpuAim{"CPU time", false, 1.1};
constexpr Aim ClassicCpuAim{"CPU time", false, 1.2};

void printAim(const Aim& aim, std::optional<double> figure, std::optional<double> baseline)
{
    std::printf("  %-24s", aim.figure);
    if (!figure || !baseline || (!aim.additive && *baseline <= 0))
    {
        std::printf(" not measured\n");
        return;
    }
    const double against = aim.additive ? *figure - *baseline : *figure / *baseline;
    std::printf(aim.additive ? " %+8.2f   (aim: at most %+.1f)" : " %8.2fx  (aim: at most %.1fx)",
                against, aim.limit);
    std::printf("  %s\n", against <= aim.limit ? "met" : "missed");
}

double cpuPerReport(const Subject& subject)
{
    return bench::total(subject.threads).cpuMs / std::max(subject.reports, 1.0);
}

double voluntaryPerReport(const Subject& subject)
{
    return static_cast<double>(bench::total(subject.threads).voluntary) /
           std::max(subject.reports, 1.0);
}

void printAims(const Subject& edition, const Subject& classic, const Subject& floor)
{
    std::printf("%s beside the floor, per report:\n", edition.name.c_str());
    printAim(InstructionsAim, edition.instructions.perReport(), floor.instructions.perReport());
    printAim(SyscallsAim, edition.syscalls.perReport(), floor.syscalls.perReport());
    printAim(VoluntarySwitchesAim, voluntaryPerReport(edition), voluntaryPerReport(floor));
    printAim(CpuAim, cpuPerReport(edition), cpuPerReport(floor));
    std::printf("%s beside %s, per report:\n", classic.name.c_str(), edition.name.c_str());
    printAim(ClassicCpuAim, cpuPerReport(classic), cpuPerReport(edition));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--ticking-dialog") == 0)
        return runTickingDialog(argv[0]);

    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const bench::XServer x;
    if (x.display().empty())
        return 1;
    ::setenv("DISPLAY", x.display().c_str(), 1);
    ::unsetenv("QT_QPA_PLATFORM");
    ::setenv("LC_ALL", "C.UTF-8", 1);

    std::vector<Subject> subjects(4);
    Subject& edition = subjects[0];
    Subject& classic = subjects[1];
    Subject& floor = subjects[2];
    Subject& dialog = subjects[3];
    if (!prepareEdition(edition, "vantrel", false) ||
        !prepareEdition(classic, "vantrel-classic", true) || !prepareFloor(floor) ||
        !prepareDialog(dialog))
        return 1;
    bool ok = true;
    for (Subject& subject : subjects)
        ok = subject.start() && ok;

    std::this_thread::sleep_for(WarmUp);
    countCosts(subjects, seconds);
    const bool withStrace = bench::installed("strace");
    if (withStrace)
        countSyscalls(subjects, seconds);
    for (Subject& subject : subjects)
        subject.end(SIGKILL);
    const bool withValgrind = bench::installed("valgrind") && bench::installed("callgrind_control");
    if (withValgrind)
        countInstructions(subjects, seconds);

    std::printf("%d s for each figure in one X server (%s), each program but the dialog polling "
                "its own laser%s%s\n",
                seconds, x.display().c_str(), withStrace ? "" : "; no strace",
                withValgrind ? "" : "; no valgrind");
    printFigures(subjects);
    for (const Subject& subject : subjects)
        printThreads(subject);
    printAims(edition, classic, floor);
    for (const Subject& subject : subjects)
        ok = subject.ranThrough && ok;
    if (!ok)
        std::puts("a program did not start or did not run to the end of the counting");
    return ok ? 0 : 1;
}
