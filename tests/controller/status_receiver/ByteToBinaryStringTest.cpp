/*
 * Checks that ByteToBinaryString writes the leading decimal number of a string as bits padded to
 * eight. For example, 256 gives nine bits, while empty or non-numeric text gives zero.
 */
#include "controller/StatusReceiver.h"

#include <gtest/gtest.h>

namespace
{

TEST(ByteToBinaryString, GivesTheBitsOfTheLeadingDecimalNumberMostSignificantFirst)
{
    const struct
    {
        const wchar_t* decimal;
        const wchar_t* bits;
    } cases[] = {
        {L"0", L"00000000"},    {L"255", L"11111111"},  {L"65", L"01000001"},  {L"1", L"00000001"},
        {L"128", L"10000000"},  {L"256", L"100000000"}, {L" 7 ", L"00000111"}, {L"+3", L"00000011"},
        {L"12ab", L"00001100"}, {L"", L"00000000"},     {L"abc", L"00000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ByteToBinaryString(c.decimal), c.bits) << "\"" << toUtf8(c.decimal) << "\"";
}

} // namespace
