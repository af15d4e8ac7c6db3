#include "platform/profile/PrivateProfile.h"

#include "platform/profile/FileNameCase.h"
#include "platform/profile/KeptAnsi.h"
#include "platform/profile/ProfileText.h"
#include "platform/profile/WholeFile.h"

#include <algorithm>
#include <cwchar>

namespace
{

const std::string& ansiPath(const wchar_t* path)
{
    thread_local platform::KeptAnsi kept;
    return kept.of(path);
}

std::optional<CString> valueOf(const wchar_t* section, const wchar_t* key, const wchar_t* path,
                               std::size_t count)
{
    if (section == nullptr || key == nullptr || path == nullptr)
        return std::nullopt;
    const auto bytes = platform::readWholeFileIgnoringCase(ansiPath(path));
    if (!bytes)
        return std::nullopt;
    return platform::ProfileText(*bytes).value(section, key, count);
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
    const std::string file = platform::pathIgnoringCase(ansiPath(path));
    const auto bytes = platform::readWholeFile(file);
    if (!bytes)
        return 0;
    platform::ProfileText text(*bytes);
    if (!text.setValue(section, key, value))
        return 0;
    return platform::replaceWholeFile(file, text.fileBytes()) ? 1 : 0;
}
