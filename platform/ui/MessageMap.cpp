/*
 * Dispatches messages through the chain of static tables that the message-map macros build.
 * lookupOf reduces a message to the key its entries carry, and matches compares one entry with
 * that key. DispatchToMessageMap walks from the most derived table to the base tables and stops at
 * the first handler that accepts. CCmdTarget's table ends the chain, because it has no base and
 * holds only the terminator.
 */
#include "platform/ui/MessageMap.h"

namespace
{

// Which entries a message looks for: WM_COMMAND by notification code and command or control
// id, WM_NOTIFY by code and the sending control's id, the control-colour messages by the
// legacy WM_CTLCOLOR, everything else by its number.
struct Lookup
{
    UINT message;
    bool byCodeAndId;
    UINT code;
    UINT id;
};

Lookup lookupOf(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        return {WM_COMMAND, true, HIWORD(wParam), LOWORD(wParam)};
    if (message == WM_NOTIFY)
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // A null header gives code 0, and the id is the sender's id in wParam.
        return {WM_NOTIFY, true, header != nullptr ? header->code : 0, static_cast<UINT>(wParam)};
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return {WM_CTLCOLOR, false, 0, 0};
    return {message, false, 0, 0};
}

bool matches(const AFX_MSGMAP_ENTRY& entry, const Lookup& lookup)
{
    if (entry.nMessage != lookup.message)
        return false;
    if (!lookup.byCodeAndId)
        return true;
    // The id range is inclusive, so a range entry 100 to 105 matches both 100 and 105.
    return entry.nCode == lookup.code && lookup.id >= entry.nID && lookup.id <= entry.nLastID;
}

} // namespace

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // This is only the terminator: the root of every chain binds nothing.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

bool CCmdTarget::DispatchToMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const Lookup lookup = lookupOf(message, wParam, lParam);
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr)
    {
        // The first matching entry in the most derived table wins. An entry whose handler declines
        // lets later entries and the base tables be tried. When nothing takes the message, *result
        // is left unwritten.
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfnInvoke != nullptr; ++entry)
        {
            if (!matches(*entry, lookup))
                continue;
            if (entry->pfnInvoke(this, lookup.id, message, wParam, lParam, result))
                return true;
        }
    }
    return false;
}

bool CCmdTarget::DispatchesMessage(UINT message) const
{
    // The number is compared as given, without code, id or the control-colour mapping that
    // dispatch applies.
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfnInvoke != nullptr; ++entry)
            if (entry->nMessage == message)
                return true;
    return false;
}
