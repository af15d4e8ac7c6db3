#pragma once

// The status receiver's state: the last read and the debounce counters of the faults and
// alarms, for the program's whole life, touched on the UI thread only.

#include "platform/system/CString.h"
#include "platform/ui/Message.h"

inline constexpr int RECV_BUFFER_SIZE = 1024;
// One notification reads at most this much.
inline constexpr unsigned long MAX_READ_LENGTH = 20;

extern BYTE g_recvBuffer[RECV_BUFFER_SIZE];
extern int g_recvLength;

// Consecutive reports that carried each condition; a condition shows from the 9th on.
extern int g_alarmCount;
extern int g_faultCount;
extern int g_enableInhibitCount;
extern int g_shutterInhibitCount;
extern int g_warnCount;

// The binary digits of the text's leading decimal number, most significant first, padded
// with "0" to 8 characters (a longer result is not cut).
CString ByteToBinaryString(CString decimal);
