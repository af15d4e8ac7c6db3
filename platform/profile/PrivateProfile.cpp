/*
 * Implements the two profile calls over files: the path is converted to ANSI, matched without
 * regard to case, read whole and parsed by ProfileText. A read falls back to the default on any
 * failure; a write rewrites the whole file after one setValue and reports failure through
 * SetLastError with an errno value.
 */
#include "platform/profile/PrivateProfile.h"

#include "platform/profile/FileNameCase.h"
#include "platform/profile/KeptAnsi.h"
#include "platform/profile/ProfileText.h"
#include "platform/profile/WholeFile.h"
#include "platform/system/LastError.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>

namespace
{

const std::string& ansiPath(const wchar_t* path)
{
    // thread_local gives each thread its own cache, so the reference returned stays that thread's
    // alone.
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

int failedWrite(int cause)
{
    SetLastError(static_cast<DWORD>(cause));
    return 0;
}

} // namespace

std::uint32_t GetPrivateProfileStringW(const wchar_t* section, const wchar_t* key,
                                       const wchar_t* defaultValue, wchar_t* buffer,
                                       std::uint32_t size, const wchar_t* path)
{
    if (buffer == nullptr || size == 0)
        return 0;
    // One unit is kept for the terminator: size 8 copies at most 7 units and returns their count.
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
        return failedWrite(EINVAL);
    const std::string file = platform::pathIgnoringCase(ansiPath(path));
    const auto bytes = platform::readWholeFile(file);
    // Writing needs an existing, readable file; a failed read returns 0 with its errno and creates
    // nothing.
    if (!bytes)
        return failedWrite(errno);
    platform::ProfileText text(*bytes);
    if (!text.setValue(section, key, value))
        return failedWrite(EINVAL);
    if (!platform::replaceWholeFile(file, text.fileBytes()))
        return failedWrite(errno);
    return 1;
}
