#pragma once

#include <string>

// A pseudo-terminal pair in raw mode that stands in for the laser's serial line. The program
// opens the slave by its path; the simulated laser reads and writes the master. One slave fd
// stays open here for the pair's whole life, so the master never reads EIO while the program
// closes and reopens the line; nothing ever reads from it.
class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // On failure error() tells why and nothing stays open.
    bool open();
    // Closes both ends: a program that still holds the slave sees a hang-up.
    void close();

    bool isOpen() const { return m_master >= 0; }
    int master() const { return m_master; }
    const std::string& slavePath() const { return m_slavePath; }
    const std::string& error() const { return m_error; }

private:
    bool fail(const char* what);

    int m_master = -1;
    int m_heldSlave = -1;
    std::string m_slavePath;
    std::string m_error;
};
