/*
 * Sends each debug text to every live DebugCapture and, when VANTREL_DEBUG is exactly "1", to
 * stderr followed by a newline. Captures put themselves in a process-wide list when built and
 * leave it when destroyed. The list's mutex is held while a text is handed out, so a capture
 * cannot be destroyed halfway through receiving one. Each capture keeps its texts behind its own
 * mutex, which is taken inside the list's.
 */
#include "platform/system/Debug.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform
{

struct DebugCapture::State
{
    mutable std::mutex mutex;
    std::vector<std::string> texts;
};

namespace
{

std::mutex& capturesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<DebugCapture*>& captures()
{
    static std::vector<DebugCapture*> list;
    return list;
}

bool debugToStderr()
{
    // Read once, at the first debug text; later changes to the environment have no effect.
    static const bool enabled = []
    {
        const char* value = std::getenv("VANTREL_DEBUG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

} // namespace

void debugOutput(std::string_view text)
{
    {
        std::lock_guard lock(capturesMutex());
        for (DebugCapture* capture : captures())
            capture->add(text);
    }
    if (debugToStderr())
    {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void debugSystemError(std::string_view call, std::string_view object, int error,
                      std::string_view hint)
{
    char buffer[256];
    // The result may point into buffer or to a fixed string of the library, so it is used only
    // while buffer is still in scope.
    const char* reason = strerror_r(error, buffer, sizeof(buffer)); // the GNU form
    std::string text;
    text.append(call).append(" ").append(object).append(": ").append(reason);
    if (!hint.empty())
        text.append(" (").append(hint).append(")");
    debugOutput(text);
}

DebugCapture::DebugCapture() : m_state(new State)
{
    std::lock_guard lock(capturesMutex());
    captures().push_back(this);
}

DebugCapture::~DebugCapture()
{
    {
        std::lock_guard lock(capturesMutex());
        // Leaving the list before the state is deleted means no debugOutput can still reach the
        // state.
        std::erase(captures(), this);
    }
    delete m_state;
}

std::vector<std::string> DebugCapture::texts() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->texts;
}

bool DebugCapture::contains(std::string_view text) const
{
    std::lock_guard lock(m_state->mutex);
    return std::find(m_state->texts.begin(), m_state->texts.end(), text) != m_state->texts.end();
}

void DebugCapture::clear()
{
    std::lock_guard lock(m_state->mutex);
    m_state->texts.clear();
}

void DebugCapture::add(std::string_view text)
{
    std::lock_guard lock(m_state->mutex);
    m_state->texts.emplace_back(text);
}

} // namespace platform
