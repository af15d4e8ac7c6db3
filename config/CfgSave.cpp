/*
 * Keeps the error code of a save's first failed cfg.ini write and turns it into a short Chinese
 * explanation for the operator.
 */
#include "config/CfgSave.h"

#include "platform/system/Ansi.h"
#include "platform/system/LastError.h"

#include <cerrno>
#include <cstring>

namespace
{

CString causeText(DWORD cause)
{
    switch (cause)
    {
    case ENOSPC:
    case EDQUOT:
        return L"磁盘空间不足";
    case EFBIG:
        return L"文件大小超出限制";
    case EACCES:
    case EPERM:
        return L"文件只读或没有写入权限";
    case EROFS:
        return L"磁盘只读";
    case EISDIR:
        return L"cfg.ini是文件夹";
    case EINVAL:
        return L"内容无法写入";
    default:
        // Any other code falls back to the system's own description of that error number.
        return fromAnsi(std::strerror(static_cast<int>(cause)));
    }
}

} // namespace

void CfgSave::Note(int written)
{
    // Only the first failure is kept; later failures and every success leave the stored cause
    // alone.
    if (written != 0 || m_failed)
        return;
    m_failed = true;
    m_cause = GetLastError();
}

CString CfgSave::FailureMessage(const CString& lead) const
{
    return lead + L"：" + causeText(m_cause) + L"！";
}
