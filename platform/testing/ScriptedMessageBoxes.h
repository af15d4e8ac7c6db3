#pragma once

#include "platform/ui/MessageBox.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace platform
{

// A responder for tests, installed while the object lives: records every box and answers it
// with the next queued answer, or with IDOK when none is queued. whileOpen, when set, runs
// inside each box before it is answered (for example to pump messages there).
class ScriptedMessageBoxes
{
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    void answerNext(int result) { m_answers.push_back(result); }
    void whileOpen(std::function<void(const MessageBoxRecord&)> action)
    {
        m_whileOpen = std::move(action);
    }
    const std::vector<MessageBoxRecord>& shown() const { return m_shown; }
    // The texts of the boxes shown so far, in order.
    std::vector<CString> texts() const;

private:
    std::optional<int> respond(const MessageBoxRecord& box);
    std::deque<int> m_answers;
    std::function<void(const MessageBoxRecord&)> m_whileOpen;
    std::vector<MessageBoxRecord> m_shown;
};

} // namespace platform
