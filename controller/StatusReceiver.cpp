/*
 * Receives the device's replies for the dialog. OnSerialData reads one notification's bytes into
 * the shared g_recvBuffer; ProcessReceivedReply then takes an acknowledgement, or hands the read
 * to EvaluateStatusReport and clears the port's queued input when that returns false. Each
 * StatusReceiver is a short-lived wrapper built per step around the dialog reference, and its
 * helpers set lamps and texts through the dialog's members. Status bits are tested through a
 * string of binary digits, so bitSet maps a mask to character 7 minus the mask's lowest set bit.
 */
#include "controller/StatusReceiver.h"

#include "config/WaveformTerms.h"
#include "controller/CVantrelDlg.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <bit>
#include <cwchar>
#include <iterator>

// g_recvLength is the byte count of the last read; it drops to 0 before each read and in
// clearReceiveBuffer.
BYTE g_recvBuffer[RecvBufferSize];
int g_recvLength = 0;

namespace
{

// A state bit's lamp, in the order the lamps are set.
struct StateLamp
{
    std::uint8_t bit;
    int lamp;
    StatusReceiver::Lamp whenSet;
    StatusReceiver::Lamp whenClear;
};

using Lamp = StatusReceiver::Lamp;
// Rows run in the order showStateLamps sets the lamps: laser enable is green when set and red when
// clear, every other row yellow when set and green when clear.
const StateLamp StateLamps[] = {
    {STS_LASER_ENABLE, IDC_LAMP_LASER_ENABLE, Lamp::Green, Lamp::Red},
    {STS_EMISSION, IDC_LAMP_EMISSION, Lamp::Yellow, Lamp::Green},
    {STS_SHUTTER3, IDC_LAMP_SHUTTER3, Lamp::Yellow, Lamp::Green},
    {STS_SHUTTER2, IDC_LAMP_SHUTTER2, Lamp::Yellow, Lamp::Green},
    {STS_SHUTTER1, IDC_LAMP_SHUTTER1, Lamp::Yellow, Lamp::Green},
    {STS_MAIN_SHUTTER, IDC_LAMP_MAIN_SHUTTER, Lamp::Yellow, Lamp::Green},
    {STS_COMM, IDC_LAMP_COMM, Lamp::Yellow, Lamp::Green},
};

bool startsWithDeviceHeader()
{
    // The length is checked first so that a read of zero or one byte never compares stale bytes.
    return g_recvLength >= 2 && g_recvBuffer[0] == DEVICE_FRAME_HEADER[0] &&
           g_recvBuffer[1] == DEVICE_FRAME_HEADER[1];
}

} // namespace

CString ByteToBinaryString(CString decimal)
{
    // Base 10 parse of the leading number; text with no number gives 0, which yields "00000000".
    long value = std::wcstol(decimal.c_str(), nullptr, 10);
    CString digits;
    do
    {
        digits += value % 2 != 0 ? L'1' : L'0';
        value /= 2;
    } while (value != 0);
    // Digits come out least significant first, so they are reversed: 6 gives "011", then "110",
    // padded to "00000110".
    std::reverse(digits.begin(), digits.end());
    if (digits.size() < 8)
        digits.insert(0, 8 - digits.size(), L'0');
    return digits;
}

CString bitsOf(std::uint8_t byte)
{
    CString decimal;
    decimal.Format(L"%d", byte);
    return ByteToBinaryString(decimal);
}

bool bitSet(const CString& bits, std::uint8_t mask)
{
    // Mask 0x04 has two trailing zeros, so position 5; in "00000110" that is '1'. Only the lowest
    // bit of a wider mask is tested, and mask 0 gives 7 - 8 wrapped to a huge size, which fails
    // the range check and returns false.
    const std::size_t position = 7 - static_cast<std::size_t>(std::countr_zero(mask));
    return position < bits.size() && bits[position] == L'1';
}

// A read that does not begin with the device's header is no reply, whatever follows.
bool isReply(std::uint8_t type)
{
    // The exact length test rejects both a partial reply and one followed by further bytes.
    return startsWithDeviceHeader() && static_cast<std::size_t>(g_recvLength) > FrameCodeByte &&
           g_recvBuffer[FrameCodeByte] == type &&
           static_cast<std::size_t>(g_recvLength) == deviceFrameLength(type);
}

void clearReceiveBuffer()
{
    std::fill(std::begin(g_recvBuffer), std::end(g_recvBuffer), BYTE{0});
    g_recvLength = 0;
}

bool StatusReceiver::readReply(WPARAM wParam, LPARAM lParam, unsigned settleMs)
{
    // Any other notification or port number reads nothing and returns false.
    if (wParam != COMPORT_NOTIFY_DATA || lParam != m_dlg.m_ComPortDCB.nPortNumber)
        return false;
    platform::sleepMs(settleMs);
    g_recvLength = 0;
    // At most MaxReadLength (20) bytes, far below RecvBufferSize, so the read stays inside the
    // buffer; zero bytes leaves length 0 and returns false.
    const unsigned long count = m_dlg.m_ComPort.ReadData(g_recvBuffer, MaxReadLength);
    g_recvLength = static_cast<int>(count);
    return count != 0;
}

bool StatusReceiver::takeAcknowledgement()
{
    // Either of the two acknowledgement types counts.
    if (!isReply(RSP_ACK_69) && !isReply(RSP_ACK_5A))
        return false;
    finishReport();
    return true;
}

// Without this a backlog never realigns: every later read would start inside a reply.
void StatusReceiver::ignoreRead()
{
    m_dlg.m_ComPort.ClearComPort();
}

void StatusReceiver::setLamp(int id, Lamp lamp)
{
    // The order matches the Lamp enumerators Red, Green, Yellow, so the enum's value indexes its
    // bitmap.
    const HBITMAP bitmaps[] = {m_dlg.m_hLampRed, m_dlg.m_hLampGreen, m_dlg.m_hLampYellow};
    static_cast<CStatic*>(m_dlg.GetDlgItem(id))->SetBitmap(bitmaps[static_cast<int>(lamp)]);
}

// A number beyond the store names no waveform: the light mode keeps what it showed.
void StatusReceiver::showWaveform(std::uint8_t wave)
{
    // The number is shown even when it is beyond the store.
    m_dlg.SetDlgItemInt(IDC_STATIC_WAVE_NO, wave);
    if (wave > HighestWaveform)
        return;
    int lightMode = 0;
    m_dlg.m_cfgFile.ReadInt(waveformSection(wave), L"MC", lightMode);
    // A nonzero MC value shows the pulse text, zero the continuous text.
    m_dlg.SetDlgItemText(IDC_STATIC_LIGHT_MODE,
                         lightMode != 0 ? LightModePulseText : LightModeContinuousText);
}

void StatusReceiver::showTemperature(std::uint8_t degrees)
{
    CString text;
    // Whole degrees shown with one decimal: 25 gives "25.0℃".
    text.Format(L"激光器温度：%.1f℃", static_cast<double>(degrees));
    m_dlg.SetDlgItemText(IDC_STATIC_TEMPERATURE, text);
}

void StatusReceiver::showStateLamps(std::uint8_t stateBits)
{
    const CString bits = bitsOf(stateBits);
    for (const StateLamp& state : StateLamps)
        setLamp(state.lamp, bitSet(bits, state.bit) ? state.whenSet : state.whenClear);
}

void StatusReceiver::showLaserState(const CString& systemBits)
{
    const bool laserOn = bitSet(systemBits, SYS_LASER_ON);
    setLamp(IDC_LAMP_LASER_STATE, laserOn ? Lamp::Green : Lamp::Red);
    // The caption names the next click's effect: a running laser shows "关闭", which OnPowerButton
    // treats as switching off.
    m_dlg.SetDlgItemText(IDC_BTN_POWER, laserOn ? L"关闭" : L"打开");
}

bool StatusReceiver::askToClearAlarm()
{
    // Cancel, or any answer other than OK, sends nothing.
    if (m_dlg.MessageBox(L"是否清除报警?", L"参数错误", MB_OKCANCEL) != IDOK)
        return false;
    m_dlg.SendFrame(commandFrame(CMD_CLEAR_ALARM));
    return true;
}

void StatusReceiver::finishReport()
{
    clearReceiveBuffer();
    // Turns the poll back on, so OnTimer resumes sending status queries.
    m_dlg.m_bPollEnabled = 1;
}

LRESULT CVantrelDlg::OnSerialData(WPARAM wParam, LPARAM lParam)
{
    if (StatusReceiver(*this).readReply(wParam, lParam, ReplySettleMs()))
        ProcessReceivedReply();
    return 0;
}

void CVantrelDlg::ProcessReceivedReply()
{
    StatusReceiver receiver(*this);
    // Acknowledgements are handled before any status evaluation.
    if (receiver.takeAcknowledgement())
        return;
    if (!EvaluateStatusReport())
        receiver.ignoreRead();
}
