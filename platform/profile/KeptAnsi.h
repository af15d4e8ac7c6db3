#pragma once

#include <string>
#include <string_view>

namespace platform
{

// A text in the ANSI code page, converted again only when the text or the locale's character
// set has changed since the last one: a program names the same file, section and key read
// after read, and a conversion asks the locale for every character.
class KeptAnsi
{
public:
    const std::string& of(std::wstring_view text);

private:
    std::wstring m_text;
    std::string m_characterSet;
    std::string m_ansi;
};

} // namespace platform
