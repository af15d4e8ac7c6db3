#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform
{

// One text to the debugger's output. Lines go to every active DebugCapture and, when
// VANTREL_DEBUG=1 is set, to stderr. Safe to call from any thread.
void debugOutput(std::string_view text);

// Tells that a system call failed and why, as "<call> <object>: <strerror(error)>", with the
// hint after it in parentheses when there is one.
void debugSystemError(std::string_view call, std::string_view object, int error,
                      std::string_view hint = {});

// Collects every debug text written while it lives; tests use it to check the traces.
class DebugCapture
{
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    std::vector<std::string> texts() const;
    bool contains(std::string_view text) const;
    void clear();

private:
    friend void debugOutput(std::string_view text);

    // Tells that a system call failed and why, as "<call> <object>: <strerror(error)>", with the
    // hint after it in parentheses when there is one.
    void debugSystemError(std::string_view call, std::string_view object, int error,
                          std::string_view hint = {});
    void add(std::string_view text);
    struct State;
    State* m_state;
};

} // namespace platform
