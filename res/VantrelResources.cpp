/*
 * Registers each resource of this edition in one pass. The waveform page's first-row label is
 * passed here as this edition's own.
 */
#include "res/VantrelResources.h"

void registerVantrelResources()
{
    registerLampBitmaps();
    registerProgramIcons();
    registerMainDialogTemplate();
    registerAboutBoxTemplate();
    registerSysParamTemplate();
    registerLaserStatusTemplate();
    registerWaveformDialogTemplate();
    registerWaveformPageTemplate(L"第一号拐点");
    registerRampPageTemplate();
    registerStartupTemplate();
}
