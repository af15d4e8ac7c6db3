#pragma once

#include "platform/system/CString.h"

// One key of cfg.ini beside the program per call, read or written through the platform's
// initialization-file functions; nothing is cached, so every read sees the last write.
class CReadWriteOperate
{
public:
    virtual ~CReadWriteOperate() = default;

    // Count of characters read (at most 254); value is "" when the key is missing.
    int ReadString(CString section, CString key, CString& value);
    // Count of characters read; value is the text's leading decimal number, 0 when missing.
    int ReadInt(CString section, CString key, int& value);
    // Nonzero on success, 0 on failure.
    int WriteString(CString section, CString key, CString value);
    int WriteInt(CString section, CString key, int value);

    // The program's folder, ending with '/'.
    CString GetExeDir();

private:
    int ReadText(const CString& section, const CString& key, CString& text);
    CString ConfigPath();
};
