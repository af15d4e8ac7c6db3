/*
 * Builds one lamp's template: a picture control of fixed size at the given place, showing the
 * green lamp bitmap.
 */
#include "res/LampControl.h"

#include "res/resource.h"

platform::ControlTemplate lampControl(int id, int x, int y)
{
    constexpr int LampWidth = 24;
    constexpr int LampHeight = 19;
    return {
        platform::ControlKind::Picture, id, L"", x, y, LampWidth, LampHeight, 0, IDB_LAMP_GREEN};
}
