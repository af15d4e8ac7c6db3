// The waveform page's download (button "下传波形"): checks the waveform shown, shows its
// expected energy, sends it to the laser frame by frame with fixed pauses, stores it in its
// section and shows the laser's light mode in the main window. Nothing is awaited from the
// laser. The pauses are plain sleeps, so the UI thread dispatches nothing meanwhile: the
// poll's ticks and the reader thread's notifications wait until the download returns.
// Vantrel alone has it.

#include "config/WaveformTerms.h"
#include "controller/CVantrelDlg.h"
#include "platform/system/Clock.h"
#include "vantrel/WaveformChecks.h"
#include "waveform/CDlgBOXING2.h"
#include "waveform/PointText.h"

#include <optional>
#include <vector>

namespace
{

// A frame of the download stands between two pauses of this length; the continuous light
// mode's output state follows a shorter one, and the end of a pulse waveform has none after
// it.
constexpr unsigned FramePauseMs = 100;
constexpr unsigned CwOutputPauseMs = 15;
constexpr unsigned NoPauseMs = 0;
// "下发完成" stays this long before the light mode is shown.
constexpr unsigned DonePauseMs = 1000;

constexpr int MaxPeakPowerW = 1500;
constexpr int MinPeakPowerW = 150;

const wchar_t* const CaptionWaiting = L"等待中";
const wchar_t* const CaptionDone = L"下发完成";
const wchar_t* const CaptionReady = L"下发波形";

const wchar_t* const DownloadError = L"波形下发错误！";
const wchar_t* const PointPowerTooLow = L"拐点的峰值功率不能小于150W！";
const wchar_t* const ParameterError = L"参数错误!";
const wchar_t* const PeakTooHigh = L"最大峰值功率不能超过1500W！";
const wchar_t* const PeakTooLow = L"最大峰值功率不能小于150W!";
const wchar_t* const NegativeFrequency = L"当前出光频率不能为负值！";
const wchar_t* const SentNotSaved = L"波形已下发，但未能保存到cfg.ini";

enum class Outcome
{
    Refused, // a check failed; its message is shown and nothing was sent
    Failed,  // a frame could not be written; nothing was sent after it
    Sent
};

// Here OUTPUT_LIGHT_MODE set means continuous; the system-parameter dialog's hidden radios
// set it for pulse (see Protocol.h).
std::uint8_t withLightMode(std::uint8_t state, bool continuous)
{
    return static_cast<std::uint8_t>(continuous ? state | OUTPUT_LIGHT_MODE
                                                : state & ~OUTPUT_LIGHT_MODE);
}

// One run of the download, from the click to the last caption.
class WaveformDownload
{
public:
    explicit WaveformDownload(CDlgBOXING2& page) : m_page(page), m_main(*g_pMainDlg) {}

    void run()
    {
        m_page.Invalidate(TRUE);
        m_page.UpdateWindow(); // the paint reads the point edits into g_WavePoints
        const PointTexts points = pointTexts();
        if (!CheckTimeOrderStrict(points))
        {
            m_page.MessageBox(DownloadError);
            return;
        }
        int num = 0;
        m_page.m_cfgFile.ReadInt(L"SYSTEM", L"NUM", num);
        m_factor = correctionFactor(num);
        setCaption(CaptionWaiting);

        const int wave = m_page.m_comboWaveNo.GetCurSel();
        const int lightMode = m_page.m_comboLightMode.GetCurSel();
        if (lightMode == CB_ERR || wave < 0 || wave >= WaveformCount)
        {
            refuse(DownloadError);
            return;
        }
        CString lightModeText;
        m_page.m_comboLightMode.GetLBText(lightMode, lightModeText);
        const bool pulse = lightModeText == LightModePulseText;
        const auto wave8 = static_cast<std::uint8_t>(wave);
        const Outcome outcome = pulse ? downloadPulse(points, wave8) : downloadContinuous(wave8);
        if (outcome == Outcome::Refused)
            return;
        if (outcome == Outcome::Failed)
        {
            // Nothing is saved and the light mode shown stays: the laser may not have it.
            m_page.MessageBox(DownloadError);
            endWithPolling();
            return;
        }
        finish(pulse);
    }

private:
    // The waveform sent is stored, and the main window shows the laser's light mode. A save
    // that fails is told: the laser holds the new waveform, cfg.ini the old one.
    void finish(bool pulse)
    {
        m_page.TellFailedSave(m_page.SaveWaveform(), SentNotSaved);
        setCaption(CaptionDone);
        platform::sleepMs(DonePauseMs);
        m_main.SetDlgItemText(IDC_STATIC_LIGHT_MODE,
                              pulse ? LightModePulseText : LightModeContinuousText);
        endWithPolling();
    }

    Outcome downloadPulse(const PointTexts& points, std::uint8_t wave)
    {
        if (!CheckPointPower(points, itemInt(IDC_EDIT_PEAK_POWER)))
            return refuse(PointPowerTooLow);
        if (CheckTimeOrder(tableTimes()) == 1)
            return refuse(ParameterError);
        const int peak = itemInt(IDC_EDIT_PEAK_POWER);
        const double scaledPeak = scaledPower(peak, m_factor);
        m_main.m_bPollEnabled = 0;
        if (peak > MaxPeakPowerW)
            return refuseWhilePollStopped(PeakTooHigh);
        if (peak < MinPeakPowerW)
            return refuseWhilePollStopped(PeakTooLow);
        const int frequency = itemInt(IDC_EDIT_FREQUENCY);
        if (frequency < 0)
            return refuseWhilePollStopped(NegativeFrequency);
        // Nothing goes out cut to a field it does not fit.
        const auto frequencyField = wordField(frequency);
        const auto peakField = wordField(scaledPeak);
        const auto pointBytes = countedPointBytes(CountPoints(points));
        if (!frequencyField || !peakField || !pointBytes)
            return refuseWhilePollStopped(ParameterError);
        const double energy = CalcEnergy(points, readDecimal(itemText(IDC_EDIT_PEAK_POWER)));
        if (!energyBelowLimit(energy))
            return refuseWhilePollStopped(ParameterError);
        m_page.SetDlgItemText(IDC_EDIT_ENERGY, energyText(energy));

        if (!sendLightMode(false, FramePauseMs))
            return Outcome::Failed;
        if (!sendPaced(FramePauseMs, pulseParamsFrame(*frequencyField, *peakField), FramePauseMs))
            return Outcome::Failed;
        m_page.m_nPointCount = CountPoints(points);
        const bool sent = sendPoints(wave, *pointBytes);
        m_page.m_nPointCount = 0;
        return sent ? Outcome::Sent : Outcome::Failed;
    }

    bool sendPoints(std::uint8_t wave, const std::vector<PointBytes>& points)
    {
        for (int i = 0; i < m_page.m_nPointCount; ++i)
        {
            m_main.m_bPollEnabled = 0;
            const PointBytes& point = points[static_cast<std::size_t>(i)];
            if (!sendPaced(
                    FramePauseMs,
                    wavePointFrame(wave, static_cast<std::uint8_t>(i), point.time, point.power),
                    FramePauseMs))
                return false;
        }
        return sendPaced(FramePauseMs,
                         waveEndFrame(wave, static_cast<std::uint8_t>(m_page.m_nPointCount)),
                         NoPauseMs);
    }

    Outcome downloadContinuous(std::uint8_t wave)
    {
        if (!sendLightMode(true, CwOutputPauseMs))
            return Outcome::Failed;
        const AveragePower average = clampAveragePower(itemInt(IDC_EDIT_AVG_POWER));
        if (average.clamped)
            m_page.SetDlgItemInt(IDC_EDIT_AVG_POWER, static_cast<UINT>(average.watts));
        const std::uint8_t power = cwPowerByte(scaledPower(average.watts, m_factor));
        m_main.m_bPollEnabled = 0;
        if (!sendPaced(FramePauseMs, cwPowerFrame(power), FramePauseMs))
            return Outcome::Failed;
        if (!sendPaced(FramePauseMs, waveEndFrame(wave, 0), FramePauseMs))
            return Outcome::Failed;
        return Outcome::Sent;
    }

    // The light mode goes out in CMD_OUTPUT_STATE with the other outputs; the bit keeps what
    // the laser was last sent, so a frame that fails leaves it as it was.
    bool sendLightMode(bool continuous, unsigned pauseBeforeMs)
    {
        const std::uint8_t before = m_main.m_byOutputState;
        m_main.m_byOutputState = withLightMode(before, continuous);
        m_main.m_bPollEnabled = 0;
        if (sendPaced(pauseBeforeMs, outputStateFrame(m_main.m_byOutputState), FramePauseMs))
            return true;
        m_main.m_byOutputState = before;
        return false;
    }

    // The frame between its pauses; a frame that cannot be written ends the series at once.
    bool sendPaced(unsigned beforeMs, Frame frame, unsigned afterMs)
    {
        platform::sleepMs(beforeMs);
        if (!m_main.SendFrame(std::move(frame)))
            return false;
        platform::sleepMs(afterMs);
        return true;
    }

    // T and G of the first `count` entries of the point table, or nullopt when one does not
    // fit its frame.
    static std::optional<std::vector<PointBytes>> countedPointBytes(int count)
    {
        std::vector<PointBytes> bytes;
        for (int i = 0; i < count; ++i)
        {
            const auto point = pointFrameBytes(g_WavePoints[i].time_ms, g_WavePoints[i].power_pct);
            if (!point)
                return std::nullopt;
            bytes.push_back(*point);
        }
        return bytes;
    }

    Outcome refuse(const wchar_t* message)
    {
        m_page.MessageBox(message);
        setCaption(CaptionReady);
        return Outcome::Refused;
    }

    // The refusals from the peak power on come after the poll was stopped for the frames.
    Outcome refuseWhilePollStopped(const wchar_t* message)
    {
        m_page.MessageBox(message);
        endWithPolling();
        return Outcome::Refused;
    }

    void endWithPolling()
    {
        m_main.m_bPollEnabled = 1;
        setCaption(CaptionReady);
    }

    void setCaption(const wchar_t* caption) { m_page.SetDlgItemText(IDC_BTN_DOWNLOAD, caption); }

    CString itemText(int id) const { return m_page.GetDlgItemText(id); }
    int itemInt(int id) const { return static_cast<int>(m_page.GetDlgItemInt(id)); }

    PointTexts pointTexts() const
    {
        PointTexts points;
        for (int k = 1; k <= WavePointCount; ++k)
        {
            points.time[static_cast<std::size_t>(k - 1)] = itemText(timeEditId(k));
            points.power[static_cast<std::size_t>(k - 1)] = itemText(powerEditId(k));
        }
        return points;
    }

    static PointTimes tableTimes()
    {
        PointTimes times{};
        for (std::size_t i = 0; i < times.size(); ++i)
            times[i] = g_WavePoints[i].time_ms;
        return times;
    }

    CDlgBOXING2& m_page;
    CVantrelDlg& m_main;
    float m_factor = 0.0f;
};

} // namespace

void CDlgBOXING2::OnBnClickedDownload()
{
    WaveformDownload(*this).run();
}
