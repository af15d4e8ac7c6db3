/*
 * Converts between wide text and the bytes of the locale's character set, and uses UTF-8 when that
 * set is plain ASCII. Bytes that do not decode become wide characters in U+DC00..U+DCFF. toAnsi
 * checks for that range before any encoding and writes each such character back as its raw byte,
 * so undecodable input survives a round trip.
 */
#include "platform/system/Ansi.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <langinfo.h>

namespace
{

constexpr wchar_t ByteEscape = 0xDC00;

bool isEscapedByte(wchar_t c)
{
    return c >= ByteEscape && c <= ByteEscape + 0xFF;
}

wchar_t escaped(char byte)
{
    // The cast to unsigned char comes first, so byte 0xFF becomes U+DCFF and not a value below
    // ByteEscape from a negative char.
    return static_cast<wchar_t>(ByteEscape + static_cast<unsigned char>(byte));
}

constexpr std::size_t Invalid = static_cast<std::size_t>(-1);
constexpr std::size_t Incomplete = static_cast<std::size_t>(-2);

// Without LANG or LC_ALL (a service, an autostart entry) the locale is "C", whose set is ASCII
// and would turn every Chinese text into '?'.
bool localeIsPlainAscii()
{
    return std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0;
}

void appendInLocale(std::string& out, wchar_t c, std::mbstate_t& state)
{
    char bytes[MB_LEN_MAX];
    const std::size_t count = std::wcrtomb(bytes, c, &state);
    if (count == Invalid)
    {
        out += '?';
        // The shift state is reset after a character the set lacks, so the next character is
        // encoded from the initial state.
        state = {};
        return;
    }
    out.append(bytes, count);
}

void appendAsUtf8(std::string& out, wchar_t c)
{
    const auto character = static_cast<char32_t>(c);
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        out += '?';
    else
        appendUtf8(out, character);
}

CString fromLocale(std::string_view bytes)
{
    CString out;
    out.reserve(bytes.size());
    std::mbstate_t state{};
    std::size_t i = 0;
    while (i < bytes.size())
    {
        wchar_t c = 0;
        std::size_t count = std::mbrtowc(&c, bytes.data() + i, bytes.size() - i, &state);
        // A bad or truncated sequence escapes only its first byte and resumes one byte later, so
        // the bytes after it may still decode.
        if (count == Invalid || count == Incomplete)
        {
            c = escaped(bytes[i]);
            count = 1;
            state = {};
        }
        else if (count == 0)
        {
            // mbrtowc returns 0 for a NUL, which still takes one byte; without this, i would never
            // advance.
            count = 1; // the NUL character
        }
        out += c;
        i += count;
    }
    return out;
}

CString fromUtf8Bytes(std::string_view bytes)
{
    CString out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();)
    {
        const std::size_t begin = at;
        const auto c = nextUtf8Character(bytes, at);
        out += c ? static_cast<wchar_t>(*c) : escaped(bytes[begin]);
    }
    return out;
}

} // namespace

std::string toAnsi(std::wstring_view text)
{
    // The flag is named utf8 because a plain-ASCII locale is written as UTF-8.
    const bool utf8 = localeIsPlainAscii();
    std::string out;
    out.reserve(text.size());
    std::mbstate_t state{};
    for (const wchar_t c : text)
    {
        if (isEscapedByte(c))
            out += static_cast<char>(c - ByteEscape);
        else if (utf8)
            appendAsUtf8(out, c);
        else
            appendInLocale(out, c, state);
    }
    return out;
}

CString fromAnsi(std::string_view bytes)
{
    // The test is made on each call, so a later setlocale takes effect at once.
    return localeIsPlainAscii() ? fromUtf8Bytes(bytes) : fromLocale(bytes);
}
