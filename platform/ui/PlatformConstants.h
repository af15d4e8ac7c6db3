/*
 * Declares, as constexpr values with the platform's numbers, the messages, notification codes,
 * styles and flags that a received value is compared, masked or range-checked against. Several
 * groups are laid out so that ranges, masks and offsets work on them.
 */
#pragma once

#include "platform/ui/WinTypes.h"

// Message, notification, command and style numbers with the platform's values.

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
// The seven WM_CTLCOLOR messages run without a gap from 0x132 to 0x138, which the subtraction
// below relies on: WM_CTLCOLORSTATIC 0x138 - 0x132 = 6 = CTLCOLOR_STATIC.
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;

constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
constexpr UINT WM_UNICHAR = 0x0109;
// WM_KEYFIRST and WM_KEYLAST share the values of WM_KEYDOWN and WM_UNICHAR, so the test 0x100 <=
// message <= 0x109 takes in every key message, including the unnamed 0x108.
constexpr UINT WM_KEYLAST = 0x0109;

constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Likewise 0x200 to 0x209 covers every mouse message; the left, right and middle buttons each take
// three consecutive values: down, up and double click.
constexpr UINT WM_MOUSELAST = 0x0209;

// The control-colour kinds that OnCtlColor receives (message - WM_CTLCOLORMSGBOX).
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

// Virtual-key codes carried by key messages (letters and digits are their upper-case ASCII).
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F1 = 0x70;

// Command ids and message-box results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_HELP = 0xE146; // 57670

// Control notifications (HIWORD of WM_COMMAND's wParam, or NMHDR::code).
constexpr UINT BN_CLICKED = 0;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_EDITCHANGE = 5;
// The negative codes are kept as their unsigned wrap, so -12 becomes 0xFFFFFFF4 for a 32-bit UINT
// and matches a code held in an unsigned type of that width.
constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);
constexpr UINT TTN_NEEDTEXTW = static_cast<UINT>(-530);
constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

// Button states.
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

// Combo-box results.
constexpr int CB_ERR = -1;

// WM_SIZE types.
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;

// System commands (WM_SYSCOMMAND's wParam; the low four bits are the platform's own).
constexpr UINT SC_SIZE = 0xF000;
// Because the low four bits belong to the platform, a wParam is masked with 0xFFF0 before
// comparing: 0xF012 & 0xFFF0 = 0xF010, SC_MOVE.
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// Aliases share values, SW_NORMAL with SW_SHOWNORMAL and SW_MAXIMIZE with SW_SHOWMAXIMIZED, so a
// switch over these commands cannot list both names of a pair.
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Message-box types.
constexpr UINT MB_OK = 0x00;
// The button set takes the low four bits and the icon the next four: MB_YESNO | MB_ICONQUESTION =
// 0x24, and the masks below take it apart again as 0x04 and 0x20.
constexpr UINT MB_OKCANCEL = 0x01;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_TYPEMASK = 0x0F;
constexpr UINT MB_ICONMASK = 0xF0;

// System metrics.
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;

// Drawing: background modes and pen styles.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
constexpr DWORD SRCCOPY = 0x00CC0020;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int BLACK_PEN = 7;

// System colours.
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_WINDOWTEXT = 8;

// Control bars: window styles and the framework's bar ids.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD CBRS_ALIGN_TOP = 0x1000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
// CBRS_TOP works out to 0x1400 and CBRS_BOTTOM to 0x8100, each an alignment bit together with one
// unnamed bit.
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | 0x0400; // top, with a border below
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | 0x0100;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0080;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD SBPS_NORMAL = 0x0000;
constexpr DWORD SBPS_NOBORDERS = 0x0100;
constexpr DWORD SBPS_STRETCH = 0x0800;
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
// Both bar ids fall in this range: 0xE800 and 0xE801 pass a FIRST <= id <= LAST test, while an id
// such as 0xE900 does not.
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;    // 59392
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801; // 59393

// Image lists.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR24 = 0x0018;
// The colour flags equal their bit depth, 0x18 = 24 and 0x20 = 32, and ILC_MASK can be ORed with
// either: ILC_COLOR32 | ILC_MASK = 0x21.
constexpr UINT ILC_COLOR32 = 0x0020;

// Menus.
constexpr UINT MF_STRING = 0x0000;
// MF_STRING is 0, so a plain text item carries no flag bit; MF_GRAYED | MF_DISABLED = 0x0003.
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT TPM_LEFTALIGN = 0x0000;
// TPM_LEFTALIGN and TPM_LEFTBUTTON are 0, the defaults, so only the right-button and
// return-command flags add bits: together they give 0x0102.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RETURNCMD = 0x0100;

// Tooltip record flags.
constexpr UINT TTF_IDISHWND = 0x0001;

// Redrawing.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;

// Menu item addressing.
constexpr UINT MF_BYCOMMAND = 0x0000;
// MF_BYCOMMAND is 0 like MF_STRING, so a flags value without MF_BYPOSITION addresses items by
// command id.
constexpr UINT MF_BYPOSITION = 0x0400;
