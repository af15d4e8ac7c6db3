#include "platform/ui/NotifyIcon.h"

#include "platform/ui/PlatformConstants.h"
#include "platform/ui/detail/GdiObjects.h"
#include "platform/ui/detail/WindowState.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPointer>
#include <QSystemTrayIcon>

#include <algorithm>
#include <cwchar>

namespace platform
{

namespace
{

struct NotifyIcon
{
    NotifyIconInfo info;
    QPointer<QSystemTrayIcon> shown; // null where the desktop has no notification area
};

std::vector<NotifyIcon>& icons()
{
    static std::vector<NotifyIcon> instance;
    return instance;
}

std::optional<bool>& notificationAreaOverride()
{
    static std::optional<bool> instance;
    return instance;
}

std::vector<NotifyIcon>::iterator findIcon(HWND hWnd, UINT uID)
{
    return std::find_if(icons().begin(), icons().end(),
                        [&](const NotifyIcon& icon)
                        { return icon.info.hWnd == hWnd && icon.info.uID == uID; });
}

LPARAM mouseMessageOf(TrayClick click)
{
    switch (click)
    {
    case TrayClick::Left:
        return WM_LBUTTONDOWN;
    case TrayClick::Context:
        return WM_RBUTTONUP;
    case TrayClick::Double:
        return WM_LBUTTONDBLCLK;
    case TrayClick::Middle:
        return WM_MBUTTONUP;
    }
    return WM_LBUTTONDOWN;
}

void report(HWND hWnd, UINT uID, TrayClick click)
{
    const auto found = findIcon(hWnd, uID);
    if (found == icons().end() || found->info.uCallbackMessage == 0)
        return;
    ::SendMessage(hWnd, found->info.uCallbackMessage, uID, mouseMessageOf(click));
}

void apply(NotifyIcon& icon, const NOTIFYICONDATAW& data)
{
    if (data.uFlags & NIF_MESSAGE)
        icon.info.uCallbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON)
        icon.info.hIcon = data.hIcon;
    if (data.uFlags & NIF_TIP)
        icon.info.tip = CString(data.szTip, wcsnlen(data.szTip, std::size(data.szTip)));
    if (!icon.shown)
        return;
    if (icon.info.hIcon != nullptr)
        icon.shown->setIcon(QIcon(QPixmap::fromImage(icon.info.hIcon->image)));
    icon.shown->setToolTip(QString::fromStdWString(icon.info.tip));
}

void show(NotifyIcon& icon)
{
    // Only a real notification area gets a real icon; a test's stand-in keeps the record.
    if (QCoreApplication::instance() == nullptr || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    icon.shown = new QSystemTrayIcon;
    const HWND hWnd = icon.info.hWnd;
    const UINT uID = icon.info.uID;
    QObject::connect(icon.shown, &QSystemTrayIcon::activated, icon.shown,
                     [hWnd, uID](QSystemTrayIcon::ActivationReason reason)
                     {
                         switch (reason)
                         {
                         case QSystemTrayIcon::Trigger:
                             report(hWnd, uID, TrayClick::Left);
                             break;
                         case QSystemTrayIcon::Context:
                             report(hWnd, uID, TrayClick::Context);
                             break;
                         case QSystemTrayIcon::DoubleClick:
                             report(hWnd, uID, TrayClick::Double);
                             break;
                         case QSystemTrayIcon::MiddleClick:
                             report(hWnd, uID, TrayClick::Middle);
                             break;
                         default:
                             break;
                         }
                     });
}

} // namespace

bool hasNotificationArea()
{
    if (notificationAreaOverride())
        return *notificationAreaOverride();
    return QCoreApplication::instance() != nullptr && QSystemTrayIcon::isSystemTrayAvailable();
}

void setNotificationAreaForTesting(std::optional<bool> available)
{
    notificationAreaOverride() = available;
}

std::vector<NotifyIconInfo> notifyIcons()
{
    std::vector<NotifyIconInfo> result;
    for (const NotifyIcon& icon : icons())
        result.push_back(icon.info);
    return result;
}

BOOL clickNotifyIcon(HWND hWnd, UINT uID, TrayClick click)
{
    if (findIcon(hWnd, uID) == icons().end())
        return FALSE;
    report(hWnd, uID, click);
    return TRUE;
}

} // namespace platform

BOOL Shell_NotifyIconW(DWORD dwMessage, PNOTIFYICONDATAW lpData)
{
    if (lpData == nullptr)
        return FALSE;
    auto& icons = platform::icons();
    const auto found = platform::findIcon(lpData->hWnd, lpData->uID);
    switch (dwMessage)
    {
    case NIM_ADD:
    {
        if (found != icons.end())
            return FALSE;
        platform::NotifyIcon icon;
        icon.info.hWnd = lpData->hWnd;
        icon.info.uID = lpData->uID;
        platform::show(icon);
        platform::apply(icon, *lpData);
        if (icon.shown)
            icon.shown->show();
        icons.push_back(std::move(icon));
        return TRUE;
    }
    case NIM_DELETE:
        if (found == icons.end())
            return FALSE;
        // The icon may be reporting a click right now: it goes once that is over.
        if (found->shown)
        {
            found->shown->hide();
            found->shown->deleteLater();
        }
        icons.erase(found);
        return TRUE;
    default:
        return FALSE;
    }
}
