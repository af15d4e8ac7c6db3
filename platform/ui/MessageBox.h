#pragma once

#include "platform/system/CString.h"
#include "platform/ui/PlatformConstants.h"
#include "platform/ui/WinTypes.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Message boxes are modal and owned by a window, with a text, a caption and the buttons OK
// (MB_OK) or OK and Cancel (MB_OKCANCEL), which read "确定" and "取消". While a box is open
// its loop dispatches everything the UI thread receives (timer ticks, sends from other
// threads, posted messages, input to windows that are not disabled); its owner is disabled.
// The result is IDOK or IDCANCEL (closing the box is IDCANCEL, or IDOK for MB_OK).

// A box owned by the innermost open modal dialog, else by the main window, captioned with
// the application's title.
int AfxMessageBox(const CString& text, UINT nType = MB_OK, UINT nIDHelp = 0);

namespace platform
{

// The application's title: the program file's name without its extension.
CString applicationTitle();

// A box of the owner's top-level window (0: none).
int showMessageBox(HWND owner, const CString& text, const CString& caption, UINT nType);

struct MessageBoxRecord
{
    HWND owner = 0;
    CString text;
    CString caption;
    UINT type = MB_OK;
};

// Answers boxes instead of a person. The box is shown as usual and the responder is asked,
// inside the box's own loop, as soon as it is open and then every few milliseconds until it
// gives an answer (IDOK, IDCANCEL); nullopt keeps the box open meanwhile, with its loop
// running. An empty responder lets a person answer again.
using MessageBoxResponder = std::function<std::optional<int>(const MessageBoxRecord&)>;
void setMessageBoxResponderForTesting(MessageBoxResponder responder);

} // namespace platform
