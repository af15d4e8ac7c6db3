#pragma once

#include <string>
#include <sys/stat.h>
#include <utility>

namespace testing_support
{

// A file without a write bit for the scope: read-only for every user, root included, as the
// platform's read-only attribute is.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(std::string path) : m_path(std::move(path))
    {
        ::chmod(m_path.c_str(), 0444);
    }
    ~ReadOnlyFile() { ::chmod(m_path.c_str(), 0644); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

private:
    std::string m_path;
};

// What the operator reads after a lead when cfg.ini is read-only.
inline constexpr const wchar_t* ReadOnlyCause = L"：文件只读或没有写入权限！";

} // namespace testing_support
