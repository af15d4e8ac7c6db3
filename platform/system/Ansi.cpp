#include "platform/system/Ansi.h"

#include <climits>
#include <cwchar>

namespace
{

constexpr wchar_t kByteEscape = 0xDC00;

bool isEscapedByte(wchar_t c)
{
    return c >= kByteEscape && c <= kByteEscape + 0xFF;
}

constexpr std::size_t kInvalid = static_cast<std::size_t>(-1);
constexpr std::size_t kIncomplete = static_cast<std::size_t>(-2);

} // namespace

std::string toAnsi(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (const wchar_t c : text)
    {
        if (isEscapedByte(c))
        {
            out += static_cast<char>(c - kByteEscape);
            continue;
        }
        const std::size_t count = std::wcrtomb(bytes, c, &state);
        if (count == kInvalid)
        {
            out += '?';
            state = {};
            continue;
        }
        out.append(bytes, count);
    }
    return out;
}

CString fromAnsi(std::string_view bytes)
{
    CString out;
    out.reserve(bytes.size());
    std::mbstate_t state{};
    std::size_t i = 0;
    while (i < bytes.size())
    {
        wchar_t c = 0;
        std::size_t count = std::mbrtowc(&c, bytes.data() + i, bytes.size() - i, &state);
        if (count == kInvalid || count == kIncomplete)
        {
            c = kByteEscape + static_cast<unsigned char>(bytes[i]);
            count = 1;
            state = {};
        }
        else if (count == 0)
        {
            count = 1; // the NUL character
        }
        out += c;
        i += count;
    }
    return out;
}
