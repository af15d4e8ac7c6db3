#pragma once

// Vantrel's status receiver debounces the faults and alarms: consecutive reports that carried
// each condition, for the program's whole life; a condition shows from the 9th on.

extern int g_alarmCount;
extern int g_faultCount;
extern int g_enableInhibitCount;
extern int g_shutterInhibitCount;
extern int g_warnCount;
