/*
 * Parses and edits INI text line by line over one buffer of code units, for bytes and for UTF-16
 * alike. lineAt cuts the buffer into lines without their breaks, skipping a byte-order mark at the
 * start; value and setValue walk those lines, tracking whether the current section's name matches.
 * setValue edits m_units through offsets taken from the views lineAt returns, so it stops right
 * after each edit, before those views go stale.
 */
#include "platform/profile/IniText.h"

namespace platform
{

namespace
{

// The marks of the format are ASCII, the same value in every code unit.
template <class Char> constexpr Char unit(char ascii)
{
    return static_cast<Char>(ascii);
}

template <class Char> std::basic_string<Char> textOf(std::string_view ascii)
{
    return std::basic_string<Char>(ascii.begin(), ascii.end());
}

// An editor's byte-order mark must not hide the first section's name: UTF-8's three bytes, or
// the one unit U+FEFF of UTF-16.
template <class Char> std::basic_string_view<Char> byteOrderMark();

template <> std::string_view byteOrderMark<char>()
{
    return "\xEF\xBB\xBF";
}

template <> std::u16string_view byteOrderMark<char16_t>()
{
    return u"\uFEFF";
}

template <class Char> bool isBlank(Char c)
{
    return c == unit<Char>(' ') || c == unit<Char>('\t');
}

template <class Char> std::basic_string_view<Char> trimmed(std::basic_string_view<Char> text)
{
    // Only space and tab count as blanks; other whitespace stays part of the text.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

template <class Char> Char lowerAscii(Char c)
{
    // Only A to Z fold; every other unit, non-ASCII included, must match exactly.
    return c >= unit<Char>('A') && c <= unit<Char>('Z') ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <class Char> bool sameName(std::basic_string_view<Char> a, std::basic_string_view<Char> b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

template <class Char>
std::optional<std::basic_string_view<Char>> sectionName(std::basic_string_view<Char> line)
{
    line = trimmed(line);
    if (!line.starts_with(unit<Char>('[')))
        return std::nullopt;
    line.remove_prefix(1);
    // Text after the first ']' is ignored, and with no ']' the rest of the line is the name: "  [
    // Wave1 ] x" gives "Wave1".
    return trimmed(line.substr(0, line.find(unit<Char>(']'))));
}

template <class Char> struct Entry
{
    std::basic_string_view<Char> key;
    std::basic_string_view<Char> value; // blanks removed, quotes kept
};

template <class Char> std::optional<Entry<Char>> entryOf(std::basic_string_view<Char> line)
{
    const auto text = trimmed(line);
    // The key ends at the first '=', so a value may hold '=': "MC = 1" gives key "MC" and value
    // "1".
    const std::size_t equals = text.find(unit<Char>('='));
    if (text.starts_with(unit<Char>(';')) || text.starts_with(unit<Char>('[')) ||
        equals == std::basic_string_view<Char>::npos)
        return std::nullopt;
    return Entry<Char>{trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))};
}

template <class Char> std::basic_string_view<Char> unquoted(std::basic_string_view<Char> value)
{
    const Char quote = unit<Char>('"');
    // One matching pair only; a lone quote, size 1, stays as it is.
    if (value.size() >= 2 && value.front() == quote && value.back() == quote)
        return value.substr(1, value.size() - 2);
    return value;
}

template <class Char> std::basic_string<Char> quotedIfNeeded(std::basic_string_view<Char> value)
{
    const Char quote = unit<Char>('"');
    const auto needsQuotes = [quote](Char c) { return isBlank(c) || c == quote; };
    if (!value.empty() && (needsQuotes(value.front()) || needsQuotes(value.back())))
        return quote + std::basic_string<Char>(value) + quote;
    return std::basic_string<Char>(value);
}

template <class Char> bool holds(std::basic_string_view<Char> text, char ascii)
{
    return text.find(unit<Char>(ascii)) != std::basic_string_view<Char>::npos;
}

template <class Char> bool holdsLineBreak(std::basic_string_view<Char> text)
{
    return holds(text, '\r') || holds(text, '\n');
}

template <class Char>
bool fitsOnItsLine(std::basic_string_view<Char> section, std::basic_string_view<Char> key,
                   std::basic_string_view<Char> value)
{
    // A key starting with '[' would read as a section and one starting with ';' as a comment, and
    // ']' would end a section name early; '=' in the value is allowed.
    return !holdsLineBreak(section) && !holdsLineBreak(key) && !holdsLineBreak(value) &&
           !holds(section, ']') && !holds(key, '=') && !key.starts_with(unit<Char>('[')) &&
           !key.starts_with(unit<Char>(';'));
}

} // namespace

template <class Char> typename IniText<Char>::Line IniText<Char>::lineAt(std::size_t begin) const
{
    const View units = m_units;
    const std::size_t newline = units.find(unit<Char>('\n'), begin);
    std::size_t end = newline == View::npos ? units.size() : newline;
    const std::size_t next = newline == View::npos ? units.size() : newline + 1;
    // A CR before the LF is dropped, so CR LF and LF files give the same line texts.
    if (end > begin && units[end - 1] == unit<Char>('\r'))
        --end;
    if (begin == 0 && units.starts_with(byteOrderMark<Char>()))
        begin = byteOrderMark<Char>().size();
    return Line{units.substr(begin, end - begin), next};
}

template <class Char> typename IniText<Char>::Text IniText<Char>::lineBreak() const
{
    // Keep the file's own line ending; a new file gets the platform's CR LF.
    const std::size_t newline = m_units.find(unit<Char>('\n'));
    // The first LF decides: without a CR before it, LF; with one, or with no LF at all, CR LF.
    if (newline != Text::npos && (newline == 0 || m_units[newline - 1] != unit<Char>('\r')))
        return textOf<Char>("\n");
    return textOf<Char>("\r\n");
}

template <class Char> void IniText<Char>::insertLine(std::size_t at, View text)
{
    Text line;
    // A file not ending in LF first gets a break, so the added line does not join its last line.
    if (at == m_units.size() && endsInsideLine())
        line += lineBreak();
    line += text;
    line += lineBreak();
    m_units.insert(at, line);
}

template <class Char>
std::optional<typename IniText<Char>::View> IniText<Char>::value(View section, View key) const
{
    section = trimmed(section);
    key = trimmed(key);
    bool inSection = false;
    for (std::size_t begin = 0; begin < m_units.size();)
    {
        const Line line = lineAt(begin);
        begin = line.next;
        if (const auto name = sectionName(line.text))
        {
            // Each later section of the same name turns inSection on again, so the first matching
            // key in file order wins; lines before any section are never searched.
            inSection = sameName(*name, section);
            continue;
        }
        const auto entry = inSection ? entryOf(line.text) : std::nullopt;
        if (entry && sameName(entry->key, key))
            return unquoted(entry->value);
    }
    return std::nullopt;
}

template <class Char> bool IniText<Char>::setValue(View section, View key, View value)
{
    section = trimmed(section);
    key = trimmed(key);
    if (!fitsOnItsLine(section, key, value))
        return false;
    const Text text = quotedIfNeeded(value);

    // A new key goes after the last non-blank line of the first section of that name.
    std::optional<std::size_t> insertAt;
    bool extendingInsertAt = false;
    bool inSection = false;
    for (std::size_t begin = 0; begin < m_units.size();)
    {
        const Line line = lineAt(begin);
        begin = line.next;
        if (const auto name = sectionName(line.text))
        {
            inSection = sameName(*name, section);
            // insertAt follows the first section of the name only; later ones are still searched
            // for the key but never move it.
            extendingInsertAt = inSection && !insertAt;
            if (extendingInsertAt)
                insertAt = line.next;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto entry = entryOf(line.text); entry && sameName(entry->key, key))
        {
            const std::size_t valueBegin = offsetOf(entry->value);
            // Replaces from the value's start to the end of the line text, trailing blanks
            // included, so the key, the '=' and the line break stay as they were.
            m_units.replace(valueBegin, offsetOf(line.text) + line.text.size() - valueBegin, text);
            return true;
        }
        if (extendingInsertAt && !trimmed(line.text).empty())
            insertAt = line.next;
    }

    const Text entry = Text(key) + unit<Char>('=') + text;
    if (insertAt)
    {
        insertLine(*insertAt, entry);
        return true;
    }
    // No section of that name: the header and the entry are appended at the end of the file.
    insertLine(m_units.size(), unit<Char>('[') + Text(section) + unit<Char>(']'));
    insertLine(m_units.size(), entry);
    return true;
}

template class IniText<char>;
template class IniText<char16_t>;

} // namespace platform
