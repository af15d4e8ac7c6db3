#pragma once

// Derives one template from another: a copy of a registered template whose controls are
// found by id or by text and then moved, changed or removed. A control that is not there
// is a fault of the resources and stops the registration loudly.

#include "platform/ui/Resources.h"

#include <string_view>

namespace vantrel_res
{

// A copy of the registered template with the id.
platform::DialogTemplate registeredTemplate(unsigned int id);

platform::ControlTemplate& controlWithId(platform::DialogTemplate& dialog, int id);
// The control without id whose text this is.
platform::ControlTemplate& controlWithText(platform::DialogTemplate& dialog,
                                           std::wstring_view text);

void place(platform::ControlTemplate& control, int x, int y, int cx, int cy);
void removeControlWithId(platform::DialogTemplate& dialog, int id);
void removeControlWithText(platform::DialogTemplate& dialog, std::wstring_view text);
// Inserts the control just before the one with the id, in template (and tab) order.
void insertBefore(platform::DialogTemplate& dialog, int id, platform::ControlTemplate control);
// Inserts the control just after the one with the id, in template (and tab) order.
void insertAfter(platform::DialogTemplate& dialog, int id, platform::ControlTemplate control);

} // namespace vantrel_res
