#pragma once

#include "controller/CVantrelDlg.h"

// The message-map entries that one edition adds to CVantrelDlg, written in its edition unit
// between these two macros with the usual ON_... entries:
//
//   BEGIN_EDITION_MESSAGE_MAP()
//   ON_BN_CLICKED(IDC_BTN_RESET_COUNTER, &CVantrelDlg::OnResetCounter)
//   END_EDITION_MESSAGE_MAP()
//
// Dispatch looks through the shared entries first, then these, then the dialog base's.
#define BEGIN_EDITION_MESSAGE_MAP()                                                                \
    const AFX_MSGMAP* CVantrelDlg::GetEditionMessageMap()                                          \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = CVantrelDlg;                                            \
        using TheBaseClass = CDialogEx;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_EDITION_MESSAGE_MAP() END_MESSAGE_MAP()

// The edition's state is made and deleted where its class is complete: each edition unit
// writes DEFINE_EDITION_STATE() once.
#define DEFINE_EDITION_STATE()                                                                     \
    CVantrelDlg::EditionState* CVantrelDlg::CreateEditionState()                                   \
    {                                                                                              \
        return new EditionState;                                                                   \
    }                                                                                              \
    void CVantrelDlg::EditionStateDeleter::operator()(EditionState* state) const                   \
    {                                                                                              \
        delete state;                                                                              \
    }
