#pragma once

// The program's folder of a benchmark's children: a fresh temporary folder whose cfg.ini puts
// the port on COM<port number> with the main shutter allowed, removed with everything in it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace bench
{

class BenchFolder
{
public:
    explicit BenchFolder(int portNumber)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        m_path = pattern;
        std::ofstream(m_path + "/cfg.ini", std::ios::binary)
            << "[COMPORT]\r\nPort=" << portNumber << "\r\n[SYSTEM]\r\nMAIN=1\r\n";
    }
    ~BenchFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // Copies the program and the shared libraries beside it into the folder, which becomes
    // its program folder; the copy's path, or empty when a copy failed.
    std::string installProgram(const std::filesystem::path& program) const
    {
        const std::filesystem::path folder = m_path;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(program.parent_path()))
            if (entry.path().extension() == ".so" &&
                !std::filesystem::copy_file(entry.path(), folder / entry.path().filename(), error))
                return {};
        const std::filesystem::path copy = folder / program.filename();
        return std::filesystem::copy_file(program, copy, error) ? copy.string() : std::string();
    }

    // Empty when the folder could not be made.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace bench
