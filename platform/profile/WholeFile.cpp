#include "platform/profile/WholeFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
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

// Writes from the file's beginning.
bool writeAllAt(int fd, std::string_view bytes)
{
    off_t offset = 0;
    while (!bytes.empty())
    {
        const ssize_t count = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
        {
            bytes.remove_prefix(static_cast<std::size_t>(count));
            offset += count;
        }
    }
    return true;
}

bool replaceContent(int fd, std::string_view bytes)
{
    return writeAllAt(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
           ::fsync(fd) == 0;
}

// Temporary files are named <file>.saving.<process>.<count>.tmp, so that the leftovers of a
// save that was killed can be told from everything else beside the file.
constexpr std::string_view TemporaryMark = ".saving.";
constexpr std::string_view TemporaryEnding = ".tmp";

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// The process that made a temporary file of ours for the file, or nullopt for any other name.
std::optional<pid_t> makerOfTemporary(std::string_view entry, std::string_view file)
{
    if (!entry.starts_with(file) || !entry.ends_with(TemporaryEnding))
        return std::nullopt;
    entry.remove_prefix(file.size());
    entry.remove_suffix(TemporaryEnding.size());
    if (!entry.starts_with(TemporaryMark))
        return std::nullopt;
    entry.remove_prefix(TemporaryMark.size());
    const std::size_t dot = entry.find('.');
    const std::string_view process = entry.substr(0, dot);
    const std::string_view count = dot == std::string_view::npos ? "" : entry.substr(dot + 1);
    const auto allDigits = [](std::string_view digits)
    { return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos; };
    pid_t pid = 0;
    if (!allDigits(process) || !allDigits(count) ||
        std::from_chars(process.data(), process.data() + process.size(), pid).ec != std::errc())
        return std::nullopt;
    return pid;
}

bool processIsGone(pid_t pid)
{
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A save that was killed between making its temporary file and the rename left it behind; a
// save still running in another process keeps its own.
void removeLeftTemporaries(const std::string& file)
{
    const std::string folder = folderOf(file);
    const std::string name = nameOf(file);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir))
    {
        const auto maker = makerOfTemporary(entry->d_name, name);
        if (maker && processIsGone(*maker))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// A name beside the file that no other writer uses; created with the mode that the umask gives
// a new file, as the file itself would get.
int openTemporaryBeside(const std::string& path, std::string& name)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = path + std::string(TemporaryMark) + std::to_string(::getpid()) + '.' +
               std::to_string(counter++) + std::string(TemporaryEnding);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool takeOwnerAndMode(int fd, const struct stat& original)
{
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != original.st_uid || made.st_gid != original.st_gid) &&
        ::fchown(fd, original.st_uid, original.st_gid) != 0)
        return false;
    return ::fchmod(fd, original.st_mode & 07777) == 0;
}

// Writes a new file beside the old one and renames it into its place, so that a reader or a
// crash never sees half a file. False, with nothing left behind and errno telling why, where the
// folder takes no new file (no write permission, a full disk, the file-size limit) or the new
// file could not get the old one's owner.
bool replaceByRename(const std::string& path, std::string_view bytes, const struct stat* original)
{
    std::string temporary;
    FileDescriptor file(openTemporaryBeside(path, temporary));
    if (!file.valid())
        return false;
    if ((original == nullptr || takeOwnerAndMode(file.get(), *original)) &&
        writeAllAt(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close() &&
        ::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    const int cause = errno;
    ::unlink(temporary.c_str());
    errno = cause;
    return false;
}

// Room for the new content before any byte changes, so that a full disk refuses the write
// instead of cutting the file. A file system that cannot reserve gets the plain write.
bool reserve(int fd, std::size_t size)
{
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
        return true;
    return errno == EOPNOTSUPP || errno == ENOSYS;
}

// Writes the content into the file itself, which stays the same file with its owner, mode and
// links. Where the write fails half-way, the old content is put back as far as the file lets.
bool rewriteInPlace(const std::string& path, std::string_view bytes)
{
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
    std::string old;
    if (!file.valid() || !readAll(file.get(), old))
        return false;
    if (bytes.size() > old.size() && !reserve(file.get(), bytes.size()))
        return false;
    if (replaceContent(file.get(), bytes))
        return true;
    const int cause = errno;
    replaceContent(file.get(), old);
    errno = cause;
    return false;
}

// The file that a write changes: a symbolic link's target, or the path itself.
std::string fileBehind(const std::string& path)
{
    char* target = ::realpath(path.c_str(), nullptr);
    if (target == nullptr)
        return path;
    std::string file(target);
    std::free(target);
    return file;
}

bool isSymbolicLink(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A file without a write bit is read-only for everyone, root included, as the platform's
// read-only attribute is. True with errno telling why.
bool isReadOnly(const std::string& path, const struct stat& info)
{
    if ((info.st_mode & 0222) == 0)
    {
        errno = EACCES;
        return true;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

} // namespace

std::optional<std::string> readWholeFile(const std::string& path, bool* missing)
{
    // Non-blocking, so that a pipe in the file's place cannot stop the program.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    const bool absent = !file.valid() && (errno == ENOENT || errno == ENOTDIR);
    if (missing != nullptr)
        *missing = absent;
    if (!file.valid())
        return absent ? std::optional<std::string>("") : std::nullopt;
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        return std::nullopt;
    if (!S_ISREG(info.st_mode))
    {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    if (!readAll(file.get(), bytes))
        return std::nullopt;
    return bytes;
}

bool replaceWholeFile(const std::string& path, std::string_view bytes)
{
    const std::string file = fileBehind(path);
    removeLeftTemporaries(file);
    struct stat info;
    if (::stat(file.c_str(), &info) != 0)
    {
        if (errno != ENOENT)
            return false;
        // A link to a file that is not there yet makes its target, as opening it would.
        return isSymbolicLink(path) ? rewriteInPlace(path, bytes)
                                    : replaceByRename(path, bytes, nullptr);
    }
    if (!S_ISREG(info.st_mode))
    {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (isReadOnly(file, info))
        return false;
    // A rename would cut a hard link off the file; a folder that takes no new file still lets
    // the file itself be written.
    if (info.st_nlink == 1)
    {
        if (replaceByRename(file, bytes, &info))
            return true;
        // The file-size limit holds for the file itself as it did for the new one.
        if (errno == EFBIG)
            return false;
    }
    return rewriteInPlace(file, bytes);
}

} // namespace platform
