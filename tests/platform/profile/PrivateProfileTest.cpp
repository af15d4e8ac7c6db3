/*
 * Tests the private-profile functions GetPrivateProfileStringW and WritePrivateProfileStringW on a
 * cfg.ini inside a temporary folder. Each test gets a fixture that holds a UTF-8 locale, the
 * folder, and the file's path both as bytes for the file helpers and as a wide string for the
 * functions under test. Table-driven cases first pin down how lines, sections, keys, quotes and
 * encodings are read and rewritten. Later tests cover the file system: links, name spellings,
 * permissions, a full disk, a file-size limit and leftover temporary files. Some of these fork a
 * child process so they can switch user or set limits without touching the test process.
 */
#include "platform/profile/PrivateProfile.h"

#include "platform/system/CString.h"
#include "platform/system/FileSizeSignal.h"
#include "platform/system/LastError.h"
#include "tests/support/GbkLocale.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using testing_support::GbkLocale;
using testing_support::readBytes;
using testing_support::ScopedLocale;
using testing_support::TempFolder;
using testing_support::widePath;
using testing_support::writeBytes;

// Default handed to every read. A key that is missing shows up as this text, and the returned
// count is then its length, 9.
constexpr const wchar_t* Missing = L"<missing>";

// What one read gives back: the text up to the first NUL in the buffer, and the count the function
// returned.
struct Read
{
    std::wstring text;
    std::uint32_t count;
};

class PrivateProfile : public ::testing::Test
{
protected:
    // The buffer has size + 1 slots but only size is passed, so the last slot is a sentinel that
    // the function must never overwrite.
    Read read(const std::wstring& section, const std::wstring& key, std::uint32_t size = 255)
    {
        std::vector<wchar_t> buffer(size + 1, L'#');
        const std::uint32_t count = GetPrivateProfileStringW(section.c_str(), key.c_str(), Missing,
                                                             buffer.data(), size, m_path.c_str());
        EXPECT_EQ(buffer[size], L'#') << "nothing is written beyond the buffer";
        // Building the wstring from buffer.data() stops at the terminator, so this never reads the
        // sentinel.
        return {buffer.data(), count};
    }
    // Nonzero means the write succeeded; on failure the tests read the cause with GetLastError.
    int write(const std::wstring& section, const std::wstring& key, const std::wstring& value)
    {
        return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(),
                                          m_path.c_str());
    }
    std::string fileBytes() const { return readBytes(m_file); }
    void setFileBytes(const std::string& bytes) { writeBytes(m_file, bytes); }

    // The members are set up in declaration order: the locale first, then the folder, and then
    // m_file and m_path, which are built from the folder and so must follow it.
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
    // Section and key names match without regard to case, and spaces and tabs around keys, values
    // and brackets are dropped. A value loses its quotes only when it both starts and ends with
    // one. When a key appears twice, the first one wins. A BOM is skipped, and a key that stands
    // before any section, or in another section, is not found.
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
        {"", L"SYSTEM", L"MAIN", Missing},
        {"[SYSTEM]\r\nMAIN\r\n", L"SYSTEM", L"MAIN", Missing},
        {"[SYSTEM]\r\nMAINS=1\r\n", L"SYSTEM", L"MAIN", Missing},
        {"[OTHER]\r\nMAIN=1\r\n", L"SYSTEM", L"MAIN", Missing},
        {"MAIN=1\r\n[SYSTEM]\r\n", L"SYSTEM", L"MAIN", Missing},
        {"[SYSTEM]\r\n[A]\r\nMAIN=1\r\n", L"SYSTEM", L"MAIN", Missing},
    };
    // Each case rewrites the whole file, so no case sees what an earlier one left behind.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        setFileBytes(c.file);
        const Read result = read(c.section, c.key);
        EXPECT_EQ(result.text, c.expected);
        // The count is the length of the text delivered, for example 9 when the default
        // "<missing>" is returned.
        EXPECT_EQ(result.count, std::wstring(c.expected).size());
    }
}

// Every way the path can fail to name a readable regular file gives the default instead of an
// error.
TEST_F(PrivateProfile, FileThatCannotBeReadGivesTheDefault)
{
    EXPECT_EQ(read(L"COMPORT", L"Port").text, Missing) << "no file";
    m_path = widePath(m_folder / "missing/cfg.ini");
    EXPECT_EQ(read(L"COMPORT", L"Port").text, Missing) << "no folder";
    m_path = widePath(m_folder.path());
    EXPECT_EQ(read(L"COMPORT", L"Port").text, Missing) << "a folder in the file's place";
    // A FIFO in the file's place; the read must still return, and must return the default.
    ASSERT_EQ(::mkfifo((m_folder / "fifo").c_str(), 0666), 0);
    m_path = widePath(m_folder / "fifo");
    EXPECT_EQ(read(L"COMPORT", L"Port").text, Missing) << "a pipe in the file's place";
}

TEST_F(PrivateProfile, ValueIsCutToTheBuffer)
{
    // One value of 300 ASCII bytes and another of 300 three-byte UTF-8 characters, each of which
    // is one wide character.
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
    // With the default size of 255, the text keeps 254 characters and the last slot holds the
    // terminator.
    EXPECT_EQ(cut.text, std::wstring(254, L'x'));
    EXPECT_EQ(cut.count, 254u);
    // The cut is counted in wide characters, not in the 3-byte UTF-8 units of the file.
    EXPECT_EQ(read(L"S", L"wide").text, std::wstring(254, L'中')) << "cut in characters";
    // A size of 1 leaves room only for the terminator, so the count is 0.
    EXPECT_EQ(read(L"S", L"long", 1).count, 0u);
    // A size of 4 keeps 3 characters of "<missing>", plus the terminator.
    EXPECT_EQ(read(L"S", L"none", 4).text, L"<mi") << "the default is cut as well";
    // A null buffer with size 0 gives 0 and must not crash.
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
    // A rewritten value keeps the key's spelling, its indent and the spaces around '='; only the
    // old value and its trailing spaces are replaced. A new key goes after the last key of the
    // first matching section, before blank lines. A new section goes at the end in the file's own
    // line ending, and an unterminated last line gets one. A value with outer spaces is quoted.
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

// A file made from nothing uses CRLF line endings, and its sections appear in the order they were
// first written.
TEST_F(PrivateProfile, FirstWriteCreatesTheFileWithCrLfLines)
{
    EXPECT_NE(write(L"SYSTEM", L"NUM", L"100"), 0);
    EXPECT_NE(write(L"SYSTEM", L"MAIN", L"1"), 0);
    EXPECT_NE(write(L"BOXING0", L"MC", L"0"), 0);
    EXPECT_EQ(fileBytes(), "[SYSTEM]\r\nNUM=100\r\nMAIN=1\r\n[BOXING0]\r\nMC=0\r\n");
}

TEST_F(PrivateProfile, EveryValueReadsBackAsWritten)
{
    // Values with outer spaces, quotes, '=', ';' or brackets must survive a write followed by a
    // read unchanged, so the write has to quote them where reading would alter them.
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
    // Each write replaced TIME1 in place, so no second key such as TIME2 was ever made.
    EXPECT_EQ(read(L"BOXING3", L"TIME2").text, Missing) << "one key, rewritten in place";
}

TEST_F(PrivateProfile, WithoutALocaleTextsAreWrittenInUtf8)
{
    // Under the "C" locale, texts still go to the file as UTF-8 rather than failing or being
    // narrowed.
    testing_support::ScopedLocale ascii("C");
    ASSERT_NE(write(L"A", L"x", L"温度25"), 0);
    EXPECT_EQ(fileBytes(), "[A]\r\nx=\xe6\xb8\xa9\xe5\xba\xa6"
                           "25\r\n");
    EXPECT_EQ(read(L"A", L"x").text, L"温度25");
}

// Turns each UTF-16 unit into two bytes, low byte first; for example 'A' (0x0041) becomes 0x41
// 0x00.
std::string utf16le(std::u16string_view units)
{
    std::string bytes;
    for (const char16_t unit : units)
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Byte order mark of UTF-16 little endian; with it the whole file is read and written in UTF-16.
const std::string Utf16Mark = "\xFF\xFE";

TEST_F(PrivateProfile, Utf16FileIsReadAndWrittenInUtf16)
{
    testing_support::ScopedLocale ascii("C");
    // The file is UTF-16 because of its mark, not because of the locale, which here is "C".
    setFileBytes(Utf16Mark + utf16le(u"[SYSTEM]\r\nMAIN=1\r\n[BOXING0]\r\nPJ=平均\r\n"));
    EXPECT_EQ(read(L"SYSTEM", L"MAIN").text, L"1");
    const Read chinese = read(L"boxing0", L"pj");
    EXPECT_EQ(chinese.text, L"平均");
    EXPECT_EQ(chinese.count, 2u);

    ASSERT_NE(write(L"SYSTEM", L"MAIN", L"0"), 0);
    // A character beyond 0xFFFF must be written as a surrogate pair and read back as that same one
    // character.
    ASSERT_NE(write(L"BOXING0", L"TIME1", L"中文 \U0001D11E"), 0);
    EXPECT_EQ(
        fileBytes(),
        Utf16Mark +
            utf16le(u"[SYSTEM]\r\nMAIN=0\r\n[BOXING0]\r\nPJ=平均\r\nTIME1=中文 \U0001D11E\r\n"));
    EXPECT_EQ(read(L"BOXING0", L"TIME1").text, L"中文 \U0001D11E");

    // Cutting to 254 characters applies to UTF-16 files too.
    ASSERT_NE(write(L"BOXING1", L"TIME1", std::wstring(300, L'中')), 0);
    EXPECT_EQ(read(L"BOXING1", L"TIME1").text, std::wstring(254, L'中'));
}

TEST_F(PrivateProfile, DamagedUtf16FileKeepsEveryOtherUnit)
{
    // A lone high surrogate and an odd trailing byte are damage. A write elsewhere in the file
    // must carry both through byte for byte, and a read returns the lone unit as it is.
    const std::string before = Utf16Mark + utf16le(u"[S]\r\nbad=\xD800x\r\nk=1\r\n");
    setFileBytes(before + "\x41");
    ASSERT_NE(write(L"S", L"k", L"2"), 0);
    EXPECT_EQ(fileBytes(), Utf16Mark + utf16le(u"[S]\r\nbad=\xD800x\r\nk=2\r\n") + "\x41")
        << "a broken pair and an odd last byte stay";
    const std::wstring broken = {static_cast<wchar_t>(0xD800), L'x'};
    EXPECT_EQ(read(L"S", L"bad").text, broken);
}

struct RefusedCase
{
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
};

// Texts that would add a line, or that would read back as another key, section or comment, fail
// with EINVAL and leave the file untouched.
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
        // Cleared first, so that a stale EINVAL from an earlier case cannot pass the check.
        SetLastError(0);
        EXPECT_EQ(write(c.section, c.key, c.value), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(EINVAL));
        EXPECT_EQ(fileBytes(), before);
    }
    SetLastError(0);
    // A null value is refused here too, and removes nothing.
    EXPECT_EQ(WritePrivateProfileStringW(L"A", L"x", nullptr, m_path.c_str()), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EINVAL));
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(PrivateProfile, DamagedFileIsReadAndRewrittenKeepingEveryOtherByte)
{
    // The literal holds NUL bytes, so its length comes from sizeof minus the final terminator;
    // building the string from the pointer alone would stop at the first NUL.
    const char junkBytes[] = "\x00\xff\xfe garbage\x00=\x01\r\n\x80\x81[\n\xe4\xb8\r\n";
    const std::string junk(junkBytes, sizeof junkBytes - 1);
    setFileBytes(junk + "[S]\r\nk=1\r\nnul=ab" + std::string(1, '\0') + "cd\r\n");

    EXPECT_EQ(read(L"S", L"k").text, L"1");
    // A NUL ends the value on reading, yet the rewrite below keeps the bytes after it.
    EXPECT_EQ(read(L"S", L"nul").text, L"ab") << "a NUL byte ends the value";
    ASSERT_NE(write(L"S", L"k", L"2"), 0);
    EXPECT_EQ(fileBytes(), junk + "[S]\r\nk=2\r\nnul=ab" + std::string(1, '\0') + "cd\r\n");
}

TEST_F(PrivateProfile, InvalidBytesInAValueDoNotHurt)
{
    // Three bytes that are not valid UTF-8 read as three characters, and the following key still
    // parses.
    setFileBytes("[S]\r\nk=\xff\xe4\xb8\r\nnext=1\r\n");
    EXPECT_EQ(read(L"S", L"k").count, 3u);
    EXPECT_EQ(read(L"S", L"next").text, L"1");
    ASSERT_NE(write(L"S", L"next", L"2"), 0);
    EXPECT_EQ(fileBytes(), "[S]\r\nk=\xff\xe4\xb8\r\nnext=2\r\n");
}

TEST_F(PrivateProfile, TenMegabyteLinesAreSurvived)
{
    // A 10 MiB line stands before the section and another is a value. The read must still be cut
    // to 254, and the rewrite of a one-byte value keeps the size exactly.
    const std::string huge(10 * 1024 * 1024, 'a');
    const std::string before = huge + "\r\n[S]\r\nbig=" + huge + "\r\nk=1\r\n";
    setFileBytes(before);

    const Read big = read(L"S", L"big");
    EXPECT_EQ(big.count, 254u);
    EXPECT_EQ(big.text, std::wstring(254, L'a'));
    ASSERT_NE(write(L"S", L"k", L"2"), 0);
    const std::string after = fileBytes();
    EXPECT_EQ(after.size(), before.size());
    // EXPECT_TRUE prints only the expression on failure, where EXPECT_EQ would print both strings
    // of over 20 MiB.
    EXPECT_TRUE(after == huge + "\r\n[S]\r\nbig=" + huge + "\r\nk=2\r\n");
}

TEST_F(PrivateProfile, WriteReplacesTheFileAndKeepsItsOwnerAndMode)
{
    setFileBytes("[A]\r\nx=1\r\n");
    ASSERT_EQ(::chmod(m_file.c_str(), 0640), 0);
    // Where permissions are not enforced, the tests run as root, so the file is handed to uid/gid
    // 65534 to check that a save keeps an owner other than the one writing.
    if (!testing_support::permissionsAreEnforced())
    {
        ASSERT_EQ(::chown(m_file.c_str(), 65534, 65534), 0) << "root saves another user's file";
    }
    struct stat before;
    ASSERT_EQ(::stat(m_file.c_str(), &before), 0);

    ASSERT_NE(write(L"A", L"x", L"2"), 0);
    struct stat after;
    ASSERT_EQ(::stat(m_file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // A new inode shows that the write made a new file and renamed it over the old one.
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file took the old one's place";
    EXPECT_EQ(m_folder.entries(), std::set<std::string>{"cfg.ini"}) << "no temporary file left";
}

// The names in a folder, links not followed.
std::set<std::string> namesIn(const TempFolder& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(PrivateProfile, LinkStaysALinkAndItsFileGetsTheWrite)
{
    // For both kinds of link, the write lands in the target and the link itself stays. Any
    // temporary file is made beside the target, and none is left in either folder.
    for (const bool symbolic : {true, false})
    {
        SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
        TempFolder program;
        TempFolder elsewhere;
        const std::string file = elsewhere / "settings.ini";
        writeBytes(file, "[A]\r\nx=1\r\n");
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        const std::string cfg = program / "cfg.ini";
        ASSERT_EQ(
            symbolic ? ::symlink(file.c_str(), cfg.c_str()) : ::link(file.c_str(), cfg.c_str()), 0);
        m_path = widePath(cfg);

        ASSERT_NE(write(L"A", L"x", L"2"), 0);
        EXPECT_EQ(readBytes(file), "[A]\r\nx=2\r\n");
        struct stat link;
        ASSERT_EQ(::lstat(cfg.c_str(), &link), 0);
        struct stat target;
        ASSERT_EQ(::stat(file.c_str(), &target), 0);
        EXPECT_EQ(S_ISLNK(link.st_mode), symbolic);
        EXPECT_EQ(target.st_mode & 07777, 0640u);
        if (!symbolic)
        {
            // A hard link still names the same inode after the write, with 2 links, so the shared
            // file was not replaced by a new one.
            EXPECT_EQ(link.st_ino, target.st_ino) << "both names still name one file";
            EXPECT_EQ(target.st_nlink, 2u);
        }
        EXPECT_EQ(namesIn(program), std::set<std::string>{"cfg.ini"});
        EXPECT_EQ(namesIn(elsewhere), std::set<std::string>{"settings.ini"});
    }
}

TEST_F(PrivateProfile, LinkToAMissingFileMakesItsTarget)
{
    TempFolder elsewhere;
    // A symbolic link whose target does not exist yet: the write creates the target and keeps the
    // link.
    ASSERT_EQ(::symlink((elsewhere / "settings.ini").c_str(), m_file.c_str()), 0);
    ASSERT_NE(write(L"A", L"x", L"1"), 0);
    EXPECT_EQ(readBytes(elsewhere / "settings.ini"), "[A]\r\nx=1\r\n");
    struct stat link;
    ASSERT_EQ(::lstat(m_file.c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
}

struct SpellingCase
{
    std::vector<std::string> files;
    std::string used;
};

TEST_F(PrivateProfile, FileNameIsFoundWithoutRegardToCase)
{
    // With only another spelling on disk, that file is used. The expected choice between two other
    // spellings is Cfg.ini, and an exact match wins over other spellings.
    const SpellingCase cases[] = {
        {{"cfg.INI"}, "cfg.INI"},
        {{"cfg.INI", "Cfg.ini"}, "Cfg.ini"},
        {{"CFG.INI", "cfg.ini"}, "cfg.ini"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.used);
        TempFolder program;
        for (const auto& name : c.files)
            writeBytes(program / name, "[A]\r\nx=" + name + "\r\n");
        m_path = widePath(program / "cfg.ini");

        EXPECT_EQ(read(L"A", L"x").text, widePath(c.used));
        ASSERT_NE(write(L"A", L"y", L"1"), 0);
        EXPECT_EQ(readBytes(program / c.used), "[A]\r\nx=" + c.used + "\r\ny=1\r\n");
        // No file of the exact name cfg.ini is created next to the others.
        EXPECT_EQ(program.entries(), std::set<std::string>(c.files.begin(), c.files.end()));
    }
}

// Every read looks at the folder as it is now: a file that another program makes, renames to
// another spelling or rewrites is read so at the next call, and one that goes reads as missing.
TEST_F(PrivateProfile, EveryReadFindsTheFileAsTheFolderHasItNow)
{
    // The steps take the file from missing, to another spelling, to the exact name with new
    // content, to a third spelling, and then removed; each read must follow.
    const std::string upper = m_folder / "cfg.INI";
    const std::string mixed = m_folder / "Cfg.Ini";
    EXPECT_EQ(read(L"A", L"x").text, Missing);
    writeBytes(upper, "[A]\r\nx=1\r\n");
    EXPECT_EQ(read(L"A", L"x").text, L"1");
    std::filesystem::rename(upper, m_file);
    writeBytes(m_file, "[A]\r\nx=2\r\n");
    EXPECT_EQ(read(L"A", L"x").text, L"2");
    std::filesystem::rename(m_file, mixed);
    EXPECT_EQ(read(L"A", L"x").text, L"2");
    std::filesystem::remove(mixed);
    EXPECT_EQ(read(L"A", L"x").text, Missing);
}

// A link of the file's name stands for it also while its target is missing, for reading as for
// writing: another spelling beside it is not read instead.
TEST_F(PrivateProfile, LinkToAMissingFileHidesTheOtherSpellings)
{
    TempFolder elsewhere;
    // The link dangles, yet it still hides cfg.INI from both the read and the write.
    ASSERT_EQ(::symlink((elsewhere / "settings.ini").c_str(), m_file.c_str()), 0);
    writeBytes(m_folder / "cfg.INI", "[A]\r\nx=other\r\n");
    EXPECT_EQ(read(L"A", L"x").text, Missing);
    ASSERT_NE(write(L"A", L"x", L"1"), 0);
    EXPECT_EQ(read(L"A", L"x").text, L"1");
    EXPECT_EQ(readBytes(elsewhere / "settings.ini"), "[A]\r\nx=1\r\n");
}

// A path names its file in the locale's character set of the moment: the same path names the
// folder 配置 of UTF-8 and then the one of GBK.
TEST_F(PrivateProfile, PathIsNamedInTheCharacterSetOfTheMoment)
{
    GbkLocale gbk;
    // Skipped when the system cannot make a GBK locale.
    if (!gbk.made())
        GTEST_SKIP() << "localedef cannot make zh_CN.GBK here";
    for (const auto& [folder, text] :
         {std::pair{"\xe9\x85\x8d\xe7\xbd\xae", "utf8"}, std::pair{"\xc5\xe4\xd6\xc3", "gbk"}})
    {
        // Each folder's cfg.ini stores the name of its encoding as x, so the read shows which
        // folder the path reached.
        std::filesystem::create_directory(m_folder / folder);
        writeBytes(m_folder / folder + "/cfg.ini", std::string("[A]\r\nx=") + text + "\r\n");
    }
    m_path = widePath(m_folder.path()) + L"/配置/cfg.ini";
    EXPECT_EQ(read(L"A", L"x").text, L"utf8");
    {
        ScopedLocale locale("zh_CN.GBK");
        EXPECT_EQ(read(L"A", L"x").text, L"gbk");
    }
    EXPECT_EQ(read(L"A", L"x").text, L"utf8");
}

// Forks a child that exits at once and reaps it, so the returned pid names no running process,
// barring reuse.
pid_t processThatHasEnded()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(PrivateProfile, SaveRemovesTheTemporaryFilesThatAKilledSaveLeft)
{
    // The parent process stands for a save that is still running, the reaped child for one that
    // was killed.
    const std::string dead = std::to_string(processThatHasEnded());
    const std::string running = std::to_string(::getppid());
    // Files that must survive the save: temporary files of a running process, names without the
    // pid.counter form, other files, and temporary files of other ini files.
    const std::set<std::string> others = {
        "cfg.ini",
        "cfg.ini.saving." + running + ".0.tmp",
        "cfg.ini.saving." + dead + ".tmp",
        "cfg.ini.saving.x.1.tmp",
        "cfg.ini.bak",
        "other.ini.saving." + dead + ".0.tmp",
    };
    for (const auto& name : others)
        writeBytes(m_folder / name, "[A]\r\nx=1\r\n");
    // Only cfg.ini.saving.<dead pid>.<number>.tmp files, here one half-written and one empty, are
    // expected to be gone after the write.
    writeBytes(m_folder / ("cfg.ini.saving." + dead + ".0.tmp"), "[A]\r\nx=");
    writeBytes(m_folder / ("cfg.ini.saving." + dead + ".17.tmp"), "");

    ASSERT_NE(write(L"A", L"x", L"2"), 0);
    EXPECT_EQ(m_folder.entries(), others);
    EXPECT_EQ(fileBytes(), "[A]\r\nx=2\r\n");
}

TEST_F(PrivateProfile, NewFileGetsTheModeOfTheUmask)
{
    // umask 027 turns 0666 into 0640; the old mask is restored before any assertion can return
    // early.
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
    // A path below a regular file gives ENOTDIR, and a folder in the file's place gives EISDIR;
    // neither may leave a temporary file behind.
    writeBytes(m_folder / "plain", "x");
    m_path = widePath(m_folder / "plain/cfg.ini");
    EXPECT_EQ(write(L"A", L"x", L"1"), 0) << "path below a regular file";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOTDIR));
    m_path = widePath(m_folder.path());
    EXPECT_EQ(write(L"A", L"x", L"1"), 0) << "a folder in the file's place";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EISDIR));
    EXPECT_EQ(m_folder.entries(), std::set<std::string>{"plain"});
}

TEST_F(PrivateProfile, FileWithoutAWriteBitIsReadOnlyEvenForRoot)
{
    const std::string before = "[A]\r\nx=1\r\n";
    // Modes without any write bit, including 0, are refused with EACCES, even when running as root
    // where the kernel would allow the write.
    for (const mode_t mode : {0444, 0555, 0})
    {
        setFileBytes(before);
        ASSERT_EQ(::chmod(m_file.c_str(), mode), 0);
        SetLastError(0);
        EXPECT_EQ(write(L"A", L"x", L"2"), 0) << mode;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(EACCES)) << mode;
        // The mode is set back before reading, because root is the only user that could read a
        // file of mode 0.
        ASSERT_EQ(::chmod(m_file.c_str(), 0644), 0);
        EXPECT_EQ(fileBytes(), before);
    }
    EXPECT_EQ(m_folder.entries(), std::set<std::string>{"cfg.ini"});
}

// The wait status of a child process that runs the body and exits with its result.
int statusOfChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// Runs the write as a user whom permission bits stop: this one, or where this is root, a child
// process that has become nobody. nullopt when no such user can be had.
std::optional<int> asOrdinaryUser(const std::function<int()>& write)
{
    // When permission bits are enforced, this process already is such a user.
    if (testing_support::permissionsAreEnforced())
        return write();
    const int status = statusOfChild(
        [&]
        {
            // Groups are dropped first, and the gid is set before the uid, because after setuid a
            // process that is no longer root may not change its groups. Exit code 2 means the
            // switch failed.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                return 2;
            // The exit code carries the write's result: 1 for success, 0 for failure.
            return write() != 0 ? 1 : 0;
        });
    // A signal or exit code 2 means no ordinary user could be had, so nullopt.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status);
}

TEST_F(PrivateProfile, FolderThatTakesNoNewFileGetsTheWriteInTheFileItself)
{
    // A folder of mode 0555 admits no new file, but the file itself is writable. The write must
    // then rewrite the file in place, keeping its inode and mode 0666.
    setFileBytes("[A]\r\nx=1\r\n");
    ASSERT_EQ(::chmod(m_file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0555), 0);
    struct stat before;
    ASSERT_EQ(::stat(m_file.c_str(), &before), 0);

    const auto result = asOrdinaryUser([this] { return write(L"A", L"x", L"22"); });
    // The folder is made writable again before any assertion, so the temporary folder can still be
    // removed.
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
    ASSERT_TRUE(result.has_value()) << "no ordinary user to write as";
    EXPECT_NE(*result, 0);
    EXPECT_EQ(fileBytes(), "[A]\r\nx=22\r\n");
    struct stat after;
    ASSERT_EQ(::stat(m_file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(m_folder.entries(), std::set<std::string>{"cfg.ini"});
}

// As root the file belongs to root with mode 0644. The child, running as nobody, may make new
// files in the 0777 folder but may not write cfg.ini, so the write must fail and leave no
// temporary file.
TEST_F(PrivateProfile, FileThisUserMayNotWriteStaysAsItWas)
{
    const std::string before = "[A]\r\nx=1\r\n";
    setFileBytes(before);
    ASSERT_EQ(::chmod(m_file.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0777), 0);
    if (testing_support::permissionsAreEnforced())
        GTEST_SKIP() << "a file of another user is needed";

    const auto result = asOrdinaryUser([this] { return write(L"A", L"x", L"2"); });
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
    ASSERT_TRUE(result.has_value()) << "no ordinary user to write as";
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(m_folder.entries(), std::set<std::string>{"cfg.ini"});
}

TEST_F(PrivateProfile, FullDiskGetsTheWriteInTheFileItselfWhereItFits)
{
    const std::string program = m_folder / "program";
    // A 64 KiB file system mounted at program; fill uses up its free space with the file named
    // filler.
    testing_support::SmallDisk disk(program, 64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    m_file = program + "/cfg.ini";
    m_path = widePath(m_file);
    setFileBytes("[A]\r\nx=1\r\n");
    disk.fill("filler");

    // "22" makes the file one byte longer, which still fits in the space the file already holds.
    // The 5000-character value does not fit, fails with ENOSPC and leaves the file unchanged.
    ASSERT_NE(write(L"A", L"x", L"22"), 0) << "the file's page has room for one more byte";
    EXPECT_EQ(fileBytes(), "[A]\r\nx=22\r\n");
    EXPECT_EQ(write(L"A", L"x", CString(5000, L'9')), 0) << "no room for a longer file";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOSPC));
    EXPECT_EQ(fileBytes(), "[A]\r\nx=22\r\n");
    EXPECT_EQ(m_folder.entries(),
              (std::set<std::string>{"program/", "program/cfg.ini", "program/filler"}));
}

struct FileSizeLimitCase
{
    const char* name;
    std::string before;
};

// The write runs in a process whose files may grow to 1 KiB and no further, set up as the
// programs are at start: it fails, and the process runs on.
TEST_F(PrivateProfile, WriteBeyondTheFileSizeLimitFailsAndLeavesTheFileAlone)
{
    // 1 KiB: the 2000-character value below is beyond it, and the second case's file already
    // exceeds it before the write.
    const rlim_t limit = 1024;
    const FileSizeLimitCase cases[] = {
        {"a file below the limit", "[A]\r\nx=1\r\n"},
        {"a file already beyond the limit",
         "[A]\r\nx=1\r\n[B]\r\nlong=" + std::string(3000, 'b') + "\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        setFileBytes(c.before);
        struct stat before;
        ASSERT_EQ(::stat(m_file.c_str(), &before), 0);

        const int status = statusOfChild(
            [&]
            {
                // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process.
                // Once the signal is ignored, the oversized write fails with EFBIG instead.
                platform::ignoreFileSizeSignal();
                const rlimit fileSize{limit, limit};
                if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
                    return 2;
                if (write(L"A", L"x", CString(2000, L'9')) != 0)
                    return 1;
                return GetLastError() == EFBIG ? 0 : 3;
            });
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "1: the write told of success; 2: no limit was set; 3: another cause was told";
        EXPECT_EQ(fileBytes(), c.before);
        struct stat after;
        ASSERT_EQ(::stat(m_file.c_str(), &after), 0);
        // The same inode and modification time show the file was neither replaced nor rewritten,
        // not even with the same bytes.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "the file was written";
        EXPECT_EQ(m_folder.entries(), std::set<std::string>{"cfg.ini"});
    }
}

} // namespace
