#pragma once

// A real file system of a few pages, for tests of a full disk: a tmpfs mounted in a mount
// namespace of the test's own, so that nothing outside the process sees it. Mounting needs
// root; where it is not allowed (an ordinary user, a container without the right) the test
// skips.

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support
{

class SmallDisk
{
public:
    // Makes the folder and mounts a file system of size bytes on it.
    SmallDisk(const std::string& folder, std::size_t size) : m_folder(folder)
    {
        const std::string options = "size=" + std::to_string(size);
        m_mounted = ::mkdir(folder.c_str(), 0755) == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }

    // Takes every free byte into the file name, so that the next byte anyone asks for is
    // refused with ENOSPC.
    void fill(const std::string& name) const
    {
        const int fd = ::open((m_folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const std::string page(4096, 'f');
        for (;;)
        {
            if (::write(fd, page.data(), page.size()) <= 0)
                break;
        }
        ::close(fd);
    }

private:
    std::string m_folder;
    bool m_mounted = false;
};

} // namespace testing_support
