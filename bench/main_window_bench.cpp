// Measures, in one run, the program's start-up to the end of the main window's OnInitDialog
// and the process's peak memory, beside an empty dialog started the same way through the ui
// layer, each case in a child process of its own; prints the medians and their ratios (aim:
// start-up within 2x, memory within 1.3x). The memory is also put beside the empty dialog
// with one Chinese text, since the fonts that any text loads are a large share of it. The main
// window opens a serial line that a pseudo-terminal provides, and keeps cfg.ini and its log in
// a temporary folder.
//   main_window_bench [rounds]

#include "bench/BenchChild.h"
#include "bench/BenchFolder.h"
#include "bench/EmptyDialog.h"
#include "controller/CVantrelDlg.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/UiApplication.h"
#include "res/VantrelResources.h"
#include "tools/PseudoTerminal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <stdlib.h>

namespace
{

constexpr int PortNumber = 1;
// After its initialisation each child shows its window for this long, as a person would
// see it, before it ends.
constexpr unsigned ShownMs = 300;

// The dialog tells the parent when its initialisation is over.
template <typename Dialog> class SignallingDialog : public Dialog
{
protected:
    BOOL OnInitDialog() override
    {
        const BOOL result = Dialog::OnInitDialog();
        bench::signalReady();
        return result;
    }
};

template <typename Dialog = CDialogEx> int showDialog(int argc, char** argv, UINT templateId)
{
    platform::UiApplication application(argc, argv);
    SignallingDialog<Dialog> dialog;
    dialog.Create(templateId);
    platform::UiApplication::runFor(ShownMs);
    // The program ends so too: no destructor runs.
    ExitProcess(0);
    return 0;
}

int runCase(const std::string& kind, const std::string& folder, char* program)
{
    int argc = 1;
    char* argv[] = {program, nullptr};
    if (kind == "main")
    {
        platform::setProgramFolderForTesting(folder);
        registerVantrelResources();
        return showDialog<CVantrelDlg>(argc, argv, CVantrelDlg::IDD);
    }
    bench::registerEmptyDialogs();
    return showDialog(argc, argv,
                      kind == "labelled" ? bench::LabelledDialogTemplate
                                         : bench::EmptyDialogTemplate);
}

// A pseudo-terminal in raw mode whose slave is COM<PortNumber> while it lives; only the child
// opens the slave.
class SerialLine
{
public:
    SerialLine()
    {
        if (m_pty.open({.nonBlocking = false, .holdSlave = false}))
            ::setenv(("SERLINK_COM" + std::to_string(PortNumber)).c_str(),
                     m_pty.slavePath().c_str(), 1);
        else
            std::fprintf(stderr, "%s\n", m_pty.error().c_str());
    }

private:
    PseudoTerminal m_pty;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The figures of one case's runs.
struct Runs
{
    std::vector<double> startupMs;
    std::vector<double> peakKiB;
    bool ok = true;

    void run(const std::string& kind, const std::string& folder)
    {
        const SerialLine line;
        const bench::ChildFigures figures =
            bench::runChild(bench::ownProgram(), {"--child", kind, folder});
        ok = ok && figures.ok;
        startupMs.push_back(figures.startupMs);
        peakKiB.push_back(static_cast<double>(figures.peakKiB));
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return runCase(argv[2], argv[3], argv[0]);

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    bench::prepareChildEnvironment();
    const bench::BenchFolder benchFolder(PortNumber);
    const std::string& folder = benchFolder.path();
    if (folder.empty())
        return 1;

    // A first run of each warms the file cache and is not counted; the cases alternate.
    Runs warmUp;
    warmUp.run("main", folder);
    warmUp.run("empty", folder);
    Runs main;
    Runs empty;
    Runs labelled;
    for (int round = 0; round < rounds; ++round)
    {
        main.run("main", folder);
        empty.run("empty", folder);
        labelled.run("labelled", folder);
    }

    const double mainStartup = median(main.startupMs);
    const double emptyStartup = median(empty.startupMs);
    const double mainPeak = median(main.peakKiB);
    const double emptyPeak = median(empty.peakKiB);
    std::printf("main window beside an empty dialog, median of %d runs each\n", rounds);
    std::printf("start-up to the end of OnInitDialog: %.1f ms beside %.1f ms, ratio %.2f (aim 2)\n",
                mainStartup, emptyStartup, mainStartup / emptyStartup);
    std::printf("peak memory: %.0f KiB beside %.0f KiB, ratio %.2f (aim 1.3)\n", mainPeak,
                emptyPeak, mainPeak / emptyPeak);
    const double labelledStartup = median(labelled.startupMs);
    const double labelledPeak = median(labelled.peakKiB);
    std::printf("beside the empty dialog with one Chinese text: start-up %.1f ms, ratio %.2f; "
                "peak memory %.0f KiB, ratio %.2f\n",
                labelledStartup, mainStartup / labelledStartup, labelledPeak,
                mainPeak / labelledPeak);
    const bool ok = warmUp.ok && main.ok && empty.ok && labelled.ok;
    if (!ok)
        std::puts("a child did not reach the end of its initialisation or did not end with 0");
    return ok ? 0 : 1;
}
