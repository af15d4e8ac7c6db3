/*
 * Checks the CString wrapper. Format fills the text from a printf-style pattern with wide
 * arguments. toUtf8 and fromUtf8 convert between wide text and UTF-8, and the expectations show
 * that input they cannot decode becomes U+FFFD.
 */
#include "platform/system/CString.h"

#include <gtest/gtest.h>

namespace
{

TEST(CString, FormatsTheLasersTexts)
{
    CString text;
    text.Format(L"激光器温度：%.1f℃", 25.0);
    EXPECT_EQ(text, L"激光器温度：25.0℃");
    text.Format(L"%x ", 0xf0);
    EXPECT_EQ(text, L"f0 ");
    text.Format(L"%d", -3);
    EXPECT_EQ(text, L"-3");
}

TEST(CString, FormatGrowsForLongTexts)
{
    const std::wstring longText(5000, L'a');
    CString text;
    // The 5000 characters plus the exclamation mark give 5001, so Format must not stop at any
    // fixed buffer size.
    text.Format(L"%ls!", longText.c_str());
    EXPECT_EQ(text.GetLength(), 5001);
}

TEST(CString, Utf8RoundTripKeepsChineseAndMarksBrokenBytes)
{
    const CString chinese = L"串口打开失败,关闭软件！";
    EXPECT_EQ(fromUtf8(toUtf8(chinese)), chinese);
    EXPECT_EQ(fromUtf8("a\xff"
                       "b"),
              L"a\xFFFD"
              L"b");
    EXPECT_EQ(fromUtf8("\xe4\xb8"), L"\xFFFD\xFFFD");
    EXPECT_EQ(fromUtf8("\xc0\x80\xed\xa0\x80"), std::wstring(5, L'\xFFFD'))
        << "overlong forms and surrogates are no characters";
    EXPECT_EQ(fromUtf8("\xf0\x9f\x98\x80"), L"\U0001F600");
    EXPECT_EQ(toUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xef\xbf\xbd");
}

} // namespace
