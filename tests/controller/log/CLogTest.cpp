/*
 * Tests CLog, which writes timestamped lines into one file per local day, named
 * log/<year>/<month>/<yy-mm-dd>.txt below the folder given to Open. The fixture fakes the program
 * folder, the current time and the TZ zone, and restores each afterwards. start repeats the main
 * window's order: Open on GetExeDir() + "log", then Write "open". Tests cover appending, picking
 * the day by local date, and character sets per locale. They also cover failures: a folder that
 * can't be made, a read-only folder, and a failed open or write. After such a failure the rest of
 * that day's lines are dropped and the next day starts a new file; a full disk keeps only whole
 * lines.
 */
#include "controller/CLog.h"

#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using testing_support::readBytes;
using testing_support::TempFolder;

// timegm treats the fields as UTC whatever TZ says. utc(2018, 7, 14, 9, 5, 3) is the instant
// logged as 09:05:03 while the zone is UTC.
std::int64_t utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    date.tm_sec = second;
    return timegm(&date);
}

// Every file below the folder with its content.
std::map<std::string, std::string> filesIn(const TempFolder& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& name : folder.entries())
    {
        // entries lists folders with a trailing '/'; they are skipped so only files and their
        // contents are compared.
        if (!name.ends_with('/'))
            files[name] = readBytes(folder / name);
    }
    return files;
}

// Runs with the program's folder in a temporary folder, a fixed clock and a chosen zone.
class Log : public ::testing::Test
{
protected:
    Log()
    {
        const char* zone = std::getenv("TZ");
        // Keeps unset apart from set, so the destructor can restore TZ exactly.
        m_previousZone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        setZone("UTC");
        platform::setProgramFolderForTesting(m_folder.path());
    }
    ~Log() override
    {
        platform::setCurrentTimeForTesting(std::nullopt);
        platform::setProgramFolderForTesting(std::nullopt);
        if (m_previousZone)
            ::setenv("TZ", m_previousZone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    // tzset makes the local-time conversion read the new TZ at once.
    static void setZone(const char* zone)
    {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    static void at(std::int64_t time) { platform::setCurrentTimeForTesting(time); }

    // As the main window starts it: the folder log beside the program, then "open".
    static void start(CLog& log)
    {
        // GetExeDir ends in a separator, so appending "log" names a folder inside the program
        // folder.
        log.Open((log.GetExeDir() + L"log").c_str());
        log.Write(L"open");
    }

    std::string logBytes(const std::string& file) const { return readBytes(m_folder / file); }

    testing_support::ScopedLocale m_locale{"C.UTF-8"};
    TempFolder m_folder;
    std::optional<std::string> m_previousZone;
};

TEST_F(Log, StartWritesTheOpenLineInDatedFolders)
{
    at(utc(2018, 7, 14, 9, 5, 3));
    CLog log;
    start(log);
    // The month folder has no leading zero, while the file name uses a two-digit year, month and
    // day.
    EXPECT_EQ(m_folder.entries(), (std::set<std::string>{"log/", "log/2018/", "log/2018/7/",
                                                         "log/2018/7/18-07-14.txt"}));
    // Read while the log object is still alive, so each Write must reach the file without waiting
    // for destruction.
    EXPECT_EQ(logBytes("log/2018/7/18-07-14.txt"), "2018-07-14 09:05:03: open\r\n")
        << "flushed while the log is still open";
}

TEST_F(Log, SecondStartOnTheSameDayAppends)
{
    at(utc(2018, 7, 14, 9, 5, 3));
    {
        CLog first;
        start(first);
        first.Write(L"打开激光器");
    }
    at(utc(2018, 7, 14, 17, 0, 0));
    CLog second;
    start(second);
    // The second object appends to the day's file that the first one left behind instead of
    // replacing it.
    EXPECT_EQ(
        logBytes("log/2018/7/18-07-14.txt"),
        "2018-07-14 09:05:03: open\r\n"
        "2018-07-14 09:05:03: \xe6\x89\x93\xe5\xbc\x80\xe6\xbf\x80\xe5\x85\x89\xe5\x99\xa8\r\n"
        "2018-07-14 17:00:00: open\r\n");
}

struct DayCase
{
    const char* name;
    const char* zone;
    std::vector<std::int64_t> times; // the start, then one line "next" at each later time
    std::map<std::string, std::string> files;
};

TEST_F(Log, LinesGoToTheFileOfTheirLocalDate)
{
    // When the clock goes back, the line goes to the earlier day's file, then the next line
    // returns to the 14th's file after "open". Under the POSIX zone CST-8 (UTC+8), 23:30 UTC on
    // the 13th is 07:30 on the 14th, and 16:00 UTC on the 14th is midnight on the 15th.
    const DayCase cases[] = {
        {"same day",
         "UTC",
         {utc(2018, 7, 14, 0, 0, 0), utc(2018, 7, 14, 23, 59, 59)},
         {{"log/2018/7/18-07-14.txt",
           "2018-07-14 00:00:00: open\r\n2018-07-14 23:59:59: next\r\n"}}},
        {"new month",
         "UTC",
         {utc(2018, 7, 31, 23, 59, 59), utc(2018, 8, 1, 0, 0, 1)},
         {{"log/2018/7/18-07-31.txt", "2018-07-31 23:59:59: open\r\n"},
          {"log/2018/8/18-08-01.txt", "2018-08-01 00:00:01: next\r\n"}}},
        {"new year",
         "UTC",
         {utc(2018, 12, 31, 23, 59, 59), utc(2019, 1, 1, 0, 0, 0)},
         {{"log/2018/12/18-12-31.txt", "2018-12-31 23:59:59: open\r\n"},
          {"log/2019/1/19-01-01.txt", "2019-01-01 00:00:00: next\r\n"}}},
        {"clock goes back a day and forth again",
         "UTC",
         {utc(2018, 7, 14, 10, 0, 0), utc(2018, 7, 13, 22, 0, 0), utc(2018, 7, 14, 10, 1, 0)},
         {{"log/2018/7/18-07-13.txt", "2018-07-13 22:00:00: next\r\n"},
          {"log/2018/7/18-07-14.txt",
           "2018-07-14 10:00:00: open\r\n2018-07-14 10:01:00: next\r\n"}}},
        {"local zone decides the date",
         "CST-8",
         {utc(2018, 7, 13, 23, 30, 0), utc(2018, 7, 14, 15, 59, 59), utc(2018, 7, 14, 16, 0, 0)},
         {{"log/2018/7/18-07-14.txt", "2018-07-14 07:30:00: open\r\n2018-07-14 23:59:59: next\r\n"},
          {"log/2018/7/18-07-15.txt", "2018-07-15 00:00:00: next\r\n"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and zone, and its log object is gone before the next case
        // starts.
        TempFolder folder;
        platform::setProgramFolderForTesting(folder.path());
        setZone(c.zone);
        {
            CLog log;
            at(c.times.front());
            start(log);
            for (std::size_t i = 1; i < c.times.size(); ++i)
            {
                at(c.times[i]);
                log.Write(L"next");
            }
            EXPECT_EQ(filesIn(folder), c.files);
        }
    }
}

struct CharsetCase
{
    const char* locale;
    const wchar_t* text;
    const char* bytes;
};

TEST_F(Log, TextIsWrittenInTheLocaleCharacterSet)
{
    // The "C" locale case expects the same bytes for the Chinese text as under C.UTF-8, while
    // plain ASCII passes unchanged.
    const CharsetCase cases[] = {
        {"C.UTF-8", L"光闸1开启",
         "\xe5\x85\x89\xe9\x97\xb8"
         "1\xe5\xbc\x80\xe5\x90\xaf"},
        {"C", L"光闸1开启",
         "\xe5\x85\x89\xe9\x97\xb8"
         "1\xe5\xbc\x80\xe5\x90\xaf"},
        {"C", L"alarm 0x1f", "alarm 0x1f"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locale);
        testing_support::ScopedLocale locale(c.locale);
        TempFolder folder;
        platform::setProgramFolderForTesting(folder.path());
        at(utc(2018, 7, 14, 9, 5, 3));
        CLog log;
        log.Open((log.GetExeDir() + L"log").c_str());
        log.Write(c.text);
        EXPECT_EQ(readBytes(folder / "log/2018/7/18-07-14.txt"),
                  std::string("2018-07-14 09:05:03: ") + c.bytes + "\r\n");
    }
}

TEST_F(Log, FolderThatCannotHoldTheLogDropsLinesSilently)
{
    // A plain file used as the program folder leaves no way to make the log folder. Only that file
    // remains, even after the next day's retry.
    testing_support::writeBytes(m_folder / "plain", "x");
    platform::setProgramFolderForTesting(m_folder / "plain");
    at(utc(2018, 7, 14, 9, 5, 3));
    CLog log;
    start(log);
    at(utc(2018, 7, 15, 9, 0, 0));
    log.Write(L"next day");
    EXPECT_EQ(filesIn(m_folder), (std::map<std::string, std::string>{{"plain", "x"}}));
}

TEST_F(Log, ReadOnlyProgramFolderGetsNoLog)
{
    // Skipped where the user ignores permission bits, as root does.
    if (!testing_support::permissionsAreEnforced())
        GTEST_SKIP() << "permission bits do not stop this user";
    // Removes write permission from the program folder. It is restored before entries are listed,
    // so the listing and cleanup can run.
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0555), 0);
    at(utc(2018, 7, 14, 9, 5, 3));
    CLog log;
    start(log);
    log.Write(L"打开激光器");
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
    EXPECT_TRUE(m_folder.entries().empty());
}

TEST_F(Log, NextDayRetriesAfterAFailedOpen)
{
    // A file named "log" blocks the folder. After it is removed, the same day's write is still
    // dropped, so the open is retried only once the date changes.
    testing_support::writeBytes(m_folder / "log", "in the way");
    at(utc(2018, 7, 14, 9, 5, 3));
    CLog log;
    start(log);
    ASSERT_EQ(::unlink((m_folder / "log").c_str()), 0);
    at(utc(2018, 7, 14, 12, 0, 0));
    log.Write(L"same day, still dropped");
    EXPECT_TRUE(m_folder.entries().empty());

    at(utc(2018, 7, 15, 8, 0, 0));
    log.Write(L"next day");
    EXPECT_EQ(filesIn(m_folder),
              (std::map<std::string, std::string>{
                  {"log/2018/7/18-07-15.txt", "2018-07-15 08:00:00: next day\r\n"}}));
}

TEST_F(Log, NextDayStartsAfreshAfterAFailedWrite)
{
    // The day's file is a device that refuses every byte: the disk is full.
    ASSERT_EQ(::mkdir((m_folder / "log").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((m_folder / "log/2018").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((m_folder / "log/2018/7").c_str(), 0755), 0);
    // Every write to /dev/full fails as on a full disk, so the 14th's lines are lost while the
    // 15th gets a new file.
    ASSERT_EQ(::symlink("/dev/full", (m_folder / "log/2018/7/18-07-14.txt").c_str()), 0);
    at(utc(2018, 7, 14, 9, 5, 3));
    CLog log;
    start(log);
    log.Write(L"dropped");

    at(utc(2018, 7, 15, 8, 0, 0));
    log.Write(L"next day");
    EXPECT_EQ(logBytes("log/2018/7/18-07-15.txt"), "2018-07-15 08:00:00: next day\r\n");
}

// Files of this process may grow to a size and no further, as on a disk that is full beyond it:
// a write across the limit puts only its first bytes into the file.
class FileSizeLimit
{
public:
    // Ignores SIGXFSZ so that growing past the limit gives a failed or short write instead of
    // ending the process. The old signal handler and soft limit are saved, and the hard limit is
    // kept.
    explicit FileSizeLimit(rlim_t bytes) : m_previousSignal(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        const rlimit limit{bytes, m_previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int);
};

TEST_F(Log, LineThatTheFileTakesInPartIsCutOffAndTheDayStaysWhole)
{
    at(utc(2026, 12, 16, 23, 59, 40));
    CLog log;
    start(log);
    const std::string openLine = "2026-12-16 23:59:40: open\r\n";
    {
        // Leaves 10 bytes of room after the open line. The expected file is the open line alone,
        // so no part of the Chinese line may stay in it.
        FileSizeLimit limit(openLine.size() + 10);
        at(utc(2026, 12, 16, 23, 59, 50));
        log.Write(L"打开激光器");
    }
    // The limit has been lifted, yet later lines of the same day are still dropped.
    log.Write(L"the day's later lines are dropped");
    at(utc(2026, 12, 17, 0, 0, 5));
    log.Write(L"关闭激光器");
    EXPECT_EQ(filesIn(m_folder),
              (std::map<std::string, std::string>{
                  {"log/2026/12/26-12-16.txt", openLine},
                  {"log/2026/12/26-12-17.txt",
                   "2026-12-17 00:00:05: \xe5\x85\xb3\xe9\x97\xad\xe6\xbf\x80\xe5\x85\x89\xe5\x99"
                   "\xa8\r\n"}}));
}

TEST_F(Log, FullDiskNeverGetsHalfALine)
{
    const std::string program = m_folder / "program";
    // A 64 KiB file system mounted at the program folder; fill then takes all the space left after
    // the log file was made.
    testing_support::SmallDisk disk(program, 64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    platform::setProgramFolderForTesting(program);
    at(utc(2026, 12, 16, 23, 59, 0));
    CLog log;
    start(log);
    disk.fill("filler");

    // The file's first page holds the "open" line and as many whole lines as fit after it.
    const CString text(100, L'x');
    for (int i = 0; i < 40; ++i)
        log.Write(text);
    // Freeing the filler makes room again, yet the day's later line must still be dropped.
    ASSERT_EQ(::unlink((program + "/filler").c_str()), 0);
    at(utc(2026, 12, 16, 23, 59, 50));
    log.Write(L"the day's later lines are dropped");
    at(utc(2026, 12, 17, 0, 0, 5));
    log.Write(L"next day");

    const std::string openLine = "2026-12-16 23:59:00: open\r\n";
    const std::string line = "2026-12-16 23:59:00: " + std::string(100, 'x') + "\r\n";
    std::string day = openLine;
    // Each line is 21 bytes of stamp plus 100 characters plus CRLF, 123 bytes, and the open line
    // is 27. So 27 + 33 × 123 = 4086 fits in the first 4096-byte page, and a 34th line does not.
    while (day.size() + line.size() <= 4096)
        day += line;
    EXPECT_EQ(readBytes(program + "/log/2026/12/26-12-16.txt"), day);
    EXPECT_EQ(readBytes(program + "/log/2026/12/26-12-17.txt"),
              "2026-12-17 00:00:05: next day\r\n");
}

TEST_F(Log, NothingIsWrittenBeforeOpen)
{
    // Writes before Open with a year, 2087, that no earlier test uses. It then checks that no year
    // folder was made at the root or in the working folder from the empty log folder.
    at(utc(2087, 3, 1, 0, 0, 0));
    CLog log;
    log.Write(L"too early");
    struct stat info;
    EXPECT_NE(::stat("/2087", &info), 0) << "no year folder made from an empty log folder";
    EXPECT_NE(::stat("2087", &info), 0);
    EXPECT_TRUE(m_folder.entries().empty());
}

} // namespace
