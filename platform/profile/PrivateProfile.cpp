#include "platform/profile/PrivateProfile.h"

#include "platform/profile/IniText.h"
#include "platform/profile/WholeFile.h"
#include "platform/system/Ansi.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

namespace
{

// At most count characters are wanted, and none takes more than MB_CUR_MAX bytes, so a huge
// value need not be converted whole.
std::string_view leadingBytesOf(std::string_view value, std::size_t count)
{
    value = value.substr(0, value.find('\0'));
    return value.substr(0, std::min(value.size(), count * MB_CUR_MAX));
}

std::optional<CString> valueOf(const wchar_t* section, const wchar_t* key, const wchar_t* path,
                               std::size_t count)
{
    if (section == nullptr || key == nullptr || path == nullptr)
        return std::nullopt;
    auto bytes = platform::readWholeFile(toAnsi(path));
    if (!bytes)
        return std::nullopt;
    const platform::IniText file(std::move(*bytes));
    const auto value = file.value(toAnsi(section), toAnsi(key));
    if (!value)
        return std::nullopt;
    return fromAnsi(leadingBytesOf(*value, count));
}

} // namespace

std::uint32_t GetPrivateProfileStringW(const wchar_t* section, const wchar_t* key,
                                       const wchar_t* defaultValue, wchar_t* buffer,
                                       std::uint32_t size, const wchar_t* path)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const std::size_t room = size - 1;
    const CString text =
        valueOf(section, key, path, room).value_or(defaultValue != nullptr ? defaultValue : L"");
    const std::size_t count = std::min(text.size(), room);
    std::wmemcpy(buffer, text.data(), count);
    buffer[count] = L'\0';
    return static_cast<std::uint32_t>(count);
}

int WritePrivateProfileStringW(const wchar_t* section, const wchar_t* key, const wchar_t* value,
                               const wchar_t* path)
{
    if (section == nullptr || key == nullptr || value == nullptr || path == nullptr)
        return 0;
    const std::string file = toAnsi(path);
    auto bytes = platform::readWholeFile(file);
    if (!bytes)
        return 0;
    platform::IniText text(std::move(*bytes));
    if (!text.setValue(toAnsi(section), toAnsi(key), toAnsi(value)))
        return 0;
    return platform::replaceWholeFile(file, text.bytes()) ? 1 : 0;
}
