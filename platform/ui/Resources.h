#pragma once

#include "platform/ui/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The program's resources: dialog templates, bitmaps, icons and menus, registered by id from
// C++ data (res/ registers them before the first window is made). Registering an id again
// replaces the resource.
namespace platform
{

enum class ControlKind
{
    Text,          // static text
    Picture,       // static picture showing a bitmap (bitmapId)
    Icon,          // static picture showing an icon (bitmapId is the icon's id)
    GroupBox,      // a frame with a title; controls inside it are its siblings
    PushButton,    // BN_CLICKED on click
    DefPushButton, // the push button that Enter presses when no push button has the focus
    Edit,          // single line, scrolls horizontally
    AutoRadio,     // checks itself and clears its group on click
    Radio,         // does not change itself on click
    AutoCheckBox,  // toggles itself on click
    CheckBox,      // does not change itself on click
    DropDownList,  // combo box without an edit field
    DropDownCombo, // combo box with an edit field
    TabControl,
    ProgressBar,
};

// Control styles, combined with |.
namespace style
{
constexpr std::uint32_t Hidden = 0x0001;     // not visible at creation
constexpr std::uint32_t Disabled = 0x0002;   // disabled at creation
constexpr std::uint32_t Group = 0x0004;      // starts a group (radios: the next group)
constexpr std::uint32_t TabStop = 0x0008;    // Tab stops here
constexpr std::uint32_t Sorted = 0x0010;     // combo box keeps its items sorted
constexpr std::uint32_t ReadOnly = 0x0020;   // edit
constexpr std::uint32_t DigitsOnly = 0x0040; // edit accepts only typed digits
constexpr std::uint32_t Vertical = 0x0080;   // progress bar grows upwards
constexpr std::uint32_t Smooth = 0x0100;     // progress bar without segments
constexpr std::uint32_t Border = 0x0200;     // a thin frame
constexpr std::uint32_t Center = 0x0400;     // static text centred
constexpr std::uint32_t Right = 0x0800;      // static text right-aligned
} // namespace style

struct ControlTemplate
{
    ControlKind kind = ControlKind::Text;
    int id = -1; // -1 for controls nothing addresses
    std::wstring text;
    int x = 0; // place and size in dialog units
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t styles = 0;
    UINT imageId = 0; // Picture: bitmap id; Icon: icon id
};

// Window styles of a dialog, combined with |.
namespace dialogStyle
{
constexpr std::uint32_t Popup = 0x0001;       // a top-level window
constexpr std::uint32_t Child = 0x0002;       // a child window (a page), no caption or border
constexpr std::uint32_t Visible = 0x0004;     // shown when created modeless
constexpr std::uint32_t Caption = 0x0008;     // title bar
constexpr std::uint32_t SysMenu = 0x0010;     // system menu with the close box
constexpr std::uint32_t ThickFrame = 0x0020;  // sizing border
constexpr std::uint32_t MinimizeBox = 0x0040; // minimise box
constexpr std::uint32_t MaximizeBox = 0x0080; // maximise box
constexpr std::uint32_t ModalFrame = 0x0100;  // dialog frame, no sizing
constexpr std::uint32_t AppWindow = 0x0200;   // shown in the task bar
} // namespace dialogStyle

struct DialogTemplate
{
    UINT id = 0;
    std::wstring caption;
    int cx = 0; // client size in dialog units
    int cy = 0;
    std::wstring fontName = L"MS Shell Dlg";
    int fontSize = 8; // points
    std::uint32_t styles = dialogStyle::Popup;
    std::vector<ControlTemplate> controls; // in template order: creation, tab and z order
};

void registerDialogTemplate(DialogTemplate dialog);
// Null when no template has the id.
const DialogTemplate* findDialogTemplate(UINT id);

// Dialog units to pixels for a template font: "MS Shell Dlg" 8 (and any 8-point font) gives
// exactly 1.5 px across and 1.625 px down per unit, at 96 dpi; another size scales it. Each
// coordinate is rounded to the nearest pixel.
int dialogUnitsToPixelsX(int units, int fontSize = 8);
int dialogUnitsToPixelsY(int units, int fontSize = 8);

// One pixel of an image as 0xAARRGGBB (alpha 0xFF: opaque).
using PixelPainter = std::function<std::uint32_t(int x, int y)>;

// Bitmaps and icons from a painter over their size, or from XPM text lines (the XPM format's
// values line, colour lines and pixel rows).
void registerBitmap(UINT id, int width, int height, const PixelPainter& painter);
void registerBitmapXpm(UINT id, const char* const* xpm);
void registerIcon(UINT id, int width, int height, const PixelPainter& painter);
void registerIconXpm(UINT id, const char* const* xpm);

struct MenuItemTemplate
{
    UINT flags = 0; // MF_STRING, MF_SEPARATOR, MF_POPUP, MF_GRAYED
    UINT id = 0;    // the WM_COMMAND id of a string item
    std::wstring text;
    std::vector<MenuItemTemplate> popup; // the items of an MF_POPUP item
};

struct MenuTemplate
{
    UINT id = 0;
    std::vector<MenuItemTemplate> items; // a menu bar's pop-ups
};

void registerMenu(MenuTemplate menu);
const MenuTemplate* findMenu(UINT id);

} // namespace platform

// A new handle of the bitmap or icon with the id, or null when none is registered. The
// caller releases a bitmap with DeleteObject and an icon with DestroyIcon.
HBITMAP LoadBitmap(UINT nIDResource);
HICON LoadIcon(UINT nIDResource);
BOOL DeleteObject(HGDIOBJ hObject);
BOOL DestroyIcon(HICON hIcon);

namespace platform
{
// Size of a bitmap or an icon in pixels (0 x 0 for null).
SIZE bitmapSize(HBITMAP hBitmap);
SIZE iconSize(HICON hIcon);
// One pixel of a bitmap as 0x00BBGGRR (0 outside it).
COLORREF bitmapPixel(HBITMAP hBitmap, int x, int y);
} // namespace platform
