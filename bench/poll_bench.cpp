// Measures, in one run and one X server, the two editions left idle in their own message
// loop, each the real program in a folder of its own polling a simulated laser of its own,
// beside an empty dialog with a 600 ms timer in its modal loop, the floor. For each: its CPU
// time as a share of one core and its context switches, per second and per report (per tick
// for the dialog), summed over every thread over the same seconds, and the polls it sent
// against its timer's period; then each thread's share per report, the UI thread apart.
//   poll_bench [seconds]   (default 10)

#include "bench/BenchChild.h"
#include "bench/BenchFolder.h"
#include "bench/BenchLaser.h"
#include "bench/EmptyDialog.h"
#include "bench/PollRecord.h"
#include "bench/TaskCounters.h"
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
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>

namespace
{

constexpr int PortNumber = 1;
constexpr UINT_PTR TickTimer = 1;
constexpr UINT TickMs = 600;
// Each program has finished its start-up by then; counting begins.
constexpr auto WarmUp = std::chrono::seconds(3);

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

// One measured process: a real edition with its laser, or the floor without one.
struct Subject
{
    std::string name;
    double periodMs = 0;
    std::unique_ptr<bench::BenchFolder> folder;
    std::unique_ptr<LaserSimulator> laser;
    pid_t pid = 0;
    bench::ProcessCounters before;
    bench::ProcessCounters after;
};

using TimePoint = LaserSimulator::Clock::time_point;

std::string besideThisProgram(const std::string& name)
{
    const std::string own = bench::ownProgram();
    return own.substr(0, own.rfind('/') + 1) + name;
}

// The edition, copied into a program folder of its own, polls a laser of its own.
bool startEdition(Subject& subject, const std::string& program, bool shortReports)
{
    subject.folder = std::make_unique<bench::BenchFolder>(PortNumber);
    subject.laser = std::make_unique<LaserSimulator>();
    subject.laser->setShortReports(shortReports);
    const std::string copy = subject.folder->path().empty()
                                 ? std::string()
                                 : subject.folder->installProgram(besideThisProgram(program));
    if (copy.empty())
    {
        std::printf("%s could not be copied into a program folder\n", program.c_str());
        return false;
    }
    if (!bench::startLaser(*subject.laser, PortNumber))
        return false;
    subject.pid = bench::startChild(copy, {});
    return subject.pid != 0;
}

// The polls the laser received between the two times.
std::vector<TimePoint> pollsBetween(const LaserSimulator& laser, TimePoint from, TimePoint to)
{
    std::vector<TimePoint> polls = bench::pollTimes(laser);
    std::erase_if(polls, [&](TimePoint poll) { return poll < from || poll > to; });
    return polls;
}

// Still running at the end of the counting, then ended.
bool endChild(pid_t pid)
{
    const bool running = pid != 0 && ::waitpid(pid, nullptr, WNOHANG) == 0;
    if (running)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return running;
}

struct Row
{
    bench::ProcessCounters threads;
    bench::TaskCounters cost;
    double reports = 0;
};

// Per report, each thread's share: the UI thread by itself, the others summed by name.
void printThreads(const Subject& subject, const Row& row)
{
    std::map<std::string, bench::TaskCounters> byName;
    for (const auto& [tid, cost] : row.threads)
    {
        bench::TaskCounters& sum = byName[tid == subject.pid ? "UI thread" : cost.name];
        sum.cpuMs += cost.cpuMs;
        sum.switches += cost.switches;
    }
    const double reports = std::max(row.reports, 1.0);
    std::printf("  %s per report:", subject.name.c_str());
    for (const auto& [name, sum] : byName)
        if (sum.switches > 0)
            std::printf(" %s %.3f ms %.1f switches;", name.c_str(), sum.cpuMs / reports,
                        sum.switches / reports);
    std::printf("\n");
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

    std::vector<Subject> subjects(3);
    subjects[0].name = "empty dialog";
    subjects[0].periodMs = TickMs;
    subjects[0].pid = bench::startChild(bench::ownProgram(), {"--ticking-dialog"});
    subjects[1].name = "vantrel";
    subjects[1].periodMs = 600;
    subjects[2].name = "vantrel-classic";
    subjects[2].periodMs = 400;
    bool ok = subjects[0].pid != 0 && startEdition(subjects[1], "vantrel", false) &&
              startEdition(subjects[2], "vantrel-classic", true);

    std::this_thread::sleep_for(WarmUp);
    const TimePoint from = LaserSimulator::Clock::now();
    for (Subject& subject : subjects)
        subject.before = bench::sampleProcess(subject.pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    for (Subject& subject : subjects)
        subject.after = bench::sampleProcess(subject.pid);
    const TimePoint to = LaserSimulator::Clock::now();
    const double counted = std::chrono::duration<double>(to - from).count();

    std::printf("idle for %.1f s in one X server (%s), each edition polling its own laser\n",
                counted, x.display().c_str());
    std::printf("%-16s %10s %11s %8s %12s %12s %12s\n", "", "CPU %", "switches/s", "reports",
                "CPU ms/rep", "switches/rep", "period ms");
    std::vector<Row> rows;
    for (Subject& subject : subjects)
    {
        Row row;
        row.threads = bench::costsBetween(subject.before, subject.after);
        row.cost = bench::total(row.threads);
        double period = subject.periodMs;
        if (subject.laser)
        {
            const std::vector<TimePoint> polls = pollsBetween(*subject.laser, from, to);
            row.reports = static_cast<double>(polls.size());
            period = bench::meanPeriodMs(polls);
        }
        else
            row.reports = counted * 1000.0 / subject.periodMs;
        ok = endChild(subject.pid) && ok;
        const double reports = std::max(row.reports, 1.0);
        std::printf("%-16s %10.3f %11.1f %8.0f %12.3f %12.1f %12.1f\n", subject.name.c_str(),
                    row.cost.cpuMs / counted / 10.0, row.cost.switches / counted, row.reports,
                    row.cost.cpuMs / reports, row.cost.switches / reports, period);
        rows.push_back(row);
    }
    for (std::size_t i = 0; i < subjects.size(); ++i)
        printThreads(subjects[i], rows[i]);
    const auto cpuPerReport = [](const Row& row) { return row.cost.cpuMs / row.reports; };
    std::printf("vantrel's CPU beside the empty dialog's: %.1fx (aim within 2x)\n",
                rows[1].cost.cpuMs / rows[0].cost.cpuMs);
    std::printf("vantrel's context switches per report: %.1f (aim at most 10)\n",
                rows[1].cost.switches / rows[1].reports);
    std::printf("vantrel-classic's CPU per report beside vantrel's: %.2fx (aim within 1.2x)\n",
                cpuPerReport(rows[2]) / cpuPerReport(rows[1]));
    if (!ok)
        std::puts("a program did not start or did not run to the end of the counting");
    return ok ? 0 : 1;
}
