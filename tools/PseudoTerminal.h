#pragma once

#include <string>

// How a pseudo-terminal pair opens; the defaults are what the simulated laser needs.
struct PseudoTerminalOptions
{
    // O_NONBLOCK on the master and on the held slave.
    bool nonBlocking = true;
    // Keep one slave fd open for the pair's whole life, so that the master never reads EIO
    // while the program closes and reopens the line.
    bool holdSlave = true;
};

// A pseudo-terminal pair in raw mode that stands in for the laser's serial line. The program
// opens the slave by its path; the far end (the simulated laser, a test, a benchmark) reads and
// writes the master. Both ends are closed on exec.
class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // On failure error() tells why and nothing stays open.
    bool open(const PseudoTerminalOptions& options = {});
    // Closes both ends: a program that still holds the slave sees a hang-up.
    void close();
    // Closes the master alone, as a pulled cable: the program sees a hang-up.
    void closeMaster();

    bool isOpen() const { return m_master >= 0; }
    int master() const { return m_master; }
    // The slave held open here; -1 when the options asked for none.
    int heldSlave() const { return m_heldSlave; }
    const std::string& slavePath() const { return m_slavePath; }
    const std::string& error() const { return m_error; }

private:
    bool fail(const char* what);

    int m_master = -1;
    int m_heldSlave = -1;
    std::string m_slavePath;
    std::string m_error;
};
