/*
 * Copies a registered dialog template and edits its control list in place. Controls are found by
 * id, or by text for controls whose id is -1, and are then moved, removed, or used as an anchor
 * for inserting a new control before or after them. Every lookup goes through findControl. When
 * nothing matches, it throws std::logic_error naming the template id and the wanted control, so
 * registration stops instead of skipping the edit. Edits act on the vector's order, which is also
 * the tab order.
 */
#include "res/TemplateEdit.h"

#include "platform/system/CString.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vantrel_res
{

namespace
{

using Controls = std::vector<platform::ControlTemplate>;

auto withId(int id)
{
    // Only the first control with the id matches, so a later duplicate id is never reached.
    return [id](const platform::ControlTemplate& control) { return control.id == id; };
}

auto withText(std::wstring_view text)
{
    // Only controls with id -1 match, so a control that has an id is skipped even when its text is
    // equal.
    return [text](const platform::ControlTemplate& control)
    { return control.id == -1 && control.text == text; };
}

template <typename Match>
Controls::iterator findControl(platform::DialogTemplate& dialog, Match match,
                               const std::string& what)
{
    const auto found = std::find_if(dialog.controls.begin(), dialog.controls.end(), match);
    if (found == dialog.controls.end())
        throw std::logic_error("template " + std::to_string(dialog.id) + " has no control " + what);
    return found;
}

std::string named(std::wstring_view text)
{
    // Wraps the converted text in double quotes for the exception message.
    return "\"" + toUtf8(std::wstring(text)) + "\"";
}

} // namespace

platform::DialogTemplate registeredTemplate(unsigned int id)
{
    const platform::DialogTemplate* dialog = platform::findDialogTemplate(id);
    if (dialog == nullptr)
        throw std::logic_error("no template " + std::to_string(id) + " to derive from");
    // Returned by value, so later edits change the copy and never the registered template.
    return *dialog;
}

platform::ControlTemplate& controlWithId(platform::DialogTemplate& dialog, int id)
{
    // The reference points into dialog.controls, and any later insert or erase on the same dialog
    // can invalidate it.
    return *findControl(dialog, withId(id), std::to_string(id));
}

platform::ControlTemplate& controlWithText(platform::DialogTemplate& dialog, std::wstring_view text)
{
    return *findControl(dialog, withText(text), named(text));
}

void place(platform::ControlTemplate& control, int x, int y, int cx, int cy)
{
    control.x = x;
    control.y = y;
    control.cx = cx;
    control.cy = cy;
}

void removeControlWithId(platform::DialogTemplate& dialog, int id)
{
    // Erases only the first match.
    dialog.controls.erase(findControl(dialog, withId(id), std::to_string(id)));
}

void removeControlWithText(platform::DialogTemplate& dialog, std::wstring_view text)
{
    dialog.controls.erase(findControl(dialog, withText(text), named(text)));
}

void insertBefore(platform::DialogTemplate& dialog, int id, platform::ControlTemplate control)
{
    // The new control takes the anchor's position, and the anchor shifts one place later.
    dialog.controls.insert(findControl(dialog, withId(id), std::to_string(id)), std::move(control));
}

void insertAfter(platform::DialogTemplate& dialog, int id, platform::ControlTemplate control)
{
    // The +1 is valid even when the anchor is last, because end() is a valid insert position.
    dialog.controls.insert(findControl(dialog, withId(id), std::to_string(id)) + 1,
                           std::move(control));
}

} // namespace vantrel_res
