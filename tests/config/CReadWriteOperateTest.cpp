/*
 * Tests CReadWriteOperate, which reads and writes keys of cfg.ini in the program folder. The
 * fixture sets a UTF-8 locale and points the program folder at a fresh temporary folder, resetting
 * it afterwards. cfgBytes reads the file's raw bytes, so tests can check exact layout down to the
 * CRLF line ends. As asserted here, reads return the number of characters read, and writes return
 * nonzero on success. The object uses the program folder as it stands at each call, which
 * FailedWriteGivesZeroAndNoMessage relies on when it moves the folder mid-test.
 */
#include "config/CReadWriteOperate.h"

#include "platform/system/ProgramFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::widePath;
using testing_support::writeBytes;

class ConfigFile : public ::testing::Test
{
protected:
    ConfigFile() { platform::setProgramFolderForTesting(m_folder.path()); }
    ~ConfigFile() override { platform::setProgramFolderForTesting(std::nullopt); }

    std::string cfgBytes() const { return readBytes(m_folder / "cfg.ini"); }

    // Declared first, so the locale is in force before the folder and the config object are built
    // and stays until after they are gone.
    testing_support::ScopedLocale m_locale{"C.UTF-8"};
    TempFolder m_folder;
    CReadWriteOperate m_cfgFile;
};

TEST_F(ConfigFile, LivesInTheProgramFolder)
{
    EXPECT_EQ(m_cfgFile.GetExeDir(), widePath(m_folder.path() + "/"));
}

TEST_F(ConfigFile, FirstStartWithoutTheFileReadsEmptyAndZero)
{
    // Starting values of 99 and "stale" show that a read from a missing file overwrites its output
    // with 0 or an empty string and returns 0.
    int port = 99;
    EXPECT_EQ(m_cfgFile.ReadInt(L"COMPORT", L"Port", port), 0);
    EXPECT_EQ(port, 0);
    CString text = L"stale";
    EXPECT_EQ(m_cfgFile.ReadString(L"SYSTEM", L"MAIN", text), 0);
    EXPECT_EQ(text, L"");
    // Reads must not create cfg.ini; only the write below does.
    EXPECT_TRUE(m_folder.entries().empty()) << "reading creates nothing";

    EXPECT_NE(m_cfgFile.WriteInt(L"COMPORT", L"Port", 3), 0);
    EXPECT_EQ(cfgBytes(), "[COMPORT]\r\nPort=3\r\n");
}

TEST_F(ConfigFile, AllOperationsShareOneFile)
{
    ASSERT_NE(m_cfgFile.WriteString(L"BOXING0", L"MAXFZ", L"500"), 0);
    ASSERT_NE(m_cfgFile.WriteInt(L"BOXING0", L"NUM", 4), 0);
    CString text;
    EXPECT_EQ(m_cfgFile.ReadString(L"BOXING0", L"NUM", text), 1);
    EXPECT_EQ(text, L"4");
    int value = 0;
    // The return is 3, the length of the text "500", not the parsed value.
    EXPECT_EQ(m_cfgFile.ReadInt(L"BOXING0", L"MAXFZ", value), 3);
    EXPECT_EQ(value, 500);
    EXPECT_EQ(m_folder.entries(), std::set<std::string>{"cfg.ini"});
}

struct NumberCase
{
    const wchar_t* text;
    int value;
};

TEST_F(ConfigFile, ReadIntTakesTheLeadingDecimalNumber)
{
    // Each text is written as a string and read back as an int. The return is always the text's
    // length, and the value is the leading decimal number. A sign and leading spaces are accepted,
    // no digits gives 0, and overflow clamps: "2147483648" gives INT_MAX and "-2147483649" gives
    // INT_MIN.
    const NumberCase cases[] = {
        {L"12", 12},
        {L"12abc", 12},
        {L"abc", 0},
        {L"", 0},
        {L"1.5", 1},
        {L"0x10", 0},
        {L"-5", -5},
        {L"+7", 7},
        {L" 8", 8},
        {L"- 5", 0},
        {L"2147483647", INT_MAX},
        {L"2147483648", INT_MAX},
        {L"99999999999999999999999", INT_MAX},
        {L"-2147483648", INT_MIN},
        {L"-2147483649", INT_MIN},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(toUtf8(c.text));
        ASSERT_NE(m_cfgFile.WriteString(L"UPDOWN", L"START", c.text), 0);
        int value = -1;
        EXPECT_EQ(m_cfgFile.ReadInt(L"UPDOWN", L"START", value),
                  static_cast<int>(std::wstring(c.text).size()));
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(ConfigFile, WriteIntWritesDecimalTextThatReadsBack)
{
    for (const int number : {-3, 0, 120, INT_MAX, INT_MIN})
    {
        ASSERT_NE(m_cfgFile.WriteInt(L"SYSTEM", L"NUM", number), 0);
        int value = 0;
        m_cfgFile.ReadInt(L"SYSTEM", L"NUM", value);
        EXPECT_EQ(value, number);
    }
    // Writing -3 again after INT_MIN shows that a key is replaced in place, leaving one section
    // with one key.
    m_cfgFile.WriteInt(L"SYSTEM", L"NUM", -3);
    EXPECT_EQ(cfgBytes(), "[SYSTEM]\r\nNUM=-3\r\n");
}

TEST_F(ConfigFile, HandEditedFileIsReadByItsRules)
{
    // Lower-case section and key names with spaces around '=' must still match the upper-case
    // lookups.
    writeBytes(m_folder / "cfg.ini", "[system]\r\nmain = 1\r\n[comport]\r\nport=4\r\n");
    int value = 0;
    m_cfgFile.ReadInt(L"SYSTEM", L"MAIN", value);
    EXPECT_EQ(value, 1);
    m_cfgFile.ReadInt(L"COMPORT", L"Port", value);
    EXPECT_EQ(value, 4);
}

TEST_F(ConfigFile, FileSpelledInAnotherCaseIsTheOneFile)
{
    // An existing file spelled CFG.INI is read and written in place; no second cfg.ini appears
    // beside it.
    writeBytes(m_folder / "CFG.INI", "[COMPORT]\r\nPort=4\r\n");
    int port = 0;
    EXPECT_EQ(m_cfgFile.ReadInt(L"COMPORT", L"Port", port), 1);
    EXPECT_EQ(port, 4);
    ASSERT_NE(m_cfgFile.WriteInt(L"SYSTEM", L"NUM", 100), 0);
    CString text;
    EXPECT_EQ(m_cfgFile.ReadString(L"SYSTEM", L"NUM", text), 3);
    EXPECT_EQ(text, L"100");
    EXPECT_EQ(m_folder.entries(), std::set<std::string>{"CFG.INI"});
}

TEST_F(ConfigFile, LongValueComesBackCutTo254Characters)
{
    // 300 characters are written but only 254 come back, and the return says so.
    ASSERT_NE(m_cfgFile.WriteString(L"BOXING1", L"TIME1", CString(300, L'9')), 0);
    CString text;
    EXPECT_EQ(m_cfgFile.ReadString(L"BOXING1", L"TIME1", text), 254);
    EXPECT_EQ(text, CString(254, L'9'));
}

TEST_F(ConfigFile, TypedChineseTextReadsBack)
{
    ASSERT_NE(m_cfgFile.WriteString(L"BOXING2", L"PJ", L"平均 功率"), 0);
    CString text;
    // The count of 5 includes the space and counts wide characters, not encoded bytes.
    EXPECT_EQ(m_cfgFile.ReadString(L"BOXING2", L"PJ", text), 5);
    EXPECT_EQ(text, L"平均 功率");
}

TEST_F(ConfigFile, FailedWriteGivesZeroAndNoMessage)
{
    // Makes the program folder a plain file, so cfg.ini can't be created under it. Both writes
    // return 0, and the read zeroes the value starting at 5.
    writeBytes(m_folder / "plain", "");
    platform::setProgramFolderForTesting(m_folder / "plain");
    EXPECT_EQ(m_cfgFile.WriteInt(L"COMPORT", L"Port", 1), 0);
    EXPECT_EQ(m_cfgFile.WriteString(L"SYSTEM", L"MAIN", L"1"), 0);
    int value = 5;
    EXPECT_EQ(m_cfgFile.ReadInt(L"COMPORT", L"Port", value), 0);
    EXPECT_EQ(value, 0);
}

} // namespace
