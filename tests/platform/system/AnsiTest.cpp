/*
 * Checks toAnsi and fromAnsi, which convert between wide text and the byte character set of the
 * current locale, set for each case by ScopedLocale. The C and POSIX locales are expected to give
 * the same bytes as C.UTF-8. GbkLocale tries to build a zh_CN.GBK locale, and the test that needs
 * it is skipped when it cannot. Bytes that are not valid in the character set must survive
 * fromAnsi followed by toAnsi, while toUtf8 does not keep them.
 */
#include "platform/system/Ansi.h"

#include "tests/support/GbkLocale.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::GbkLocale;
using testing_support::ScopedLocale;

// One locale, a wide text, and the bytes toAnsi must produce for that text there.
struct EncodingCase
{
    const char* locale;
    std::wstring text;
    std::string bytes;
};

TEST(AnsiCodePage, FollowsTheLocaleCharacterSet)
{
    // In the last case a lone surrogate and a value past the Unicode range each become a question
    // mark.
    const EncodingCase cases[] = {
        {"C.UTF-8", L"打开激光器", "\xe6\x89\x93\xe5\xbc\x80\xe6\xbf\x80\xe5\x85\x89\xe5\x99\xa8"},
        {"C.UTF-8", L"25.0℃ ok", "25.0\xe2\x84\x83 ok"},
        {"C", L"激光器温度：25",
         "\xe6\xbf\x80\xe5\x85\x89\xe5\x99\xa8\xe6\xb8\xa9\xe5\xba\xa6\xef\xbc\x9a"
         "25"},
        {"C", L"open", "open"},
        {"POSIX", L"é", "\xc3\xa9"},
        {"C", L"\xD800 \x110000", "? ?"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locale);
        // The locale holds for this iteration only.
        ScopedLocale locale(c.locale);
        EXPECT_EQ(toAnsi(c.text), c.bytes);
    }
}

TEST(AnsiCodePage, ReadsTheLocaleCharacterSetBack)
{
    for (const char* name : {"C.UTF-8", "C"})
    {
        ScopedLocale locale(name);
        EXPECT_EQ(fromAnsi("\xe5\x85\xb3\xe9\x97\xad 1"), L"关闭 1") << name;
        // An embedded NUL passes through, so the string's length, not a terminator, bounds the
        // conversion.
        EXPECT_EQ(fromAnsi(std::string("a\0b", 3)), std::wstring(L"a\0b", 3)) << name;
    }
}

TEST(AnsiCodePage, OtherCharacterSetsConvertAndMarkWhatTheyLack)
{
    GbkLocale gbk;
    // Skipped, not failed, where the locale cannot be built.
    if (!gbk.made())
        GTEST_SKIP() << "localedef cannot make zh_CN.GBK here";
    ScopedLocale locale("zh_CN.GBK");
    EXPECT_EQ(toAnsi(L"打开激光器"), "\xb4\xf2\xbf\xaa\xbc\xa4\xb9\xe2\xc6\xf7");
    EXPECT_EQ(fromAnsi("\xb4\xf2\xbf\xaa 1"), L"打开 1");
    // A character GBK lacks becomes a question mark, as in the wider cases above.
    EXPECT_EQ(toAnsi(L"\U0001F600 ok"), "? ok") << "GBK has no emoji";
    EXPECT_EQ(toAnsi(fromAnsi("\xe4\xb8\xad")), "\xe4\xb8\xad") << "UTF-8 bytes survive";
}

TEST(AnsiCodePage, BytesOutsideTheCharacterSetSurviveTheRoundTrip)
{
    const std::string damaged[] = {
        "\xff\xfe",              // no UTF-8 at all
        "ab\xe4\xb8",            // a character cut off at the end
        "\xe4x\xb8",             // a lead byte without its continuation
        "\xc0\x80 \xed\xa0\x80", // overlong NUL and an encoded surrogate
        std::string("\x00\x80\x00", 3),
    };
    for (const char* name : {"C.UTF-8", "C"})
    {
        ScopedLocale locale(name);
        for (const auto& bytes : damaged)
        {
            const CString text = fromAnsi(bytes);
            // Each damaged input must come back byte for byte in both locales.
            EXPECT_EQ(toAnsi(text), bytes) << name;
        }
    }
}

TEST(AnsiCodePage, InvalidBytesAreNoReadableCharacters)
{
    ScopedLocale locale("C.UTF-8");
    const CString text = fromAnsi("a\xff"
                                  "b");
    // The invalid byte takes exactly one wide character between a and b.
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[0], L'a');
    EXPECT_EQ(text[2], L'b');
    // toUtf8 does not copy the invalid byte; it writes three other bytes in its place.
    EXPECT_EQ(toUtf8(text), "a\xef\xbf\xbd"
                            "b");
}

} // namespace
