#pragma once

#include "platform/system/CString.h"
#include "platform/ui/WinTypes.h"

#include <optional>
#include <vector>

// The notification-area icon. Its clicks reach hWnd as uCallbackMessage with wParam = uID and
// lParam = the mouse message: WM_LBUTTONDOWN for a left click, WM_RBUTTONUP for the context
// click, WM_LBUTTONDBLCLK for a double click, WM_MBUTTONUP for a middle click.

constexpr DWORD NIM_ADD = 0x00000000;
constexpr DWORD NIM_DELETE = 0x00000002;
constexpr UINT NIF_MESSAGE = 0x00000001;
constexpr UINT NIF_ICON = 0x00000002;
constexpr UINT NIF_TIP = 0x00000004;

struct NOTIFYICONDATAW
{
    DWORD cbSize = 0;
    HWND hWnd = 0;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = nullptr;
    WCHAR szTip[128] = {};
};
using PNOTIFYICONDATAW = NOTIFYICONDATAW*;

// NIM_ADD or NIM_DELETE of the icon (hWnd, uID); FALSE when an added icon exists already, or
// a deleted one does not.
BOOL Shell_NotifyIconW(DWORD dwMessage, PNOTIFYICONDATAW lpData);

namespace platform
{

// Whether the desktop shows notification-area icons (or what a test says about it). Where it
// has none, an added icon is kept (and clickable through its test seam) but nobody sees it;
// when a notification area appears later, the icon is put there, and again after the area
// went away and came back (it is looked for every 5 s while icons exist).
bool hasNotificationArea();
void setNotificationAreaForTesting(std::optional<bool> available);

// Whether the icon (hWnd, uID) exists and the desktop shows it now, so that a click on it can
// bring its window back.
bool isNotifyIconShown(HWND hWnd, UINT uID);

struct NotifyIconInfo
{
    HWND hWnd = 0;
    UINT uID = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = nullptr;
    CString tip;
};

// The icons added and not deleted, in the order of adding.
std::vector<NotifyIconInfo> notifyIcons();

enum class TrayClick
{
    Left,
    Context,
    Double,
    Middle,
};

// What the notification area reports for a click on the icon: the same callback as a real
// click. FALSE when no such icon exists.
BOOL clickNotifyIcon(HWND hWnd, UINT uID, TrayClick click);

} // namespace platform
