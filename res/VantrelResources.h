#pragma once

// Registration of the program's resources with the ui layer. A program calls its edition's
// registration once, before its first window is made; the images are shared by both editions.

// The lamp bitmaps IDB_LAMP_YELLOW, IDB_LAMP_GREEN and IDB_LAMP_RED.
void registerLampBitmaps();
// The program's icon IDR_MAINFRAME and the toolbar's icons IDI_SYS_PARAM and IDI_WAVE_PARAM.
void registerProgramIcons();
// The main window's template IDD_VANTREL_DIALOG.
void registerMainDialogTemplate();
// The about box's template IDD_ABOUTBOX.
void registerAboutBoxTemplate();

// The system-parameter dialog's template IDD_SYS_PARAM_DIALOG.
void registerSysParamTemplate();
// The laser-status dialog's template IDD_LASER_STATUS_DIALOG.
void registerLaserStatusTemplate();

// The waveform-settings dialog's template IDD_WAVE_SETTINGS_DIALOG, the waveform page's
// IDD_WAVE_PAGE with the label of its first point row, and the ramp page's IDD_RAMP_PAGE.
void registerWaveformDialogTemplate();
void registerWaveformPageTemplate(const wchar_t* firstRowLabel);
void registerRampPageTemplate();
// The start-up window's template IDD_DLG_ZT, which only VantrelClassic shows.
void registerStartupTemplate();

// Everything Vantrel shows.
void registerVantrelResources();
