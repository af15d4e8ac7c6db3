#pragma once

// Private to the ui layer: whether Shift was held with the key message being translated, for
// the dialog's Tab rule.
namespace platform::ui
{

class KeyboardState
{
public:
    static bool shiftHeld() { return flag(); }

    class Scope
    {
    public:
        explicit Scope(bool shift) : m_previous(flag()) { flag() = shift; }
        ~Scope() { flag() = m_previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool m_previous;
    };

private:
    static bool& flag()
    {
        static bool shift = false;
        return shift;
    }
};

} // namespace platform::ui
