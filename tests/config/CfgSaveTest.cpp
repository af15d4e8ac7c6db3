#include "config/CfgSave.h"

#include "platform/system/LastError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace
{

struct CauseCase
{
    int cause;
    const wchar_t* message;
};

// The first write that fails is the one told, in the operator's words, however many follow.
TEST(CfgSave, TellsTheFirstFailedWritesCause)
{
    const CauseCase cases[] = {
        {ENOSPC, L"保存失败：磁盘空间不足！"},
        {EFBIG, L"保存失败：文件大小超出限制！"},
        {EACCES, L"保存失败：文件只读或没有写入权限！"},
        {EROFS, L"保存失败：磁盘只读！"},
    };
    for (const CauseCase& c : cases)
    {
        CfgSave saved;
        saved.Note(1);
        EXPECT_FALSE(saved.Failed());
        SetLastError(static_cast<DWORD>(c.cause));
        saved.Note(0);
        SetLastError(EINVAL);
        saved.Note(0);
        saved.Note(1);
        EXPECT_TRUE(saved.Failed());
        EXPECT_EQ(saved.FailureMessage(L"保存失败"), c.message) << c.cause;
    }
}

} // namespace
