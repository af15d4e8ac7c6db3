/*
 * Reads and sets key values in the bytes of an initialization file and keeps the file's form.
 * Bytes behind the UTF-16LE mark become an IniText of 16-bit units; any other bytes become an
 * IniText of the raw ANSI bytes. value and setValue convert the wide section, key and value into
 * the file's own units before they ask the IniText, and value turns the answer back into wide
 * characters, cut to count. fileBytes turns the units back into bytes and puts back the lone last
 * byte of an odd-length UTF-16 file. Each thread keeps its own last section and key conversion in
 * KeptNames.
 */
#include "platform/profile/ProfileText.h"

#include "platform/profile/KeptAnsi.h"
#include "platform/system/Ansi.h"

#include <algorithm>
#include <climits>
#include <type_traits>

namespace platform
{

namespace
{

// The mark is not stripped: unitsOf turns it into the first unit, U+FEFF, and fileBytes writes it
// back with the other units.
constexpr std::string_view Utf16ByteOrderMark = "\xFF\xFE";

std::u16string unitsOf(std::string_view littleEndian)
{
    std::u16string units;
    units.reserve(littleEndian.size() / 2);
    // The loop stops before an odd last byte; unpairedByteOf keeps that byte. For 5 bytes, bytes
    // 0-1 and 2-3 become units and byte 4 is kept apart.
    for (std::size_t i = 0; i + 1 < littleEndian.size(); i += 2)
    {
        // Low byte first: the bytes 0x41 0x00 give the unit 0x0041.
        units += static_cast<char16_t>(static_cast<unsigned char>(littleEndian[i]) |
                                       static_cast<unsigned char>(littleEndian[i + 1]) << 8);
    }
    return units;
}

std::string littleEndianBytesOf(std::u16string_view units)
{
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units)
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::u16string utf16Of(std::wstring_view text)
{
    std::u16string units;
    units.reserve(text.size());
    for (const wchar_t c : text)
    {
        const auto character = static_cast<char32_t>(c);
        // A value beyond 0x10FFFF has no UTF-16 form, so it is written as '?'.
        if (character > 0x10FFFF)
        {
            units += u'?';
        }
        else if (character > 0xFFFF)
        {
            // U+1F600 minus 0x10000 is 0xF600; its top ten bits, 0x3D, give 0xD83D, and its low
            // ten bits, 0x200, give 0xDE00.
            units += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
        }
        else
        {
            units += static_cast<char16_t>(character);
        }
    }
    return units;
}

// A unit of a broken pair stands for itself, so it is written back unchanged.
CString wideOf(std::u16string_view units, std::size_t count)
{
    CString text;
    // count limits characters, not units, so a surrogate pair counts as one.
    for (std::size_t i = 0; i < units.size() && text.size() < count; ++i)
    {
        char32_t character = units[i];
        if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1]))
        {
            // The inverse of utf16Of: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            character = 0x10000 + ((character - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        text += static_cast<wchar_t>(character);
    }
    return text;
}

// At most count characters are wanted, and none takes more than MB_LEN_MAX bytes, so a huge
// value need not be converted whole.
CString wideOf(std::string_view ansi, std::size_t count)
{
    CString text = fromAnsi(ansi.substr(0, std::min(ansi.size(), count * MB_LEN_MAX)));
    // The converted prefix may hold more than count characters, so it is cut again.
    text.resize(std::min(text.size(), count));
    return text;
}

// Sections, keys and values in the file's own code units; a conversion into the ANSI code page
// is kept for the next text of its kind.
template <class Char> std::basic_string<Char> inUnits(std::wstring_view text, KeptAnsi& kept);

template <> std::string inUnits<char>(std::wstring_view text, KeptAnsi& kept)
{
    return kept.of(text);
}

template <> std::u16string inUnits<char16_t>(std::wstring_view text, KeptAnsi&)
{
    return utf16Of(text);
}

// The last section and key, of reads and of writes.
struct KeptNames
{
    KeptAnsi section;
    KeptAnsi key;
};

KeptNames& keptNames()
{
    // thread_local, so each thread reuses only its own conversions.
    thread_local KeptNames names;
    return names;
}

template <class Char> std::basic_string_view<Char> upToNul(std::basic_string_view<Char> value)
{
    // find gives npos when there is no NUL, and substr then keeps the whole value.
    return value.substr(0, value.find(Char(0)));
}

// The unit type of the IniText that std::visit hands over; it chooses the inUnits conversion.
template <class Ini> using UnitOf = typename std::remove_cvref_t<Ini>::View::value_type;

bool isUtf16(std::string_view fileBytes)
{
    return fileBytes.starts_with(Utf16ByteOrderMark);
}

std::variant<IniText<char>, IniText<char16_t>> textIn(std::string_view fileBytes)
{
    if (isUtf16(fileBytes))
        return IniText<char16_t>(unitsOf(fileBytes));
    return IniText<char>(std::string(fileBytes));
}

std::string unpairedByteOf(std::string_view fileBytes)
{
    // An ANSI file and a UTF-16 file of even length have no lone byte, so this gives an empty
    // text.
    if (!isUtf16(fileBytes) || fileBytes.size() % 2 == 0)
        return "";
    return std::string(fileBytes.substr(fileBytes.size() - 1));
}

} // namespace

ProfileText::ProfileText(std::string_view fileBytes)
    : m_text(textIn(fileBytes)), m_unpairedByte(unpairedByteOf(fileBytes))
{
}

std::optional<CString> ProfileText::value(std::wstring_view section, std::wstring_view key,
                                          std::size_t count) const
{
    return std::visit(
        [&](const auto& text) -> std::optional<CString>
        {
            using Char = UnitOf<decltype(text)>;
            KeptNames& kept = keptNames();
            const auto value =
                text.value(inUnits<Char>(section, kept.section), inUnits<Char>(key, kept.key));
            // A missing section or key gives nullopt, which value passes on.
            if (!value)
                return std::nullopt;
            return wideOf(upToNul(*value), count);
        },
        m_text);
}

bool ProfileText::setValue(std::wstring_view section, std::wstring_view key,
                           std::wstring_view value)
{
    return std::visit(
        [&](auto& text)
        {
            using Char = UnitOf<decltype(text)>;
            KeptNames& kept = keptNames();
            // The value gets a KeptAnsi that lives only for this call, so only the section and key
            // conversions are reused from one call to the next.
            KeptAnsi valueInAnsi;
            return text.setValue(inUnits<Char>(section, kept.section), inUnits<Char>(key, kept.key),
                                 inUnits<Char>(value, valueInAnsi));
        },
        m_text);
}

std::string ProfileText::fileBytes() const
{
    if (const auto* ansi = std::get_if<IniText<char>>(&m_text))
        return ansi->units();
    // The lone byte goes back at the end, so the rewritten file keeps it.
    return littleEndianBytesOf(std::get<IniText<char16_t>>(m_text).units()) + m_unpairedByte;
}

} // namespace platform
