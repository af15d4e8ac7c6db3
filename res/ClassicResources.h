#pragma once

// Registration of VantrelClassic's resources: Vantrel's, with this edition's templates,
// menu and images in place of or beside them.

void registerClassicMainDialogTemplate();
void registerClassicAboutBoxTemplate();
void registerClassicSysParamTemplate();
// The menu bar IDR_MAIN_MENU.
void registerClassicMainMenu();
// The toolbar icon IDI_LASER_STATUS and the logo IDB_LOGO.
void registerClassicImages();

// Everything VantrelClassic shows.
void registerClassicResources();
