#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform
{

// The bytes of an initialization file, with the platform's rules for finding and setting one
// key's value. A section begins with a line "[name]"; its keys are the lines "key=value" up to
// the next section. Names compare without regard to ASCII case; blanks around names and values
// do not count; a line whose first mark is ';' is a comment. Setting a value changes only that
// value's bytes (or adds its line), so every other byte of the file stays as it was.
class IniText
{
public:
    explicit IniText(std::string bytes) : m_bytes(std::move(bytes)) {}

    // The value of the first line of the key in a section of that name, with one pair of
    // surrounding double quotes removed; nullopt when there is none.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    // Replaces the value of the key in place, or adds the key at the end of its section, or adds
    // the section at the end of the file. A value with a blank or a quote at either end is written
    // quoted so that it reads back exactly. False, and nothing changed, when a text would break the
    // file's lines (a line break anywhere, '=' in the key, ']' in the section).
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

    const std::string& bytes() const { return m_bytes; }

private:
    struct Line
    {
        std::string_view text; // without the line break
        std::size_t next;      // where the following line begins
    };

    Line lineAt(std::size_t begin) const;
    std::string_view lineBreak() const;
    std::size_t offsetOf(std::string_view part) const { return part.data() - m_bytes.data(); }
    bool endsInsideLine() const { return !m_bytes.empty() && m_bytes.back() != '\n'; }
    void insertLine(std::size_t at, std::string_view text);

    std::string m_bytes;
};

} // namespace platform
