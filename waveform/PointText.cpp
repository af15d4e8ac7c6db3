/*
 * Reads the leading number of an edit's text without the C library or the locale, and corrects
 * time texts one step at a time. readDecimal strips blanks and sign itself, lets decimalNumberAt
 * pick out the number's characters and hands only those to std::from_chars; readWholeNumber adds
 * up digits itself and clamps. correctTimeText tests the value through readDecimal before it edits
 * the text's characters.
 */
#include "waveform/PointText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace
{

bool isBlank(wchar_t c)
{
    // Space and the control characters tab to carriage return, codes 9 to 13.
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

std::size_t skipBlanks(const CString& text)
{
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

std::size_t skipDigits(const CString& text, std::size_t at)
{
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

// The number's characters from `at` on: digits with an optional '.', then an exponent only
// when digits follow its 'e' (and sign). Empty when no digit stands before the exponent.
std::string decimalNumberAt(const CString& text, std::size_t at)
{
    const std::size_t begin = at;
    at = skipDigits(text, at);
    bool digits = at > begin;
    if (at < text.size() && text[at] == L'.')
    {
        const std::size_t fraction = at + 1;
        at = skipDigits(text, fraction);
        digits = digits || at > fraction;
    }
    // A lone "." or no digits at all gives an empty string, which readDecimal reads as 0.
    if (!digits)
        return {};
    // The exponent is kept only when digits follow: "12.5e" and "12.5e+" yield "12.5", "2E-3"
    // yields "2E-3".
    if (at < text.size() && (text[at] == L'e' || text[at] == L'E'))
    {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == L'+' || text[exponent] == L'-'))
            ++exponent;
        const std::size_t end = skipDigits(text, exponent);
        if (end > exponent)
            at = end;
    }
    return std::string(text.begin() + static_cast<std::ptrdiff_t>(begin),
                       text.begin() + static_cast<std::ptrdiff_t>(at));
}

double parseDecimal(const std::string& number)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The string never carries a sign, so only the exponent's sign tells the two apart: "1e-400"
    // gives 0, "1e400" gives HUGE_VAL.
    if (error == std::errc::result_out_of_range)
        // Too small for a double reads as 0, too large as infinite, as the C library does.
        return number.find("e-") != std::string::npos || number.find("E-") != std::string::npos
                   ? 0.0
                   : HUGE_VAL;
    return value;
}

} // namespace

double readDecimal(const CString& text)
{
    // The sign is consumed here, before the number: " -2.5abc" reads as -2.5, while "-" or "+x"
    // reads as 0.
    std::size_t at = skipBlanks(text);
    bool negative = false;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
        negative = text[at++] == L'-';
    const std::string number = decimalNumberAt(text, at);
    if (number.empty())
        return 0.0;
    const double value = parseDecimal(number);
    return negative ? -value : value;
}

int readWholeNumber(const CString& text)
{
    std::size_t at = skipBlanks(text);
    bool negative = false;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
        negative = text[at++] == L'-';
    long long value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
    {
        // The check after each digit keeps value at most ten times INT_MAX plus 9, well inside
        // long long; "99999999999" stops at its tenth digit and gives INT_MAX.
        value = value * 10 + (text[at] - L'0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    // value is at most INT_MAX here, so both it and its negation fit in an int.
    return static_cast<int>(negative ? -value : value);
}

std::optional<CString> correctTimeText(const CString& text)
{
    // Only the value is tested here, so "30" empties the text while "-5" passes and loses its '-'
    // in the last loop.
    if (readDecimal(text) > MaxPointTimeMs)
        return CString();
    const std::size_t n = text.size();
    bool dotSeen = false;
    for (std::size_t j = 0; j < n; ++j)
    {
        if (text[j] != L'.')
            continue;
        // Reached only when the first dot has at most one character behind it: "1.." gives "1.".
        if (dotSeen)
            return CString(text.substr(0, j) + text.substr(j + 1));
        dotSeen = true;
        // More than one character of any kind behind the first dot is cut: "12.345" gives "12.3"
        // and "2.5x" gives "2.5".
        if (n - j > 2)
            return CString(text.substr(0, j + 2));
    }
    // One character per call: "1a2" gives "12".
    for (std::size_t j = 0; j < n; ++j)
        if (text[j] != L'.' && !isDigit(text[j]))
            return CString(text.substr(0, j) + text.substr(j + 1));
    return std::nullopt;
}
