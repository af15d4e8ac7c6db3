#pragma once

// Private to the ui layer: windows and controls built from templates.

#include "platform/ui/Resources.h"
#include "platform/ui/detail/WindowState.h"

class CWnd;

namespace platform::ui
{

// The window of a dialog template for the object, with its controls: a child of parent for
// a child template, else a top-level window owned by owner (either may be null). It is not
// shown yet, and no message has been sent.
WindowState* buildDialogWindow(CWnd* object, const DialogTemplate& dialog, WindowState* parent,
                               WindowState* owner);

// The pixel height of a template font's text (its point size at 96 dpi).
int fontPixelSize(int points);

} // namespace platform::ui
