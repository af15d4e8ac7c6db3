#include "res/VantrelResources.h"

void registerVantrelResources()
{
    registerLampBitmaps();
    registerProgramIcons();
    registerMainDialogTemplate();
    registerAboutBoxTemplate();
    registerSysParamTemplate();
    registerLaserStatusTemplate();
}
