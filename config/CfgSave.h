#pragma once

#include "platform/system/BasicTypes.h"
#include "platform/system/CString.h"

// The writes of one save that the operator started. Every key is still written whatever an
// earlier write gave; the cause of the first failure is kept, so that the save is told once and
// the operator knows that cfg.ini, and so the next start, holds the old values.
class CfgSave
{
public:
    // Takes the result of one write of CReadWriteOperate (nonzero: written).
    void Note(int written);
    bool Failed() const { return m_failed; }
    // The lead, then a few words on why cfg.ini did not take the save.
    CString FailureMessage(const CString& lead) const;

private:
    bool m_failed = false;
    DWORD m_cause = 0;
};
