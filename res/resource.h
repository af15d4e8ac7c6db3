#pragma once

// Resource ids of Vantrel: dialog templates, icons, bitmaps, controls and commands.

// Dialog templates.
constexpr unsigned int IDD_ABOUTBOX = 100;
constexpr unsigned int IDD_VANTREL_DIALOG = 102;
constexpr unsigned int IDD_WAVE_SETTINGS_DIALOG = 129;
constexpr unsigned int IDD_WAVE_PAGE = 131;
constexpr unsigned int IDD_RAMP_PAGE = 132;
constexpr unsigned int IDD_LASER_STATUS_DIALOG = 133;
constexpr unsigned int IDD_SYS_PARAM_DIALOG = 135;
// VantrelClassic's start-up window; Vantrel carries the template and never shows it.
constexpr unsigned int IDD_DLG_ZT = 148;

// Icons: the program's (window, minimised drawing, drag image, notification area) and the
// toolbar's.
constexpr unsigned int IDR_MAINFRAME = 5;
constexpr unsigned int IDI_WAVE_PARAM = 142;
constexpr unsigned int IDI_SYS_PARAM = 143;

// Lamp bitmaps, 36 x 31 pixels.
constexpr unsigned int IDB_LAMP_YELLOW = 1100;
constexpr unsigned int IDB_LAMP_GREEN = 1101;
constexpr unsigned int IDB_LAMP_RED = 1102;

// Controls of the main window.
constexpr int IDC_BTN_POWER = 1000;
constexpr int IDC_BTN_CLEAR_ALARM = 1009;
constexpr int IDC_BTN_MAIN_SHUTTER = 1083;
constexpr int IDC_LAMP_ALARM = 1084;
constexpr int IDC_BTN_SHUTTER1 = 1085;
constexpr int IDC_LAMP_INIT = 1086;
constexpr int IDC_LAMP_LASER_STATE = 1087;
constexpr int IDC_LAMP_MAIN_SHUTTER_INHIBIT = 1088;
constexpr int IDC_STATIC_TEMPERATURE = 1089;
constexpr int IDC_LAMP_ENABLE_INHIBIT = 1090;
constexpr int IDC_BTN_SHUTTER2 = 1091;
constexpr int IDC_BTN_SHUTTER3 = 1092;
constexpr int IDC_BTN_RED_LIGHT = 1093;
constexpr int IDC_LAMP_OPERATION_FAULT = 1094;
constexpr int IDC_STATIC_WAVE_NO = 1096;
constexpr int IDC_STATIC_LIGHT_MODE = 1097;
constexpr int IDC_LAMP_LASER_ENABLE = 1098;
constexpr int IDC_LAMP_COMM = 1099;
constexpr int IDC_LAMP_MAIN_SHUTTER = 1100;
constexpr int IDC_LAMP_SHUTTER1 = 1101;
constexpr int IDC_LAMP_SHUTTER2 = 1102;
constexpr int IDC_LAMP_SHUTTER3 = 1103;
constexpr int IDC_LAMP_EMISSION = 1104;
constexpr int IDC_STATIC_WELD_COUNT = 1109;
constexpr int IDC_BTN_RESET_COUNTER = 1110;
constexpr int IDC_STATIC_ALARM_TEXT = 1111;

// Controls of the system-parameter dialog.
constexpr int IDC_RADIO_PULSE = 1082;
constexpr int IDC_RADIO_MAIN_ENABLE = 1083;
constexpr int IDC_RADIO_SHUTTER1_ENABLE = 1084;
constexpr int IDC_RADIO_SHUTTER1_DISABLE = 1085;
constexpr int IDC_RADIO_SHUTTER2_ENABLE = 1086;
constexpr int IDC_RADIO_SHUTTER2_DISABLE = 1087;
constexpr int IDC_RADIO_SHUTTER3_ENABLE = 1088;
constexpr int IDC_RADIO_SHUTTER3_DISABLE = 1089;
constexpr int IDC_RADIO_CONTINUOUS = 1094;
constexpr int IDC_RADIO_MAIN_DISABLE = 1100;
constexpr int IDC_BTN_PARAM_CANCEL = 1101;
constexpr int IDC_BTN_PARAM_SAVE = 1102;
constexpr int IDC_RADIO_SPLIT_ENABLE = 1103;
constexpr int IDC_RADIO_SPLIT_DISABLE = 1104;
constexpr int IDC_RADIO_WAVE_ADJUST_ENABLE = 1105;
constexpr int IDC_RADIO_WAVE_ADJUST_DISABLE = 1106;
constexpr int IDC_EDIT_ENERGY_CORRECTION = 1107;

// Lamps of the laser-status dialog, one per alarm code.
constexpr int IDC_ALARM_CMD_BUFFER_FULL = 1086;
constexpr int IDC_ALARM_POWER_NOT_ON = 1087;
constexpr int IDC_ALARM_INDICATOR_FAULT = 1088;
constexpr int IDC_ALARM_TEMP_LOW = 1092;
constexpr int IDC_ALARM_TEMP_HIGH = 1094;
constexpr int IDC_ALARM_PULSE_TOO_LONG = 1095;
constexpr int IDC_ALARM_PULSE_TOO_SHORT = 1096;
constexpr int IDC_ALARM_FIBER_INTERLOCK = 1099;
constexpr int IDC_ALARM_PULSE_ENERGY_HIGH = 1098;
constexpr int IDC_ALARM_SEVERE_ERROR = 1101;
constexpr int IDC_ALARM_HIGH_REFLECTION = 1102;
constexpr int IDC_ALARM_DUTY_CYCLE_HIGH = 1112;
constexpr int IDC_ALARM_POWER_SUPPLY_FAULT = 1114;
constexpr int IDC_ALARM_AVG_POWER_HIGH = 1117;
constexpr int IDC_ALARM_GROUND_LEAKAGE = 1120;

// The waveform-settings dialog's tab control.
constexpr int IDC_TAB_PAGES = 1007;

// Controls of the waveform page. The radios IDC_RADIO_PULSE and IDC_RADIO_CONTINUOUS have
// the ids of the system-parameter dialog's.
constexpr int IDC_EDIT_TIME1 = 1008;
constexpr int IDC_EDIT_POWER1 = 1009;
constexpr int IDC_EDIT_TIME2 = 1010;
constexpr int IDC_EDIT_POWER2 = 1011;
constexpr int IDC_EDIT_TIME3 = 1012; // time k (k >= 3) is 1009 + k, up to IDC_EDIT_TIME15
constexpr int IDC_EDIT_TIME15 = 1024;
constexpr int IDC_EDIT_POWER3 = 1025; // power k (k >= 3) is 1022 + k, up to IDC_EDIT_POWER15
constexpr int IDC_EDIT_POWER15 = 1037;
constexpr int IDC_BTN_DOWNLOAD = 1038;
constexpr int IDC_COMBO_WAVE_NO = 1039;
constexpr int IDC_COMBO_LIGHT_MODE = 1040;
constexpr int IDC_EDIT_PEAK_POWER = 1042;
constexpr int IDC_EDIT_FREQUENCY = 1043;
constexpr int IDC_EDIT_AVG_POWER = 1044;
constexpr int IDC_EDIT_ENERGY = 1045;
constexpr int IDC_EDIT_ENERGY_MAX = 1046;
constexpr int IDC_EDIT_ENERGY_MIN = 1047;
constexpr int IDC_BTN_SAVE = 1083;
// The time and power edits of inflection point 1 to 15.
constexpr int timeEditId(int point)
{
    return point <= 2 ? IDC_EDIT_TIME1 + 2 * (point - 1) : IDC_EDIT_TIME3 + point - 3;
}
constexpr int powerEditId(int point)
{
    return point <= 2 ? IDC_EDIT_POWER1 + 2 * (point - 1) : IDC_EDIT_POWER3 + point - 3;
}

// Controls of the ramp page.
constexpr int IDC_EDIT_RAMP_END = 1041;
constexpr int IDC_EDIT_RAMP_DOWN = 1042;
constexpr int IDC_EDIT_RAMP_UP = 1043;
constexpr int IDC_EDIT_RAMP_HOLD = 1044;
constexpr int IDC_EDIT_RAMP_WAVE = 1045;
constexpr int IDC_EDIT_RAMP_START = 1049;
constexpr int IDC_CHECK_RAMP_ENABLE = 1077;

// Status-bar panes of the main window.
constexpr unsigned int ID_INDICATOR_MESSAGE = 10010;
constexpr unsigned int ID_INDICATOR_START_TIME = 10011;

// Commands: the system menu's about item, the toolbar and the exit command.
constexpr unsigned int IDM_ABOUTBOX = 0x0010;
constexpr unsigned int ID_SYS_PARAM = 32775;
constexpr unsigned int ID_WAVE_PARAM = 32776;
constexpr unsigned int ID_SYS_EXIT = 32778;
