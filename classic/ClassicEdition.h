#pragma once

// What the main window keeps in VantrelClassic alone: its menu bar, the start-up window and
// the temperature gauge.

#include "classic/CColorProgressCtrl.h"
#include "classic/CDlgZT.h"
#include "controller/CVantrelDlg.h"

#include <memory>

class CVantrelDlg::EditionState
{
public:
    // Attached to the window for its whole life.
    CMenu m_menu;
    // Created hidden before the port opens, so that every status report finds it; it goes
    // only with the main window, at the end of the process.
    std::unique_ptr<CDlgZT> m_pDlgInit;
    CColorProgressCtrl m_progressTemp;
};
