/*
 * Installs the responder for the object's lifetime and removes it in the destructor; respond
 * records each box, runs the whileOpen action, then answers from the queue.
 */
#include "platform/testing/ScriptedMessageBoxes.h"

namespace platform
{

ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    setMessageBoxResponderForTesting([this](const MessageBoxRecord& box) { return respond(box); });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    setMessageBoxResponderForTesting(nullptr);
}

std::optional<int> ScriptedMessageBoxes::respond(const MessageBoxRecord& box)
{
    m_shown.push_back(box);
    if (m_whileOpen)
        m_whileOpen(box);
    // An empty queue answers IDOK, so unscripted boxes still get closed.
    if (m_answers.empty())
        return IDOK;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::vector<CString> ScriptedMessageBoxes::texts() const
{
    std::vector<CString> result;
    for (const MessageBoxRecord& box : m_shown)
        result.push_back(box.text);
    return result;
}

} // namespace platform
