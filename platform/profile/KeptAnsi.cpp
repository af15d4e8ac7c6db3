/*
 * Compares the text and nl_langinfo(CODESET) with the last call's and converts again only when
 * either differs; the returned reference is overwritten by the next conversion.
 */
#include "platform/profile/KeptAnsi.h"

#include "platform/system/Ansi.h"

#include <langinfo.h>

namespace platform
{

const std::string& KeptAnsi::of(std::wstring_view text)
{
    const char* characterSet = nl_langinfo(CODESET);
    if (m_text != text || m_characterSet != characterSet)
    {
        m_text = text;
        m_characterSet = characterSet;
        m_ansi = toAnsi(text);
    }
    return m_ansi;
}

} // namespace platform
