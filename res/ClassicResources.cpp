#include "res/ClassicResources.h"

#include "res/VantrelResources.h"

// The derived templates start from Vantrel's, so those are registered first.
void registerClassicResources()
{
    registerVantrelResources();
    registerClassicMainDialogTemplate();
    registerClassicAboutBoxTemplate();
    registerClassicSysParamTemplate();
    registerClassicMainMenu();
    registerClassicImages();
    registerWaveformPageTemplate(L"第零号拐点");
}
