#include "platform/profile/WholeFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool readAll(int fd, std::string& bytes)
{
    char chunk[65536];
    for (;;)
    {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count == 0)
            return true;
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// A name beside the file that no other writer uses; created with the mode that the umask gives
// a new file, as the file itself would get.
int openTemporaryBeside(const std::string& path, std::string& name)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = path + ".~" + std::to_string(::getpid()) + '.' + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeTemporary(FileDescriptor& file, std::string_view bytes, const struct stat* original)
{
    if (original != nullptr && ::fchmod(file.get(), original->st_mode & 07777) != 0)
        return false;
    return writeAll(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close();
}

} // namespace

std::optional<std::string> readWholeFile(const std::string& path)
{
    // Non-blocking, so that a pipe in the file's place cannot stop the program.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid())
        return errno == ENOENT || errno == ENOTDIR ? std::optional<std::string>("") : std::nullopt;
    struct stat info;
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    if (!readAll(file.get(), bytes))
        return std::nullopt;
    return bytes;
}

bool replaceWholeFile(const std::string& path, std::string_view bytes)
{
    struct stat original;
    const bool exists = ::stat(path.c_str(), &original) == 0;
    // Renaming would replace a read-only file as well; it must stay as it is.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    std::string temporary;
    FileDescriptor file(openTemporaryBeside(path, temporary));
    if (!file.valid())
        return false;
    if (writeTemporary(file, bytes, exists ? &original : nullptr) &&
        ::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

} // namespace platform
