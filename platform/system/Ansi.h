#pragma once

#include "platform/system/CString.h"

#include <string>
#include <string_view>

// The "ANSI code page" is the character set of the C library's current locale: the program
// calls setlocale(LC_ALL, "") at start, so C.UTF-8 gives UTF-8 and zh_CN.GBK gives GBK. Where
// the set is plain ASCII (the "C" locale of a program started without LANG) it is UTF-8, so
// that the Chinese texts of cfg.ini and the log survive.
//
// toAnsi writes a character that the set lacks as '?'. fromAnsi turns each byte that is no
// character of the set into one of U+DC00..U+DCFF, which toAnsi writes back as that byte, so
// a path or a line of a damaged file survives the round trip unchanged.
std::string toAnsi(std::wstring_view text);
CString fromAnsi(std::string_view bytes);
