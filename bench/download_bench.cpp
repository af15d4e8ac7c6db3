// Measures, in one run, the waveform download against the simulated laser: how long the click
// holds the UI thread and how the frames are spaced on the laser's side, for pulse waveforms
// of K = 0, 4 and 15 point frames and for the continuous mode, beside the sum of the pauses
// (1500 + 200 x K ms, 1515 ms) and beside a baseline of the same pauses slept alone.
//   download_bench [runs]   (default 3 runs a case)

#include "bench/BenchFolder.h"
#include "bench/BenchLaser.h"
#include "controller/CVantrelDlg.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/UiApplication.h"
#include "res/VantrelResources.h"
#include "tools/LaserSimulator.h"
#include "waveform/CDlgBOXING2.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

constexpr int PortNumber = 2;
constexpr int LightModeContinuous = 0;
constexpr int LightModePulse = 1;

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Case
{
    const char* name;
    bool pulse;
    int points; // K, the point frames of a pulse waveform
};

// The pauses of a download in order, as the handler sleeps them.
std::vector<unsigned> pausesOf(const Case& c)
{
    if (!c.pulse)
        return {15, 100, 100, 100, 100, 100, 1000};
    std::vector<unsigned> pauses{100, 100, 100, 100};
    for (int i = 0; i < c.points; ++i)
        pauses.insert(pauses.end(), {100, 100});
    pauses.insert(pauses.end(), {100, 1000});
    return pauses;
}

double nominalMs(const Case& c)
{
    double sum = 0;
    for (const unsigned pause : pausesOf(c))
        sum += pause;
    return sum;
}

double sleptAloneMs(const Case& c)
{
    const auto start = Clock::now();
    for (const unsigned pause : pausesOf(c))
        platform::sleepMs(pause);
    return msBetween(start, Clock::now());
}

struct Figures
{
    double clickMs = 0;  // the UI thread held by the click
    double spanMs = 0;   // first to last frame on the laser's side
    double maxGapMs = 0; // the longest gap between two frames
    double minGapMs = 0; // the shortest
    double baselineMs = 0;
    double saveMs = 0; // the save of the page alone, as the download ends with it
    std::size_t frames = 0;
};

// Points 1 to K rise by one millisecond at 100 %; the rest are 0.
void fillPage(CDlgBOXING2& page, const Case& c)
{
    for (int k = 1; k <= WavePointCount; ++k)
    {
        const bool set = k <= c.points;
        CString time;
        time.Format(L"%d", set ? k : 0);
        page.SetDlgItemText(timeEditId(k), time);
        page.SetDlgItemText(powerEditId(k), set ? L"100" : L"0");
    }
    page.m_comboWaveNo.SetCurSel(5);
    page.m_comboLightMode.SetCurSel(c.pulse ? LightModePulse : LightModeContinuous);
    page.SetDlgItemText(IDC_EDIT_PEAK_POWER, L"1000");
    page.SetDlgItemText(IDC_EDIT_FREQUENCY, L"10");
    page.SetDlgItemText(IDC_EDIT_AVG_POWER, L"100");
}

Figures measure(CDlgBOXING2& page, LaserSimulator& laser, const Case& c)
{
    fillPage(page, c);
    const std::size_t before = laser.frameCount();
    const auto start = Clock::now();
    page.OnBnClickedDownload();
    Figures figures;
    figures.clickMs = msBetween(start, Clock::now());
    const std::size_t expected = c.pulse ? 3 + static_cast<std::size_t>(c.points) : 3;
    laser.waitForFrameCount(before + expected, std::chrono::seconds(10));
    const auto record = laser.receivedFrames();
    figures.frames = record.size() - before;
    if (figures.frames >= 2)
    {
        figures.spanMs = msBetween(record[before].time, record.back().time);
        figures.minGapMs = 1e9;
        for (std::size_t i = before + 1; i < record.size(); ++i)
        {
            const double gap = msBetween(record[i - 1].time, record[i].time);
            figures.maxGapMs = std::max(figures.maxGapMs, gap);
            figures.minGapMs = std::min(figures.minGapMs, gap);
        }
    }
    figures.baselineMs = sleptAloneMs(c);
    const auto save = Clock::now();
    page.OnBnClickedSave();
    figures.saveMs = msBetween(save, Clock::now());
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    const bench::BenchFolder folder(PortNumber);
    if (folder.path().empty())
        return 1;

    LaserSimulator laser;
    laser.setSilent(true);
    if (!bench::startLaser(laser, PortNumber))
        return 1;

    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    platform::UiApplication application(appArgc, appArgv);
    platform::setProgramFolderForTesting(folder.path());
    registerVantrelResources();
    CVantrelDlg dialog;
    if (!dialog.Create(CVantrelDlg::IDD) || !dialog.m_ComPort.ComPortIsOpen())
    {
        std::puts("the main window did not open its port");
        return 1;
    }
    dialog.KillTimer(POLL_TIMER_ID);
    dialog.SetDlgItemText(IDC_STATIC_WAVE_NO, L"5");
    dialog.m_cfgFile.WriteInt(L"SYSTEM", L"NUM", 100);
    CDlgBOXING2 page(dialog);
    page.Create(CDlgBOXING2::IDD, &dialog);
    page.ShowWindow(SW_SHOW);

    const Case cases[] = {{"pulse K=0", true, 0},
                          {"pulse K=4", true, 4},
                          {"pulse K=15", true, 15},
                          {"continuous", false, 0}};
    std::printf("waveform download against the simulated laser, %d runs a case\n", runs);
    std::printf("%-12s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n", "case", "pauses", "click", "slept",
                "save", "click-%", "-save-%", "span", "min gap", "max gap");
    bool ok = true;
    for (const Case& c : cases)
    {
        for (int run = 0; run < runs; ++run)
        {
            const Figures f = measure(page, laser, c);
            const double nominal = nominalMs(c);
            const std::size_t expected = c.pulse ? 3 + static_cast<std::size_t>(c.points) : 3;
            std::printf("%-12s %8.1f %8.1f %8.1f %8.1f %+7.2f%% %+7.2f%% %8.1f %8.1f %8.1f\n",
                        c.name, nominal, f.clickMs, f.baselineMs, f.saveMs,
                        100.0 * (f.clickMs - nominal) / nominal,
                        100.0 * (f.clickMs - f.saveMs - nominal) / nominal, f.spanMs, f.minGapMs,
                        f.maxGapMs);
            if (f.frames != expected || f.clickMs < nominal)
                ok = false;
        }
    }
    std::puts("pauses: the sum of the pauses; click: the UI thread held by the download;");
    std::puts("slept: the same pauses slept alone; save: the page's save alone (35 writes of");
    std::puts("cfg.ini); -save-%: the click without the save; span, gaps: the laser's stamps");
    if (!ok)
        std::puts("a download sent other frames than expected or ended before its pauses");
    page.DestroyWindow();
    dialog.DestroyWindow();
    return ok ? 0 : 1;
}
