#include "platform/profile/IniText.h"

namespace platform
{

namespace
{

// A UTF-8 editor's byte-order mark must not hide the first section's name.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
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

std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trimmed(line);
    if (!line.starts_with('['))
        return std::nullopt;
    line.remove_prefix(1);
    return trimmed(line.substr(0, line.find(']')));
}

struct Entry
{
    std::string_view key;
    std::string_view value; // blanks removed, quotes kept
};

std::optional<Entry> entryOf(std::string_view line)
{
    const std::string_view text = trimmed(line);
    const std::size_t equals = text.find('=');
    if (text.starts_with(';') || text.starts_with('[') || equals == std::string_view::npos)
        return std::nullopt;
    return Entry{trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))};
}

std::string_view unquoted(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

std::string quotedIfNeeded(std::string_view value)
{
    const auto needsQuotes = [](char c) { return isBlank(c) || c == '"'; };
    if (!value.empty() && (needsQuotes(value.front()) || needsQuotes(value.back())))
        return '"' + std::string(value) + '"';
    return std::string(value);
}

bool holdsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool fitsOnItsLine(std::string_view section, std::string_view key, std::string_view value)
{
    return !holdsLineBreak(section) && !holdsLineBreak(key) && !holdsLineBreak(value) &&
           section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos &&
           !key.starts_with('[') && !key.starts_with(';');
}

} // namespace

IniText::Line IniText::lineAt(std::size_t begin) const
{
    const std::string_view bytes = m_bytes;
    const std::size_t newline = bytes.find('\n', begin);
    std::size_t end = newline == std::string_view::npos ? bytes.size() : newline;
    const std::size_t next = newline == std::string_view::npos ? bytes.size() : newline + 1;
    if (end > begin && bytes[end - 1] == '\r')
        --end;
    if (begin == 0 && bytes.starts_with(kByteOrderMark))
        begin = kByteOrderMark.size();
    return Line{bytes.substr(begin, end - begin), next};
}

std::string_view IniText::lineBreak() const
{
    // Keep the file's own line ending; a new file gets the platform's CR LF.
    const std::size_t newline = m_bytes.find('\n');
    if (newline != std::string::npos && (newline == 0 || m_bytes[newline - 1] != '\r'))
        return "\n";
    return "\r\n";
}

void IniText::insertLine(std::size_t at, std::string_view text)
{
    std::string line;
    if (at == m_bytes.size() && endsInsideLine())
        line += lineBreak();
    line += text;
    line += lineBreak();
    m_bytes.insert(at, line);
}

std::optional<std::string_view> IniText::value(std::string_view section, std::string_view key) const
{
    section = trimmed(section);
    key = trimmed(key);
    bool inSection = false;
    for (std::size_t begin = 0; begin < m_bytes.size();)
    {
        const Line line = lineAt(begin);
        begin = line.next;
        if (const auto name = sectionName(line.text))
        {
            inSection = sameName(*name, section);
            continue;
        }
        const auto entry = inSection ? entryOf(line.text) : std::nullopt;
        if (entry && sameName(entry->key, key))
            return unquoted(entry->value);
    }
    return std::nullopt;
}

bool IniText::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    section = trimmed(section);
    key = trimmed(key);
    if (!fitsOnItsLine(section, key, value))
        return false;
    const std::string text = quotedIfNeeded(value);

    // A new key goes after the last non-blank line of the first section of that name.
    std::optional<std::size_t> insertAt;
    bool extendingInsertAt = false;
    bool inSection = false;
    for (std::size_t begin = 0; begin < m_bytes.size();)
    {
        const Line line = lineAt(begin);
        begin = line.next;
        if (const auto name = sectionName(line.text))
        {
            inSection = sameName(*name, section);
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
            m_bytes.replace(valueBegin, offsetOf(line.text) + line.text.size() - valueBegin, text);
            return true;
        }
        if (extendingInsertAt && !trimmed(line.text).empty())
            insertAt = line.next;
    }

    const std::string entry = std::string(key) + '=' + text;
    if (insertAt)
    {
        insertLine(*insertAt, entry);
        return true;
    }
    insertLine(m_bytes.size(), '[' + std::string(section) + ']');
    insertLine(m_bytes.size(), entry);
    return true;
}

} // namespace platform
