#pragma once

#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <string>

namespace testing_support
{

// A Chinese Windows' code page 936, made for the test from the system's locale sources (the
// package locales) where the system has none installed.
class GbkLocale
{
public:
    GbkLocale()
    {
        const std::string command =
            "localedef -i zh_CN -f GBK " + m_folder / "zh_CN.GBK" + " >/dev/null 2>&1";
        m_made = std::system(command.c_str()) == 0 &&
                 ::setenv("LOCPATH", m_folder.path().c_str(), 1) == 0;
    }
    ~GbkLocale() { ::unsetenv("LOCPATH"); }
    GbkLocale(const GbkLocale&) = delete;
    GbkLocale& operator=(const GbkLocale&) = delete;

    bool made() const { return m_made; }

private:
    TempFolder m_folder;
    bool m_made = false;
};

} // namespace testing_support
