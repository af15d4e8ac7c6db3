#pragma once

#include "platform/ui/Afx.h"

// The application: runs the main window modally. Closing the window ends the process from
// the window itself, so nothing follows the dialog.
class CVantrelApp : public CWinApp
{
public:
    CVantrelApp();
    ~CVantrelApp() override;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};
