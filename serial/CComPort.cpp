#include "serial/CComPort.h"

#include "platform/serial/Comm.h"
#include "platform/system/Debug.h"
#include "platform/system/Event.h"
#include "platform/system/Thread.h"
#include "platform/ui/CommConfigDialog.h"
#include "platform/ui/Message.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

using namespace platform;

namespace
{

constexpr DWORD QueueSize = 5120;
constexpr DWORD PollPeriodMs = 5;
// While nothing arrives the port is asked this often for errors that bring no byte, when it
// counts them at all.
constexpr DWORD ErrorCheckPeriodMs = 100;
constexpr unsigned long DrainPieceSize = 1024;
constexpr COMMTIMEOUTS PortTimeouts{MAXDWORD, 0, 1000, 0, 2000};
constexpr DWORD LineErrors = CE_RXPARITY | CE_BREAK | CE_IOE;
// "COM%d" is formed in 12 characters: port numbers of up to eight digits fit.
constexpr std::size_t PortNameSize = 12;

void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

void trace(const char* format, ...)
{
    char text[128];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    debugOutput(text);
}

// False when the number's name does not fit.
bool formPortName(int portNumber, char (&name)[PortNameSize])
{
    const int length = std::snprintf(name, sizeof(name), "COM%d", portNumber);
    return length > 0 && static_cast<std::size_t>(length) < sizeof(name);
}

// A frame goes to the debug output as text: up to its first zero byte, at most len bytes.
void traceFrame(const void* buf, unsigned long len)
{
    if (buf == nullptr)
        return;
    const char* bytes = static_cast<const char*>(buf);
    const std::size_t length = strnlen(bytes, len);
    if (length > 0)
        debugOutput(std::string(bytes, length));
}

DWORD clampedLength(unsigned long len)
{
    return static_cast<DWORD>(std::min<unsigned long>(len, MAXDWORD));
}

void clearLineErrors(HANDLE port)
{
    DWORD errors = 0;
    COMSTAT status;
    ClearCommError(port, &errors, &status);
}

} // namespace

int CComPort::m_nThreadNum = 0;

CComPort::CComPort()
    : m_hReadThread(nullptr), m_hComm(nullptr), m_hStopEvent(nullptr), m_dwRecvLen(0),
      m_nCurThreadId(++m_nThreadNum), m_RecvBuf{}
{
    char name[40];
    std::snprintf(name, sizeof(name), "EVENT_SERIAL_PORT_STOP%d", m_nCurThreadId);
    m_hStopEvent = CreateEventA(false, name);
}

CComPort::~CComPort()
{
    CloseComPort();
    if (m_hStopEvent != nullptr)
    {
        CloseHandle(m_hStopEvent);
        m_hStopEvent = nullptr;
    }
}

int CComPort::OpenComPort(const ComPortDCB& rec)
{
    if (m_hComm != nullptr)
        CloseComPort();
    char name[PortNameSize];
    m_hComm = formPortName(rec.nPortNumber, name) ? OpenCommPort(name) : nullptr;
    if (m_hComm == nullptr)
    {
        trace("OpenComPort() Error!");
        return 0;
    }
    m_Config = rec;
    SetupComm(m_hComm, QueueSize, QueueSize);
    PurgeComm(m_hComm, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    // A port that could not be made ready is not left open.
    if (!SetCommMask(m_hComm, EV_RXCHAR | EV_BREAK))
    {
        CloseComPort();
        return 0;
    }
    SetCommTimeouts(m_hComm, &PortTimeouts);
    if (!ConfigComPort(rec))
    {
        trace("Config DCB Error!");
        CloseComPort();
        return 0;
    }
    EscapeCommFunction(m_hComm, SETDTR);
    ResetEvent(m_hStopEvent);
    if (!CreateReadThread())
    {
        CloseComPort();
        return 0;
    }
    return 1;
}

int CComPort::ConfigComPort(const ComPortDCB& rec)
{
    DCB dcb;
    GetCommState(m_hComm, &dcb);
    dcb.BaudRate = rec.dwBaudRate;
    dcb.ByteSize = rec.byByteSize;
    dcb.Parity = rec.byParity;
    dcb.StopBits = rec.byStopBits;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    if (rec.byParity != 0)
        dcb.fParity = 1;
    trace("fParity=%d", static_cast<int>(dcb.fParity));
    return SetCommState(m_hComm, &dcb) ? 1 : 0;
}

int CComPort::CreateReadThread()
{
    if (m_hReadThread != nullptr)
        return 1;
    m_hReadThread = CreateThread(Thread_CheckRead, this);
    if (m_hReadThread == nullptr)
    {
        trace("Error:Thread_CheckRead!");
        return 0;
    }
    SetThreadPriority(m_hReadThread, THREAD_PRIORITY_HIGHEST);
    EscapeCommFunction(m_hComm, SETDTR);
    return 1;
}

namespace
{

constexpr DWORD PortReady = WAIT_OBJECT_0 + 1;

// Waits until bytes arrive, the line fails or the stop event is signalled, at most timeoutMs.
// Where the port cannot be waited for, the thread looks again after a poll period.
DWORD waitForPortOrStop(CComPort& port, DWORD timeoutMs)
{
    const HANDLE objects[] = {port.GetThreadExitHandle(), port.GetComHandle()};
    const DWORD woke = WaitForMultipleObjects(2, objects, timeoutMs);
    return woke == WAIT_FAILED ? WaitForSingleObject(objects[0], PollPeriodMs) : woke;
}

// A port that counts no line errors can only report bytes or its loss, and both make it ready.
DWORD idleWaitMs(HANDLE port)
{
    return platform::countsLineErrors(port) ? ErrorCheckPeriodMs : INFINITE;
}

// A poll period from the last start() on.
class QuietPeriod
{
public:
    void start() { m_end = Clock::now() + std::chrono::milliseconds(PollPeriodMs); }

    // Waits for the stop event until the period has ended: WAIT_OBJECT_0 when it was signalled,
    // else `ready`.
    DWORD waitOut(HANDLE stopEvent, DWORD ready) const
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_end - Clock::now());
        if (left.count() <= 0)
            return ready;
        const DWORD woke = WaitForSingleObject(stopEvent, static_cast<DWORD>(left.count()));
        return woke == WAIT_OBJECT_0 ? woke : ready;
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_end;
};

} // namespace

DWORD Thread_CheckRead(void* object)
{
    CComPort* port = static_cast<CComPort*>(object);
    trace("Thread_CheckRead %d Running..", port->GetCurThreadId());
    bool deviceLost = false;
    DWORD woke = WAIT_TIMEOUT;
    // The next pass after a notification of data, or after a wake with nothing to tell, comes no
    // sooner than a poll period later: bytes that stay queued are told every poll period, and a
    // line that stays ready cannot make the thread spin.
    QuietPeriod quiet;
    do
    {
        DWORD errors = 0;
        COMSTAT status;
        const bool answered = ClearCommError(port->GetComHandle(), &errors, &status);
        // A device that has gone fails every query; its window hears of it once.
        const bool lineError = answered ? (errors & LineErrors) != 0 : !deviceLost;
        if (status.cbInQue > 0)
            port->NotifyParent(WM_COMPORT_NOTIFY, COMPORT_NOTIFY_DATA, port->GetComPortNumber());
        else if (lineError)
            port->NotifyParent(WM_COMPORT_NOTIFY, COMPORT_NOTIFY_ERROR, port->GetComPortNumber());
        deviceLost = !answered;
        const bool emptyWake = woke == PortReady && status.cbInQue == 0 && !lineError;
        if (status.cbInQue > 0 || emptyWake)
            quiet.start();
        // A port that has gone is ready for ever: it is only asked again. Otherwise the thread
        // sleeps until the port is ready: the handler has nearly always read what was queued.
        if (deviceLost)
            woke = WaitForSingleObject(port->GetThreadExitHandle(), ErrorCheckPeriodMs);
        else
            woke = waitForPortOrStop(*port, idleWaitMs(port->GetComHandle()));
        if (woke == PortReady)
            woke = quiet.waitOut(port->GetThreadExitHandle(), PortReady);
    } while (woke != WAIT_OBJECT_0);
    trace("Thread_CheckRead %d Stop and Exit..", port->GetCurThreadId());
    return 1;
}

int CComPort::CloseComPort()
{
    SetEvent(m_hStopEvent);
    if (m_hReadThread != nullptr)
    {
        // The thread may be inside a notification to this very thread: keep serving it.
        HANDLE thread = m_hReadThread;
        waitServingSends([thread] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; });
    }
    if (m_hComm != nullptr)
    {
        CloseHandle(m_hComm);
        m_hComm = nullptr;
    }
    if (m_hReadThread != nullptr)
    {
        CloseHandle(m_hReadThread);
        m_hReadThread = nullptr;
    }
    return 1;
}

int CComPort::ComPortIsOpen()
{
    return m_hComm != nullptr ? 1 : 0;
}

int CComPort::SendData(void* buf, unsigned long len)
{
    traceFrame(buf, len);
    if (buf == nullptr || len == 0 || m_hComm == nullptr)
        return 0;
    PurgeComm(m_hComm, PURGE_TXCLEAR);
    DWORD written = 0;
    if (!WriteFile(m_hComm, buf, clampedLength(len), &written))
    {
        clearLineErrors(m_hComm);
        trace("Error:SendData()!");
        return 0;
    }
    return 1;
}

unsigned long CComPort::ReadData(void* buf, unsigned long len)
{
    if (buf == nullptr || m_hComm == nullptr)
        return 0;
    std::memset(buf, 0, len);
    DWORD errors = 0;
    COMSTAT status;
    ClearCommError(m_hComm, &errors, &status);
    if (status.cbInQue == 0)
        return 0;
    DWORD read = 0;
    if (!ReadFile(m_hComm, buf, clampedLength(len), &read))
    {
        clearLineErrors(m_hComm);
        trace("\n\rError:ReadData()!");
        return 0;
    }
    return read;
}

void CComPort::ClearComPort()
{
    BYTE piece[DrainPieceSize];
    while (ReadData(piece, DrainPieceSize) != 0)
    {
    }
}

int CComPort::NotifyParent(unsigned int msg, unsigned int wParam, long lParam)
{
    if (m_Config.hNotifyWnd == 0)
        return 0;
    return static_cast<int>(SendMessageA(m_Config.hNotifyWnd, msg, wParam, lParam));
}

int CComPort::SetComPortConfig(ComPortDCB& rec)
{
    // A number whose name does not fit would show the dialog for another port's name.
    char name[PortNameSize];
    if (!formPortName(rec.nPortNumber, name))
    {
        trace("SetComPortConfig() Error!");
        return 0;
    }
    // With the port closed there is nothing to read: the record's own settings are shown.
    COMMCONFIG config;
    DWORD size = sizeof(config);
    GetCommConfig(m_hComm, &config, &size);
    config.dcb.BaudRate = rec.dwBaudRate;
    config.dcb.ByteSize = rec.byByteSize;
    config.dcb.Parity = rec.byParity;
    config.dcb.StopBits = rec.byStopBits;
    if (!CommConfigDialogA(name, &config))
        return 0;
    rec.dwBaudRate = config.dcb.BaudRate;
    rec.byByteSize = config.dcb.ByteSize;
    rec.byParity = config.dcb.Parity;
    rec.byStopBits = config.dcb.StopBits;
    return 1;
}

void CComPort::ClearRecvBuffer()
{
    m_dwRecvLen = 0;
    std::memset(m_RecvBuf, 0, sizeof(m_RecvBuf));
}

int CComPort::AddDataToBuffer(void* src, unsigned long len)
{
    if (m_dwRecvLen + len >= RecvBufSize)
        return 0;
    std::memcpy(m_RecvBuf + m_dwRecvLen, src, len);
    m_dwRecvLen += static_cast<DWORD>(len);
    return 1;
}

void* CComPort::GetComHandle()
{
    return m_hComm;
}

int CComPort::GetComPortNumber()
{
    return m_Config.nPortNumber;
}

int CComPort::GetCurThreadId()
{
    return m_nCurThreadId;
}

void* CComPort::GetThreadExitHandle()
{
    return m_hStopEvent;
}
