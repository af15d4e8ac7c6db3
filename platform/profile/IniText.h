#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform
{

// The text of an initialization file in its own code units (bytes of the ANSI code page, or
// UTF-16 units), with the platform's rules for finding and setting one key's value. A section
// begins with a line "[name]"; its keys are the lines "key=value" up to the next section. Names
// compare without regard to ASCII case; blanks around names and values do not count; a line
// whose first mark is ';' is a comment. Setting a value changes only that value's units (or adds
// its line), so every other unit of the file stays as it was.
template <class Char> class IniText
{
public:
    using View = std::basic_string_view<Char>;
    using Text = std::basic_string<Char>;

    explicit IniText(Text units) : m_units(std::move(units)) {}

    // The value of the first line of the key in a section of that name, with one pair of
    // surrounding double quotes removed; nullopt when there is none.
    std::optional<View> value(View section, View key) const;

    // Replaces the value of the key in place, or adds the key at the end of its section, or adds
    // the section at the end of the file. A value with a blank or a quote at either end is written
    // quoted so that it reads back exactly. False, and nothing changed, when a text would break the
    // file's lines (a line break anywhere, '=' in the key, ']' in the section).
    bool setValue(View section, View key, View value);

    const Text& units() const { return m_units; }

private:
    struct Line
    {
        View text;        // without the line break
        std::size_t next; // where the following line begins
    };

    Line lineAt(std::size_t begin) const;
    Text lineBreak() const;
    std::size_t offsetOf(View part) const { return part.data() - m_units.data(); }
    bool endsInsideLine() const { return !m_units.empty() && m_units.back() != Char('\n'); }
    void insertLine(std::size_t at, View text);

    Text m_units;
};

extern template class IniText<char>;
extern template class IniText<char16_t>;

} // namespace platform
