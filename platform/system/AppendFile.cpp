#include "platform/system/AppendFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

bool AppendFile::open(const std::string& path)
{
    close();
    m_fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    return isOpen();
}

void AppendFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool AppendFile::append(std::string_view record)
{
    if (!isOpen())
        return false;
    ssize_t written;
    do
        written = ::write(m_fd, record.data(), record.size());
    while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(record.size()))
        return true;
    if (written > 0)
        cutOff(static_cast<std::size_t>(written));
    return false;
}

// The part is the file's last bytes unless another process has appended since; its bytes are
// not ours to cut, so the part then stays.
bool AppendFile::cutOff(std::size_t count)
{
    const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
    const off_t begin = end - static_cast<off_t>(count);
    struct stat info;
    return begin >= 0 && ::fstat(m_fd, &info) == 0 && info.st_size == end &&
           ::ftruncate(m_fd, begin) == 0;
}

} // namespace platform
