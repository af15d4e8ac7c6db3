#pragma once

#include <string>

// The class library's wide string. Format follows the C library's wide printf, so a wide text
// argument is written %ls; the formats of the laser's texts ("%d", "%x ", "%.1f") read the same.
class CString : public std::wstring
{
public:
    using std::wstring::wstring;
    CString() = default;
    CString(const std::wstring& text) : std::wstring(text) {}
    CString(std::wstring&& text) : std::wstring(std::move(text)) {}

    int GetLength() const { return static_cast<int>(size()); }
    bool IsEmpty() const { return empty(); }
    const wchar_t* GetString() const { return c_str(); }
    void Empty() { clear(); }

    void Format(const wchar_t* format, ...);
};

// UTF-8 for Qt and for tests' messages; the wide text of a UTF-8 text.
std::string toUtf8(const std::wstring& text);
CString fromUtf8(const std::string& text);
