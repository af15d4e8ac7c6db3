#pragma once

#include <cstdint>

// The platform's initialization-file functions. The file is text in the ANSI code page, or in
// UTF-16LE behind its byte-order mark; its rules are those of platform::IniText. Paths,
// sections, keys and values are wide texts; a file name is found without regard to case.

// Copies the value of the key, or the default when the file, the section or the key is missing,
// into buffer, cut to size - 1 characters and ended by a NUL; gives the count of characters
// copied. A NUL byte in the file ends the value. A null section or key reads as the default.
std::uint32_t GetPrivateProfileStringW(const wchar_t* section, const wchar_t* key,
                                       const wchar_t* defaultValue, wchar_t* buffer,
                                       std::uint32_t size, const wchar_t* path);

// Sets the key's value, creating the file, the section and the key as needed; the file is
// rewritten at once (platform::replaceWholeFile). Nonzero on success; 0 when the file cannot be
// read or written, when a text cannot stand on its line, or for a null argument (the file is then
// left as it was), with GetLastError telling why (EINVAL for the last two).
int WritePrivateProfileStringW(const wchar_t* section, const wchar_t* key, const wchar_t* value,
                               const wchar_t* path);
