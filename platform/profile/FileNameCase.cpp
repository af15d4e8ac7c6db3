/*
 * Finds a file whose name differs only in case when the exact path does not exist, by scanning the
 * path's folder with readdir and comparing names with strcasecmp. pathIgnoringCase picks the
 * spelling; readWholeFileIgnoringCase reads the exact path first and uses that spelling only when
 * readWholeFile reports the file missing.
 */
#include "platform/profile/FileNameCase.h"

#include "platform/profile/WholeFile.h"

#include <cerrno>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace platform
{

namespace
{

class Folder
{
public:
    explicit Folder(const std::string& path) : m_dir(::opendir(path.c_str())) {}
    ~Folder()
    {
        if (m_dir != nullptr)
            ::closedir(m_dir);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::optional<std::string> firstNameLike(const std::string& name)
    {
        std::optional<std::string> first;
        while (m_dir != nullptr)
        {
            const dirent* entry = ::readdir(m_dir);
            if (entry == nullptr)
                break;
            // Every entry is scanned and the lowest in byte order is kept, so the choice does not
            // depend on directory order; a folder that failed to open yields nullopt.
            if (::strcasecmp(entry->d_name, name.c_str()) == 0 &&
                (!first || entry->d_name < *first))
                first = entry->d_name;
        }
        return first;
    }

private:
    DIR* m_dir;
};

} // namespace

std::string pathIgnoringCase(const std::string& path)
{
    struct stat info;
    // Success, or any failure other than ENOENT, keeps the path; only the last component is ever
    // respelled.
    if (::lstat(path.c_str(), &info) == 0 || errno != ENOENT)
        return path;
    const std::size_t slash = path.rfind('/');
    // "cfg/Cfg.INI" splits into "cfg/" and "Cfg.INI"; a path ending in '/' has an empty name and
    // stays unchanged.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = path.substr(folder.size());
    if (name.empty())
        return path;
    const auto spelling = Folder(folder.empty() ? "." : folder).firstNameLike(name);
    return spelling ? folder + *spelling : path;
}

std::optional<std::string> readWholeFileIgnoringCase(const std::string& path)
{
    bool missing = false;
    std::optional<std::string> bytes = readWholeFile(path, &missing);
    if (!missing)
        return bytes;
    const std::string spelling = pathIgnoringCase(path);
    // With no other spelling found, the first, missing result is returned.
    return spelling == path ? bytes : readWholeFile(spelling);
}

} // namespace platform
