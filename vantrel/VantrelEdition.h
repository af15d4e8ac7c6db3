#pragma once

// What the main window keeps in Vantrel alone: its log.

#include "controller/CLog.h"
#include "controller/CVantrelDlg.h"

class CVantrelDlg::EditionState
{
public:
    CLog m_log;
};
