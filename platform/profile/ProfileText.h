#pragma once

#include "platform/profile/IniText.h"
#include "platform/system/CString.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform
{

// An initialization file as it is stored: text in the ANSI code page, or UTF-16LE behind its
// byte-order mark (what a Windows editor saves as "Unicode"). A write keeps the file's form and
// every unit that it does not change, even where they are no valid text.
class ProfileText
{
public:
    explicit ProfileText(std::string_view fileBytes);

    // The key's value, cut to count characters; a NUL ends it. nullopt when the section or the
    // key is missing.
    std::optional<CString> value(std::wstring_view section, std::wstring_view key,
                                 std::size_t count) const;
    // As IniText::setValue.
    bool setValue(std::wstring_view section, std::wstring_view key, std::wstring_view value);

    std::string fileBytes() const;

private:
    std::variant<IniText<char>, IniText<char16_t>> m_text;
    std::string m_unpairedByte; // the last byte of a UTF-16 file of odd length
};

} // namespace platform
