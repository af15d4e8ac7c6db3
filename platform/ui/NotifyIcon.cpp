/*
 * Keeps each icon added through Shell_NotifyIconW as a record in one static vector, found by the
 * pair (hWnd, uID). A record gets a QSystemTrayIcon only while a real notification area exists. A
 * timer, running only while records exist, makes or drops those tray objects as the area comes and
 * goes. Clicks on a tray object, and those made through clickNotifyIcon, become the record's
 * callback message, sent to its window. The test override changes only the answers of
 * hasNotificationArea and isNotifyIconShown.
 */
#include "platform/ui/NotifyIcon.h"

#include "platform/ui/PlatformConstants.h"
#include "platform/ui/detail/GdiObjects.h"
#include "platform/ui/detail/WindowState.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>
#include <cwchar>

namespace platform
{

namespace
{

// The record for one added icon; shown is a QPointer, so it also reads null once Qt has destroyed
// the tray object.
struct NotifyIcon
{
    NotifyIconInfo info;
    QPointer<QSystemTrayIcon> shown; // null while the desktop has no notification area
};

// How often the layer looks for a notification area that appeared or went away: each look is
// a round trip to the X server, and a few seconds is soon enough for an icon to appear.
constexpr int TrayWatchIntervalMs = 5000;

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
    // The record is looked up again on each click rather than captured, so a click arriving after
    // NIM_DELETE finds nothing and sends nothing.
    const auto found = findIcon(hWnd, uID);
    // A uCallbackMessage of 0, left by an add without NIF_MESSAGE, means the icon reports no
    // clicks.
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
    // wcsnlen stops at the array's 128 characters, so a tip without a terminating zero is cut
    // there instead of read past; "Port" followed by zeros gives a four-character tip.
    if (data.uFlags & NIF_TIP)
        icon.info.tip = CString(data.szTip, wcsnlen(data.szTip, std::size(data.szTip)));
}

void applyToShown(NotifyIcon& icon)
{
    // A null handle leaves the tray object's icon as it was; the tooltip is always set, so an
    // empty tip clears it.
    if (icon.info.hIcon != nullptr)
        icon.shown->setIcon(QIcon(QPixmap::fromImage(icon.info.hIcon->image)));
    icon.shown->setToolTip(QString::fromStdWString(icon.info.tip));
}

bool realTrayAvailable()
{
    return QCoreApplication::instance() != nullptr && QSystemTrayIcon::isSystemTrayAvailable();
}

// Only a real notification area gets a real icon; a test's stand-in keeps the record.
void show(NotifyIcon& icon)
{
    // The test override is not consulted here, so a test that claims an area gets no tray object
    // where the desktop has none.
    if (!realTrayAvailable())
        return;
    icon.shown = new QSystemTrayIcon;
    const HWND hWnd = icon.info.hWnd;
    const UINT uID = icon.info.uID;
    // The handler holds the ids, not the record, which moves into the vector and moves again when
    // the vector grows; the tray object as context ends the connection with it.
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
    applyToShown(icon);
    icon.shown->show();
}

// The icon may be reporting a click right now: it goes once that is over.
void unshow(NotifyIcon& icon)
{
    if (!icon.shown)
        return;
    icon.shown->hide();
    icon.shown->deleteLater();
    icon.shown = nullptr;
}

// A notification area that appears gets the icons; one that goes away takes them along, so
// they are put into the next one afresh.
void followNotificationArea()
{
    const bool available = realTrayAvailable();
    for (NotifyIcon& icon : icons())
    {
        if (available && !icon.shown)
            show(icon);
        else if (!available && icon.shown)
            unshow(icon);
    }
}

QTimer* trayWatch()
{
    static QPointer<QTimer> instance;
    // Made on the first call after an application exists and parented to it; if it dies with the
    // application, the QPointer goes null and a later call builds a new one.
    if (!instance && QCoreApplication::instance() != nullptr)
    {
        instance = new QTimer(QCoreApplication::instance());
        instance->setInterval(TrayWatchIntervalMs);
        QObject::connect(instance, &QTimer::timeout, instance, &followNotificationArea);
    }
    return instance;
}

void watchWhileIconsExist()
{
    QTimer* watch = trayWatch();
    if (watch == nullptr)
        return;
    // Stopping once the last icon is deleted spares the X server round trips while there is
    // nothing to place.
    if (icons().empty())
        watch->stop();
    else if (!watch->isActive())
        watch->start();
}

} // namespace

bool hasNotificationArea()
{
    if (notificationAreaOverride())
        return *notificationAreaOverride();
    return realTrayAvailable();
}

bool isNotifyIconShown(HWND hWnd, UINT uID)
{
    const auto found = findIcon(hWnd, uID);
    if (found == icons().end())
        return false;
    // For an existing icon the override decides the answer; an unknown pair stays false whatever
    // the override says.
    if (notificationAreaOverride())
        return *notificationAreaOverride();
    // All three must hold: a tray object was made, it is visible, and the area still exists, since
    // it can vanish between two watch ticks.
    return found->shown && found->shown->isVisible() && realTrayAvailable();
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
        platform::apply(icon, *lpData);
        platform::show(icon);
        icons.push_back(std::move(icon));
        platform::watchWhileIconsExist();
        return TRUE;
    }
    case NIM_DELETE:
        if (found == icons.end())
            return FALSE;
        platform::unshow(*found);
        icons.erase(found);
        platform::watchWhileIconsExist();
        return TRUE;
    // Every message but NIM_ADD and NIM_DELETE is refused, and the records stay as they were.
    default:
        return FALSE;
    }
}
