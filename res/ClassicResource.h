#pragma once

// Resource ids that only VantrelClassic uses, beside the shared ones of resource.h.

#include "res/resource.h"

// The main window's menu bar.
constexpr unsigned int IDR_MAIN_MENU = 136;
// The toolbar's icon of the laser-status dialog.
constexpr unsigned int IDI_LASER_STATUS = 144;
// The logo beside the temperature gauge, 57 x 57 pixels.
constexpr unsigned int IDB_LOGO = 149;
// The about box's icon control names an icon that the program does not define.
constexpr unsigned int IDI_ABOUT = 128;

// Controls of the main window.
constexpr int IDC_PROGRESS_TEMP = 1001;
constexpr int IDC_STATIC_LOGO = 1105;
constexpr int IDC_BTN_ADVANCED = 1108;

// A control of the ramp page that this edition's ramp page names beside its check box; the
// ramp page's template has no such control.
constexpr int IDC_RAMP_SPARE = 1078;

// The toolbar's and the menu's laser-status command.
constexpr unsigned int ID_LASER_STATUS = 32782;
