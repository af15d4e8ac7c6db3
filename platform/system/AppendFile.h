#pragma once

#include <string>
#include <string_view>

namespace platform
{

// A file that grows by whole records at its end. Each record goes to the file in one write()
// of the file opened for appending, so another writer's bytes never come between its parts, and
// nothing of a record stays buffered after a failure.
class AppendFile
{
public:
    AppendFile() = default;
    ~AppendFile() { close(); }
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens or creates the file (mode 0666 less the umask); false when it cannot.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // True when the whole record reached the file. Where the file took only a part (the disk
    // filled up), that part is cut off again, so the file never ends in half a record.
    bool append(std::string_view record);

private:
    bool cutOff(std::size_t count);

    int m_fd = -1;
};

} // namespace platform
