#pragma once

#include "platform/system/CString.h"

#include <optional>

// How the waveform page reads the texts of its point edits and how it corrects them as they
// change.

// The longest time of a point, in milliseconds.
constexpr double MaxPointTimeMs = 25.0;
// The largest power of a point, in percent.
constexpr int MaxPointPowerPct = 100;

// The leading decimal number of the text: leading blanks, an optional sign, digits with an
// optional decimal point and exponent, up to the first other character; 0 when the text
// does not begin with a number. The decimal point is '.' whatever the locale.
double readDecimal(const CString& text);

// The leading whole number: leading blanks, an optional sign and the digits up to the first
// other character; 0 without digits; held at the 32-bit limits when it does not fit.
int readWholeNumber(const CString& text);

// One correction of a time text, or nothing when it stands: a value above 25 empties it; a
// second '.' is removed; more than one digit behind the first '.' is cut to one; else the
// first character that is neither '.' nor a digit is removed. Applied again to its own
// result until it stands, it leaves an empty text or digits with at most one '.', at most
// one digit behind it, and a value of at most 25.
std::optional<CString> correctTimeText(const CString& text);
