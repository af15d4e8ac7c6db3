#include "controller/CLog.h"

#include "platform/system/Ansi.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/system/ProgramFolder.h"

#include <ctime>
#include <cwchar>
#include <iterator>

namespace
{

std::tm localDate(std::int64_t time)
{
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm date{};
    localtime_r(&seconds, &date);
    return date;
}

CString formatted(const wchar_t* format, const std::tm& date)
{
    wchar_t text[64];
    const std::size_t count = std::wcsftime(text, std::size(text), format, &date);
    return CString(text, count);
}

void createFolderIfMissing(const CString& folder)
{
    if (!platform::folderExists(folder))
        platform::createFolder(folder);
}

bool sameLocalDay(const std::tm& a, const std::tm& b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

} // namespace

CLog::CLog() : m_tOpenTime(0)
{
}

CString CLog::GetExeDir()
{
    return fromAnsi(platform::programFolder());
}

void CLog::Open(const wchar_t* folder)
{
    createFolderIfMissing(folder);
    const std::int64_t now = platform::currentTime();
    m_strLogDir = folder;

    const std::tm date = localDate(now);
    CString yearFolder;
    yearFolder.Format(L"%ls/%d", m_strLogDir.c_str(), date.tm_year + 1900);
    createFolderIfMissing(yearFolder);
    CString monthFolder;
    monthFolder.Format(L"%ls/%d/%d", m_strLogDir.c_str(), date.tm_year + 1900, date.tm_mon + 1);
    createFolderIfMissing(monthFolder);

    m_tOpenTime = now;
    CString path;
    path.Format(L"%ls/%ls.txt", monthFolder.c_str(), formatted(L"%y-%m-%d", date).c_str());
    // A failed open leaves the file closed, and the lines that follow are dropped until an open
    // succeeds.
    m_ofsLog.open(toAnsi(path));
}

void CLog::Write(CString text)
{
    // Nothing is written before the log has a folder.
    if (m_strLogDir.IsEmpty())
        return;
    const std::int64_t now = platform::currentTime();
    ReopenIfNewDay(now);
    // The CR LF of the platform's text-mode stream, written with the line in one piece.
    const std::string line =
        toAnsi(formatted(L"%Y-%m-%d %H:%M:%S", localDate(now)) + L": " + text) + "\r\n";
    // After a failed write (a full disk) the day's later lines are dropped; nothing of this one
    // stays behind to reach a file later.
    if (!m_ofsLog.append(line))
        m_ofsLog.close();
}

bool CLog::ReopenIfNewDay(std::int64_t time)
{
    if (sameLocalDay(localDate(time), localDate(m_tOpenTime)))
        return false;
    m_ofsLog.close();
    Open(m_strLogDir.c_str());
    return true;
}
