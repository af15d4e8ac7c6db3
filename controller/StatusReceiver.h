#pragma once

// What both editions' status receivers share: the last read, ByteToBinaryString, and the steps
// that each edition's OnSerialData takes in its own order (the read, the acknowledgements, an
// ignored read, the lamps and texts that both show alike, the alarm prompt). All of it runs on
// the UI thread.

#include "platform/system/CString.h"
#include "platform/ui/Message.h"
#include "protocol/Protocol.h"
#include "res/resource.h"

#include <cstdint>

class CVantrelDlg;

inline constexpr int RecvBufferSize = 1024;
// One notification reads at most this much.
inline constexpr unsigned long MaxReadLength = 20;

// The system bits are evaluated this long after the state lamps have been set.
inline constexpr unsigned SystemBitsDelayMs = 10;

// A system bit whose lamp turns red for a fault, in the order the lamps are evaluated.
struct FaultLamp
{
    std::uint8_t bit;
    int lamp;
};
inline constexpr FaultLamp FaultLamps[] = {
    {SYS_OPERATION_FAULT, IDC_LAMP_OPERATION_FAULT},
    {SYS_ENABLE_INHIBIT, IDC_LAMP_ENABLE_INHIBIT},
    {SYS_MAIN_SHUTTER_INHIBIT, IDC_LAMP_MAIN_SHUTTER_INHIBIT},
};

extern BYTE g_recvBuffer[RecvBufferSize];
extern int g_recvLength;

// The binary digits of the text's leading decimal number, most significant first, padded
// with "0" to 8 characters (a longer result is not cut).
CString ByteToBinaryString(CString decimal);

// The bits of a status byte, read through ByteToBinaryString: character k is bit 7 - k.
CString bitsOf(std::uint8_t byte);
bool bitSet(const CString& bits, std::uint8_t mask);

// Whether the last read is the device reply `type` whole: the device's header, the type byte
// and exactly that reply's length.
bool isReply(std::uint8_t type);
void clearReceiveBuffer();

class StatusReceiver
{
public:
    enum class Lamp
    {
        Red,
        Green,
        Yellow
    };

    explicit StatusReceiver(CVantrelDlg& dlg) : m_dlg(dlg) {}

    // Acts only on a data notification of the window's own port: waits settleMs for the rest
    // of a reply, then reads once, at most MaxReadLength bytes, into g_recvBuffer. False when
    // there is nothing to recognise.
    bool readReply(WPARAM wParam, LPARAM lParam, unsigned settleMs);
    // An acknowledgement: the buffer is cleared and the poll goes on. False for anything else.
    bool takeAcknowledgement();
    // A read that is no reply (noise, a reply in pieces, a backlog): what is still queued in the
    // port's input goes too, so that the next reply arrives whole. Nothing that the window
    // shows or counts changes, and the read's bytes stay in g_recvBuffer.
    void ignoreRead();

    void setLamp(int id, Lamp lamp);
    // The reported waveform number; its light mode from cfg.ini while the store has a section
    // for it.
    void showWaveform(std::uint8_t wave);
    void showTemperature(std::uint8_t degrees);
    void showStateLamps(std::uint8_t stateBits);
    // System bit 6: the laser-state lamp, then the power button's caption.
    void showLaserState(const CString& systemBits);
    // "是否清除报警?": OK sends the clear-alarm command; false for any other answer.
    bool askToClearAlarm();
    // A report evaluated to its end: the buffer is cleared and the poll goes on.
    void finishReport();

protected:
    CVantrelDlg& m_dlg;
};
