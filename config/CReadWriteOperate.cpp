#include "config/CReadWriteOperate.h"

#include "platform/profile/PrivateProfile.h"
#include "platform/system/Ansi.h"
#include "platform/system/ProgramFolder.h"

#include <climits>
#include <cstdint>
#include <cwchar>

namespace
{

// Linux tells cfg.ini from cfg.INI, so every operation names the file the same way.
constexpr const wchar_t* ConfigFileName = L"cfg.ini";

// A value holds at most 254 characters.
constexpr std::uint32_t ValueBufferSize = 255;

// Leading blanks, an optional sign, then decimal digits; no digits give 0 and a number beyond
// 32 bits gives the nearest limit.
int leadingDecimalNumber(const CString& text)
{
    const long number = std::wcstol(text.c_str(), nullptr, 10);
    if (number > INT_MAX)
        return INT_MAX;
    if (number < INT_MIN)
        return INT_MIN;
    return static_cast<int>(number);
}

} // namespace

CString CReadWriteOperate::GetExeDir()
{
    return fromAnsi(platform::programFolder());
}

CString CReadWriteOperate::ConfigPath()
{
    return GetExeDir() + ConfigFileName;
}

int CReadWriteOperate::ReadText(const CString& section, const CString& key, CString& text)
{
    wchar_t buffer[ValueBufferSize];
    const std::uint32_t count = GetPrivateProfileStringW(
        section.c_str(), key.c_str(), nullptr, buffer, ValueBufferSize, ConfigPath().c_str());
    text.assign(buffer, count);
    return static_cast<int>(count);
}

int CReadWriteOperate::ReadString(CString section, CString key, CString& value)
{
    return ReadText(section, key, value);
}

int CReadWriteOperate::ReadInt(CString section, CString key, int& value)
{
    CString text;
    const int count = ReadText(section, key, text);
    value = leadingDecimalNumber(text);
    return count;
}

int CReadWriteOperate::WriteString(CString section, CString key, CString value)
{
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(),
                                      ConfigPath().c_str());
}

int CReadWriteOperate::WriteInt(CString section, CString key, int value)
{
    CString text;
    text.Format(L"%d", value);
    return WriteString(section, key, text);
}
