/*
 * Formats wide text into a buffer that grows as needed, and converts between wide strings and
 * UTF-8. nextUtf8Character does all the decoding. utf8Lead gives a lead byte's count of
 * continuation bytes, its payload bits and the smallest code point its length may hold. The
 * decoder rejects bad continuation bytes, overlong forms and surrogates, and on failure it
 * advances one byte only. fromUtf8 relies on that one-byte step to emit one U+FFFD per bad byte.
 */
#include "platform/system/CString.h"

#include <cstdarg>
#include <cwchar>
#include <iterator>
#include <vector>

void CString::Format(const wchar_t* format, ...)
{
    // Nearly every text fits on the stack: a status report formats a score of them.
    wchar_t onStack[256];
    std::vector<wchar_t> onHeap;
    wchar_t* buffer = onStack;
    std::size_t size = std::size(onStack);
    for (;;)
    {
        // A va_list cannot be reused once vswprintf has consumed it, so it is started afresh on
        // each pass.
        va_list args;
        va_start(args, format);
        const int written = std::vswprintf(buffer, size, format, args);
        va_end(args);
        // vswprintf returns a negative value when the text does not fit, so the buffer is
        // quadrupled each time: 256, 1024, 4096 and so on up to 1048576. If that size still fails,
        // the text is cleared.
        if (written >= 0)
        {
            assign(buffer, static_cast<size_t>(written));
            return;
        }
        // vswprintf gives no length when the buffer is short; an absurd size is a bad format.
        if (size >= (1u << 20))
        {
            clear();
            return;
        }
        size *= 4;
        onHeap.resize(size);
        buffer = onHeap.data();
    }
}

namespace
{

bool isScalarValue(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

struct Utf8Lead
{
    int continuationBytes;
    char32_t bits;
    char32_t smallest; // anything below has a shorter form
};

std::optional<Utf8Lead> utf8Lead(unsigned char lead)
{
    // 0xC0 and 0xC1 are excluded because they could only start overlong two-byte forms.
    // Continuation bytes 0x80..0xBF and leads above 0xF4 also give nullopt.
    if (lead >= 0xC2 && lead <= 0xDF)
        return Utf8Lead{1, lead & 0x1Fu, 0x80};
    if (lead >= 0xE0 && lead <= 0xEF)
        return Utf8Lead{2, lead & 0x0Fu, 0x800};
    if (lead >= 0xF0 && lead <= 0xF4)
        return Utf8Lead{3, lead & 0x07u, 0x10000};
    return std::nullopt;
}

} // namespace

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<char32_t> nextUtf8Character(std::string_view bytes, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    ++at;
    if (lead < 0x80)
        return lead;
    const auto form = utf8Lead(lead);
    // This length check comes before any continuation byte is read. at has already moved past the
    // lead, so a failure skips one byte.
    if (!form || bytes.size() - at < static_cast<std::size_t>(form->continuationBytes))
        return std::nullopt;
    char32_t c = form->bits;
    for (int k = 0; k < form->continuationBytes; ++k)
    {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3Fu);
    }
    // E0 80 80 decodes to 0, which is below 0x800 and so is overlong. ED A0 80 decodes to the
    // surrogate 0xD800. F4 90 80 80 exceeds 0x10FFFF. All three are rejected.
    if (c < form->smallest || !isScalarValue(c))
        return std::nullopt;
    // at moves past the continuation bytes only once the character is accepted.
    at += form->continuationBytes;
    return c;
}

std::string toUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t wc : text)
    {
        const auto c = static_cast<char32_t>(wc);
        // Surrogates and values above 0x10FFFF, which appendUtf8 would encode blindly, become
        // U+FFFD first.
        appendUtf8(out, isScalarValue(c) ? c : U'\xFFFD');
    }
    return out;
}

CString fromUtf8(const std::string& text)
{
    CString out;
    for (std::size_t at = 0; at < text.size();)
        out += static_cast<wchar_t>(nextUtf8Character(text, at).value_or(U'\xFFFD'));
    return out;
}
