#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

// UTF-8 for Qt and for tests' messages; the wide text of a UTF-8 text. A character that is no
// Unicode scalar value, and each byte that begins no well-formed character, become U+FFFD.
std::string toUtf8(const std::wstring& text);
CString fromUtf8(const std::string& text);

// The UTF-8 bytes of one Unicode scalar value.
void appendUtf8(std::string& out, char32_t c);
// The character whose bytes begin at bytes[at], moving at past them; nullopt, moving at past
// that one byte, where no well-formed character begins (overlong forms and surrogates included).
std::optional<char32_t> nextUtf8Character(std::string_view bytes, std::size_t& at);
