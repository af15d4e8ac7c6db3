#pragma once

#include "platform/system/BasicTypes.h"

// The notification that the reader thread sends to the port's window: wParam tells what
// happened, lParam is the port number.
constexpr UINT WM_COMPORT_NOTIFY = WM_USER + 200;
constexpr unsigned int COMPORT_NOTIFY_DATA = 1;  // bytes are queued in the port's input
constexpr unsigned int COMPORT_NOTIFY_ERROR = 2; // a parity error, a break or an I/O error
                                                 // was reported and nothing is queued

// The settings a port is opened with.
struct ComPortDCB
{
    HWND hNotifyWnd = 0; // receives WM_COMPORT_NOTIFY; 0: nobody is notified
    int nPortNumber = 1; // the N of "COM%d"
    DWORD dwBaudRate = 115200;
    BYTE byByteSize = 8;
    BYTE byParity = 0;   // 0 none, 1 odd, 2 even, 3 mark, 4 space; nonzero also checks parity
    BYTE byStopBits = 0; // 0 one, 1 one and a half, 2 two
};

// One numbered COM port, opened exclusively, with a reader thread that tells the window
// when input is queued; the window then reads it with ReadData on its own thread.
class CComPort
{
public:
    CComPort();
    virtual ~CComPort();
    CComPort(const CComPort&) = delete;
    CComPort& operator=(const CComPort&) = delete;

    int OpenComPort(const ComPortDCB& rec);
    int CloseComPort();
    int ComPortIsOpen();
    int SendData(void* buf, unsigned long len);
    unsigned long ReadData(void* buf, unsigned long len);
    void ClearComPort();
    int NotifyParent(unsigned int msg, unsigned int wParam, long lParam);
    int SetComPortConfig(ComPortDCB& rec);
    void ClearRecvBuffer();
    void* GetComHandle();
    int GetComPortNumber();
    int GetCurThreadId();
    void* GetThreadExitHandle();

protected:
    int ConfigComPort(const ComPortDCB& rec);
    int CreateReadThread();
    int AddDataToBuffer(void* src, unsigned long len);

    static constexpr DWORD RecvBufSize = 5120;

    ComPortDCB m_Config;
    void* m_hReadThread;
    void* m_hComm;
    void* m_hStopEvent;
    DWORD m_dwRecvLen;
    int m_nCurThreadId;
    BYTE m_RecvBuf[RecvBufSize];

private:
    static int m_nThreadNum;
};

// The reader thread of one port object: until the object's stop event is signalled, it
// waits for the port's input and notifies its window when bytes arrive, again every 5 ms
// while they stay queued, and once for each line error. Its exit code is 1.
DWORD Thread_CheckRead(void* object);
