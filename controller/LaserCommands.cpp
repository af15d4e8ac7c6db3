// The main window's commands to the laser that both editions share: power, the status poll,
// clear alarm and the five output commands (main shutter, shutters 1 to 3, red light).

#include "controller/CVantrelDlg.h"
#include "controller/WaitPumpingMessages.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace
{

// How an output command is tied to the shutter-1 interlock.
enum class Interlock
{
    None,
    Sets,    // the main shutter: opening arms the interlock, closing disarms it
    Requires // shutter 1: opening is refused while the main shutter is not open
};

struct OutputCommand
{
    int button;
    std::uint8_t bit;
    const wchar_t* openingLog;
    const wchar_t* closingLog;
    Interlock interlock;
};

const OutputCommand OutputCommands[] = {
    {IDC_BTN_MAIN_SHUTTER, OUTPUT_MAIN_SHUTTER, L"开启主光闸", L"关闭主光闸", Interlock::Sets},
    {IDC_BTN_SHUTTER1, OUTPUT_SHUTTER1, L"光闸1开启", L"光闸1关闭", Interlock::Requires},
    {IDC_BTN_SHUTTER2, OUTPUT_SHUTTER2, L"光闸2开启", L"光闸2关闭", Interlock::None},
    {IDC_BTN_SHUTTER3, OUTPUT_SHUTTER3, L"光闸3开启", L"光闸3关闭", Interlock::None},
    {IDC_BTN_RED_LIGHT, OUTPUT_RED_LIGHT, L"红光开启", L"红光关闭", Interlock::None},
};

const OutputCommand& outputCommandOf(int button)
{
    return *std::find_if(std::begin(OutputCommands), std::end(OutputCommands),
                         [button](const OutputCommand& c) { return c.button == button; });
}

// The power command pauses before its frame and after its final caption.
constexpr unsigned PowerFrameGapMs = 3;

std::uint8_t withBit(std::uint8_t state, std::uint8_t bit, bool set)
{
    return static_cast<std::uint8_t>(set ? state | bit : state & ~bit);
}

} // namespace

int CVantrelDlg::SendFrame(Frame frame)
{
    return m_ComPort.SendData(frame.data(), static_cast<unsigned long>(frame.size()));
}

// The caption names what the click does: "打开" switches on, anything else ("关闭", the
// start-up "开机", "等待中" of a click still waiting) switches off.
void CVantrelDlg::OnPowerButton()
{
    const bool on = GetDlgItemText(IDC_BTN_POWER) == L"打开";
    LogLine(on ? L"打开激光器" : L"关闭激光器");
    m_bPollEnabled = 0;
    platform::sleepMs(PowerFrameGapMs);
    SendFrame(commandFrame(on ? CMD_LASER_ON : CMD_LASER_OFF));
    SetDlgItemText(IDC_BTN_POWER, L"等待中");
    WaitPumpingMessages();
    SetDlgItemText(IDC_BTN_POWER, on ? L"关闭" : L"打开");
    platform::sleepMs(PowerFrameGapMs);
    m_bPollEnabled = 1;
}

void CVantrelDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == POLL_TIMER_ID && m_bPollEnabled)
        SendFrame(commandFrame(CMD_QUERY_STATUS));
    CDialogEx::OnTimer(nIDEvent);
}

void CVantrelDlg::OnClearAlarm()
{
    SendFrame(commandFrame(CMD_CLEAR_ALARM));
}

void CVantrelDlg::OnMainShutter()
{
    RunOutputCommand(IDC_BTN_MAIN_SHUTTER);
}

void CVantrelDlg::OnShutter1()
{
    RunOutputCommand(IDC_BTN_SHUTTER1);
}

void CVantrelDlg::OnShutter2()
{
    RunOutputCommand(IDC_BTN_SHUTTER2);
}

void CVantrelDlg::OnShutter3()
{
    RunOutputCommand(IDC_BTN_SHUTTER3);
}

void CVantrelDlg::OnRedLight()
{
    RunOutputCommand(IDC_BTN_RED_LIGHT);
}

// The direction comes from the button's caption alone: exactly "开启" opens. The frame
// carries every output at once, as m_byOutputState holds them.
void CVantrelDlg::RunOutputCommand(int button)
{
    const OutputCommand& command = outputCommandOf(button);
    const bool open = GetDlgItemText(button) == L"开启";
    LogLine(open ? command.openingLog : command.closingLog);
    m_bPollEnabled = 0;
    if (open && command.interlock == Interlock::Requires && !m_bShutterOpened)
    {
        MessageBox(L"主光闸未开启！", nullptr, MB_OK);
        m_bPollEnabled = 1;
        return;
    }
    m_byOutputState = withBit(m_byOutputState, command.bit, open);
    if (command.interlock == Interlock::Sets)
        m_bShutterOpened = open ? 1 : 0;
    SendFrame(outputStateFrame(m_byOutputState));
    SetDlgItemText(button, open ? L"关闭" : L"开启");
    m_bPollEnabled = 1;
}
