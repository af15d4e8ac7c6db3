#include "platform/profile/PrivateProfile.h"

#include "platform/system/CString.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::widePath;
using testing_support::writeBytes;

constexpr const wchar_t* kMissing = L"<missing>";

struct Read
{
    std::wstring text;
    std::uint32_t count;
};

class PrivateProfile : public ::testing::Test
{
protected:
    Read read(const std::wstring& section, const std::wstring& key, std::uint32_t size = 255)
    {
        std::vector<wchar_t> buffer(size + 1, L'#');
        const std::uint32_t count = GetPrivateProfileStringW(section.c_str(), key.c_str(), kMissing,
                                                             buffer.data(), size, m_path.c_str());
        EXPECT_EQ(buffer[size], L'#') << "nothing is written beyond the buffer";
        return {buffer.data(), count};
    }
    int write(const std::wstring& section, const std::wstring& key, const std::wstring& value)
    {
        return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(),
                                          m_path.c_str());
    }
    std::string fileBytes() const { return readBytes(m_file); }
    void setFileBytes(const std::string& bytes) { writeBytes(m_file, bytes); }

    testing_support::ScopedLocale m_locale{"C.UTF-8"};
    TempFolder m_folder;
    std::string m_file = m_folder / "cfg.ini";
    std::wstring m_path = widePath(m_file);
};

struct ReadCase
{
    const char* file;
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* expected;
};

TEST_F(PrivateProfile, ReadsFollowTheFileRules)
{
    const ReadCase cases[] = {
        {"[SYSTEM]\r\nMAIN=1\r\n", L"SYSTEM", L"MAIN", L"1"},
        {"[system]\r\nmain=1\r\n", L"SYSTEM", L"MAIN", L"1"},
        {"[SyStEm]\r\nMaIn=1\r\n", L"system", L"main", L"1"},
        {"[SYSTEM]\r\n  MAIN  =  1 2  \r\n", L"SYSTEM", L"MAIN", L"1 2"},
        {"[SYSTEM]\nMAIN=\t1\t\n", L"SYSTEM", L"MAIN", L"1"},
        {"  [ SYSTEM ]  \r\nMAIN=1", L"SYSTEM", L"MAIN", L"1"},
        {"[SYSTEM] ; note\r\nMAIN=1\r\n", L"SYSTEM", L"MAIN", L"1"},
        {"[SYSTEM]\r\nMAIN=\" 1 \"\r\n", L"SYSTEM", L"MAIN", L" 1 "},
        {"[SYSTEM]\r\nMAIN=\"\"1\"\"\r\n", L"SYSTEM", L"MAIN", L"\"1\""},
        {"[SYSTEM]\r\nMAIN=\"1\r\n", L"SYSTEM", L"MAIN", L"\"1"},
        {"[SYSTEM]\r\nMAIN=a=b\r\n", L"SYSTEM", L"MAIN", L"a=b"},
        {"[SYSTEM]\r\nMAIN=\r\n", L"SYSTEM", L"MAIN", L""},
        {"[SYSTEM]\r\nMAIN=\xe8\x84\x89\xe5\x86\xb2\r\n", L"SYSTEM", L"MAIN", L"脉冲"},
        {"[A]\r\nMAIN=1\r\n[SYSTEM]\r\nMAIN=2\r\n", L"SYSTEM", L"MAIN", L"2"},
        {"[SYSTEM]\r\n;MAIN=1\r\nMAIN=2\r\n", L"SYSTEM", L"MAIN", L"2"},
        {"[SYSTEM]\r\nMAIN=1\r\nMAIN=2\r\n", L"SYSTEM", L"MAIN", L"1"},
        {"\xEF\xBB\xBF[SYSTEM]\r\nMAIN=1\r\n", L"SYSTEM", L"MAIN", L"1"},
        {"", L"SYSTEM", L"MAIN", kMissing},
        {"[SYSTEM]\r\nMAIN\r\n", L"SYSTEM", L"MAIN", kMissing},
        {"[SYSTEM]\r\nMAINS=1\r\n", L"SYSTEM", L"MAIN", kMissing},
        {"[OTHER]\r\nMAIN=1\r\n", L"SYSTEM", L"MAIN", kMissing},
        {"MAIN=1\r\n[SYSTEM]\r\n", L"SYSTEM", L"MAIN", kMissing},
        {"[SYSTEM]\r\n[A]\r\nMAIN=1\r\n", L"SYSTEM", L"MAIN", kMissing},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        setFileBytes(c.file);
        const Read result = read(c.section, c.key);
        EXPECT_EQ(result.text, c.expected);
        EXPECT_EQ(result.count, std::wstring(c.expected).size());
    }
}

TEST_F(PrivateProfile, FileThatCannotBeReadGivesTheDefault)
{
    EXPECT_EQ(read(L"COMPORT", L"Port").text, kMissing) << "no file";
    m_path = widePath(m_folder / "missing/cfg.ini");
    EXPECT_EQ(read(L"COMPORT", L"Port").text, kMissing) << "no folder";
    m_path = widePath(m_folder.path());
    EXPECT_EQ(read(L"COMPORT", L"Port").text, kMissing) << "a folder in the file's place";
    ASSERT_EQ(::mkfifo((m_folder / "fifo").c_str(), 0666), 0);
    m_path = widePath(m_folder / "fifo");
    EXPECT_EQ(read(L"COMPORT", L"Port").text, kMissing) << "a pipe in the file's place";
}

TEST_F(PrivateProfile, ValueIsCutToTheBuffer)
{
    setFileBytes("[S]\r\nlong=" + std::string(300, 'x') + "\r\nwide=" +
                 []
                 {
                     std::string chinese;
                     for (int i = 0; i < 300; ++i)
                         chinese += "\xe4\xb8\xad";
                     return chinese;
                 }() +
                 "\r\n");

    const Read cut = read(L"S", L"long");
    EXPECT_EQ(cut.text, std::wstring(254, L'x'));
    EXPECT_EQ(cut.count, 254u);
    EXPECT_EQ(read(L"S", L"wide").text, std::wstring(254, L'中')) << "cut in characters";
    EXPECT_EQ(read(L"S", L"long", 1).count, 0u);
    EXPECT_EQ(read(L"S", L"none", 4).text, L"<mi") << "the default is cut as well";
    EXPECT_EQ(GetPrivateProfileStringW(L"S", L"long", L"", nullptr, 0, m_path.c_str()), 0u);
}

struct WriteCase
{
    const char* before;
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
    const char* after;
};

TEST_F(PrivateProfile, WriteChangesOnlyItsValue)
{
    const WriteCase cases[] = {
        {"", L"COMPORT", L"Port", L"3", "[COMPORT]\r\nPort=3\r\n"},
        {"[A]\nx=1\n", L"A", L"x", L"2", "[A]\nx=2\n"},
        {"[A]\r\nx=1\r\n;note\r\n\r\n[B]\r\ny=2\r\n", L"B", L"y", L"3",
         "[A]\r\nx=1\r\n;note\r\n\r\n[B]\r\ny=3\r\n"},
        {"[a]\r\n  X = 1  \r\n", L"A", L"x", L"22", "[a]\r\n  X = 22\r\n"},
        {"[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", L"A", L"z", L"5",
         "[A]\r\nx=1\r\nz=5\r\n\r\n[B]\r\ny=2\r\n"},
        {"[A]\r\n[B]\r\n", L"A", L"x", L"1", "[A]\r\nx=1\r\n[B]\r\n"},
        {"[A]\r\nx=1", L"A", L"z", L"5", "[A]\r\nx=1\r\nz=5\r\n"},
        {"[A]\nx=1\n", L"B", L"y", L"2", "[A]\nx=1\n[B]\ny=2\n"},
        {"[A]\nx=1", L"B", L"y", L"2", "[A]\nx=1\n[B]\ny=2\n"},
        {"[A]\r\nx=1\r\n", L"A", L"x", L" v ", "[A]\r\nx=\" v \"\r\n"},
        {"[A]\r\nx=\"old\"\r\n", L"A", L"x", L"", "[A]\r\nx=\r\n"},
        {"[A]\r\nx=1\r\n", L"A", L"x", L"中", "[A]\r\nx=\xe4\xb8\xad\r\n"},
        {"\xEF\xBB\xBF[A]\r\nx=1\r\n", L"A", L"x", L"2", "\xEF\xBB\xBF[A]\r\nx=2\r\n"},
        {"[A]\r\nx=1\r\n[A]\r\ny=1\r\n", L"A", L"y", L"2", "[A]\r\nx=1\r\n[A]\r\ny=2\r\n"},
        {"[A]\r\nx=1\r\n[A]\r\ny=1\r\n", L"A", L"z", L"2", "[A]\r\nx=1\r\nz=2\r\n[A]\r\ny=1\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.before);
        setFileBytes(c.before);
        EXPECT_NE(write(c.section, c.key, c.value), 0);
        EXPECT_EQ(fileBytes(), c.after);
    }
}

TEST_F(PrivateProfile, FirstWriteCreatesTheFileWithCrLfLines)
{
    EXPECT_NE(write(L"SYSTEM", L"NUM", L"100"), 0);
    EXPECT_NE(write(L"SYSTEM", L"MAIN", L"1"), 0);
    EXPECT_NE(write(L"BOXING0", L"MC", L"0"), 0);
    EXPECT_EQ(fileBytes(), "[SYSTEM]\r\nNUM=100\r\nMAIN=1\r\n[BOXING0]\r\nMC=0\r\n");
}

TEST_F(PrivateProfile, EveryValueReadsBackAsWritten)
{
    const std::wstring values[] = {
        L"",   L" lead", L"trail ", L"\"quoted\"", L"\"",  L"\"\"",      L"a\"b", L"\t",
        L"  ", L"x=y",   L";c",     L"[s]",        L"0.5", L"中文 text", L"\"a ",
    };
    for (const auto& value : values)
    {
        SCOPED_TRACE(toUtf8(value));
        ASSERT_NE(write(L"BOXING3", L"TIME1", value), 0);
        EXPECT_EQ(read(L"BOXING3", L"TIME1").text, value);
    }
    EXPECT_EQ(read(L"BOXING3", L"TIME2").text, kMissing) << "one key, rewritten in place";
}

TEST_F(PrivateProfile, CharactersTheLocaleLacksAreWrittenAsQuestionMarks)
{
    testing_support::ScopedLocale ascii("C");
    ASSERT_NE(write(L"A", L"x", L"温度25"), 0);
    EXPECT_EQ(fileBytes(), "[A]\r\nx=??25\r\n");
    EXPECT_EQ(read(L"A", L"x").text, L"??25");
}

struct RefusedCase
{
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
};

TEST_F(PrivateProfile, RefusesTextsThatWouldBreakTheFileLines)
{
    const std::string before = "[A]\r\nx=1\r\n";
    const RefusedCase cases[] = {
        {L"A", L"x", L"1\r\n[COMPORT]\r\nPort=9"},
        {L"A", L"x", L"a\nb"},
        {L"A", L"x", L"a\rb"},
        {L"A", L"x=y", L"1"},
        {L"A", L"[x", L"1"},
        {L"A", L";x", L"1"},
        {L"A]", L"x", L"1"},
        {L"A\n", L"x", L"1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(toUtf8(c.value));
        setFileBytes(before);
        EXPECT_EQ(write(c.section, c.key, c.value), 0);
        EXPECT_EQ(fileBytes(), before);
    }
    EXPECT_EQ(WritePrivateProfileStringW(L"A", L"x", nullptr, m_path.c_str()), 0);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(PrivateProfile, DamagedFileIsReadAndRewrittenKeepingEveryOtherByte)
{
    const char junkBytes[] = "\x00\xff\xfe garbage\x00=\x01\r\n\x80\x81[\n\xe4\xb8\r\n";
    const std::string junk(junkBytes, sizeof junkBytes - 1);
    setFileBytes(junk + "[S]\r\nk=1\r\nnul=ab" + std::string(1, '\0') + "cd\r\n");

    EXPECT_EQ(read(L"S", L"k").text, L"1");
    EXPECT_EQ(read(L"S", L"nul").text, L"ab") << "a NUL byte ends the value";
    ASSERT_NE(write(L"S", L"k", L"2"), 0);
    EXPECT_EQ(fileBytes(), junk + "[S]\r\nk=2\r\nnul=ab" + std::string(1, '\0') + "cd\r\n");
}

TEST_F(PrivateProfile, InvalidBytesInAValueDoNotHurt)
{
    setFileBytes("[S]\r\nk=\xff\xe4\xb8\r\nnext=1\r\n");
    EXPECT_EQ(read(L"S", L"k").count, 3u);
    EXPECT_EQ(read(L"S", L"next").text, L"1");
    ASSERT_NE(write(L"S", L"next", L"2"), 0);
    EXPECT_EQ(fileBytes(), "[S]\r\nk=\xff\xe4\xb8\r\nnext=2\r\n");
}

TEST_F(PrivateProfile, TenMegabyteLinesAreSurvived)
{
    const std::string huge(10 * 1024 * 1024, 'a');
    const std::string before = huge + "\r\n[S]\r\nbig=" + huge + "\r\nk=1\r\n";
    setFileBytes(before);

    const Read big = read(L"S", L"big");
    EXPECT_EQ(big.count, 254u);
    EXPECT_EQ(big.text, std::wstring(254, L'a'));
    ASSERT_NE(write(L"S", L"k", L"2"), 0);
    const std::string after = fileBytes();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == huge + "\r\n[S]\r\nbig=" + huge + "\r\nk=2\r\n");
}

TEST_F(PrivateProfile, WriteReplacesTheFileAndKeepsItsMode)
{
    setFileBytes("[A]\r\nx=1\r\n");
    ASSERT_EQ(::chmod(m_file.c_str(), 0640), 0);
    struct stat before;
    ASSERT_EQ(::stat(m_file.c_str(), &before), 0);

    ASSERT_NE(write(L"A", L"x", L"2"), 0);
    struct stat after;
    ASSERT_EQ(::stat(m_file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file took the old one's place";
    EXPECT_EQ(m_folder.entries(), std::set<std::string>{"cfg.ini"}) << "no temporary file left";
}

TEST_F(PrivateProfile, NewFileGetsTheModeOfTheUmask)
{
    const mode_t mask = ::umask(027);
    const int result = write(L"A", L"x", L"1");
    ::umask(mask);
    ASSERT_NE(result, 0);
    struct stat info;
    ASSERT_EQ(::stat(m_file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(PrivateProfile, FailedWriteLeavesTheFolderAsItWas)
{
    writeBytes(m_folder / "plain", "x");
    m_path = widePath(m_folder / "plain/cfg.ini");
    EXPECT_EQ(write(L"A", L"x", L"1"), 0) << "path below a regular file";
    m_path = widePath(m_folder.path());
    EXPECT_EQ(write(L"A", L"x", L"1"), 0) << "a folder in the file's place";
    EXPECT_EQ(m_folder.entries(), std::set<std::string>{"plain"});
}

TEST_F(PrivateProfile, ReadOnlyFileOrFolderRefusesTheWrite)
{
    if (!testing_support::permissionsAreEnforced())
        GTEST_SKIP() << "permission bits do not stop this user";
    const std::string before = "[A]\r\nx=1\r\n";
    setFileBytes(before);

    ASSERT_EQ(::chmod(m_file.c_str(), 0444), 0);
    EXPECT_EQ(write(L"A", L"x", L"2"), 0) << "read-only file";
    ASSERT_EQ(::chmod(m_file.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0555), 0);
    EXPECT_EQ(write(L"A", L"x", L"2"), 0) << "read-only folder";
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);

    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(m_folder.entries(), std::set<std::string>{"cfg.ini"});
}

} // namespace
