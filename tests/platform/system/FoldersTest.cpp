/*
 * Checks createFolder and folderExists on wide paths. Only the last path element is made, and the
 * call fails when a folder or file of that name already exists. Names pass through the current
 * locale's character set.
 */
#include "platform/system/Folders.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::TempFolder;
using testing_support::widePath;

TEST(Folders, CreatesOneLevelAndSeesItExist)
{
    TempFolder temp;
    const std::wstring folder = widePath(temp / "log");
    EXPECT_FALSE(platform::folderExists(folder));
    EXPECT_TRUE(platform::createFolder(folder));
    EXPECT_TRUE(platform::folderExists(folder));
    EXPECT_FALSE(platform::createFolder(folder)) << "an existing folder is not made again";
}

TEST(Folders, RefusesWhatCannotBeAFolder)
{
    TempFolder temp;
    testing_support::writeBytes(temp / "file", "x");
    EXPECT_FALSE(platform::folderExists(widePath(temp / "file")));
    EXPECT_FALSE(platform::createFolder(widePath(temp / "file")));
    EXPECT_FALSE(platform::createFolder(widePath(temp / "file/sub")));
    // The parent is missing, so this fails and does not create the parent either.
    EXPECT_FALSE(platform::createFolder(widePath(temp / "missing/sub"))) << "one level only";
    EXPECT_FALSE(platform::folderExists(widePath(temp / "missing")));
}

TEST(Folders, ChineseFolderNamesUseTheLocaleCharacterSet)
{
    // Under a UTF-8 locale the name must reach the file system as UTF-8, which entries() lists
    // with a trailing slash for a folder.
    testing_support::ScopedLocale locale("C.UTF-8");
    TempFolder temp;
    EXPECT_TRUE(platform::createFolder(widePath(temp.path()) + L"/日志"));
    EXPECT_TRUE(platform::folderExists(widePath(temp.path()) + L"/日志"));
    EXPECT_EQ(temp.entries(), std::set<std::string>{"日志/"});
}

} // namespace
