#pragma once

#include "platform/system/AppendFile.h"
#include "platform/system/CString.h"

#include <cstdint>

// Appends time-stamped lines to the day's file <folder>/<year>/<month>/<yy-mm-dd>.txt, one
// flushed line per event, opening the next day's file with the first line of a new local date.
// Lines that cannot be written are dropped without a word; the next day tries again. A line
// reaches the file whole or not at all.
class CLog
{
public:
    CLog();
    // The file closes with its member.
    virtual ~CLog() = default;

    void Open(const wchar_t* folder);
    void Write(CString text);
    bool ReopenIfNewDay(std::int64_t time);

    // The program's folder, ending with '/'.
    CString GetExeDir();

private:
    CString m_strLogDir;
    std::int64_t m_tOpenTime;
    platform::AppendFile m_ofsLog;
};
