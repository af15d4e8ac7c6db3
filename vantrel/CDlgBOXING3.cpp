/*
 * Backs the ramp page: six integer settings plus the enable state live in cfg.ini section UPDOWN.
 * OnInitDialog loads them into the members and the edits. Ticking the box reads the edits, sends
 * them with rampFrame through g_pMainDlg and saves them, while clearing it saves the values
 * already held in the members. RampValues ties each member to its key and edit, so loading and
 * saving walk one list.
 */
#include "vantrel/CDlgBOXING3.h"

#include "controller/CVantrelDlg.h"
#include "protocol/Protocol.h"
#include "waveform/CDlgBoxing.h"

namespace
{

const wchar_t* const Section = L"UPDOWN";

// Shown when saving fails: the first after a send on tick, the second on clear.
const wchar_t* const SentNotSaved = L"渐变参数已下发，但未能保存到cfg.ini";
const wchar_t* const NotSaved = L"渐变参数未能保存到cfg.ini";

// Each value with its key and edit, in the order the keys are read and written.
struct RampValue
{
    int CDlgBOXING3::*member;
    const wchar_t* key;
    int edit;
};

// The order here sets the order of reads and writes; CHECK is handled outside the table.
constexpr RampValue RampValues[] = {
    {&CDlgBOXING3::m_nStart, L"START", IDC_EDIT_RAMP_START},
    {&CDlgBOXING3::m_nEnd, L"END", IDC_EDIT_RAMP_END},
    {&CDlgBOXING3::m_nUp, L"UP", IDC_EDIT_RAMP_UP},
    {&CDlgBOXING3::m_nDown, L"DOWN", IDC_EDIT_RAMP_DOWN},
    {&CDlgBOXING3::m_nHold, L"NUM", IDC_EDIT_RAMP_HOLD},
    {&CDlgBOXING3::m_nWave, L"NO", IDC_EDIT_RAMP_WAVE},
};

} // namespace

DEFINE_RAMP_PAGE()

BEGIN_MESSAGE_MAP(CDlgBOXING3, CDialog)
ON_BN_CLICKED(IDC_CHECK_RAMP_ENABLE, &CDlgBOXING3::OnBnClickedEnable)
END_MESSAGE_MAP()

CDlgBOXING3::CDlgBOXING3()
    : CDialog(IDD), m_nStart(10), m_nEnd(10), m_nUp(10), m_nDown(10), m_nHold(10), m_nWave(2),
      m_nCheck(0)
{
}

CDlgBOXING3::~CDlgBOXING3() = default;

void CDlgBOXING3::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_RAMP_START, m_editStart);
    DDX_Control(pDX, IDC_EDIT_RAMP_UP, m_editUp);
    DDX_Control(pDX, IDC_EDIT_RAMP_HOLD, m_editHold);
    DDX_Control(pDX, IDC_EDIT_RAMP_END, m_editEnd);
    DDX_Control(pDX, IDC_EDIT_RAMP_DOWN, m_editDown);
    DDX_Control(pDX, IDC_EDIT_RAMP_WAVE, m_editWave);
}

// Every opening starts from the file: a missing key reads as 0.
BOOL CDlgBOXING3::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const RampValue& value : RampValues)
        m_cfgFile.ReadInt(Section, value.key, this->*value.member);
    m_cfgFile.ReadInt(Section, L"CHECK", m_nCheck);
    for (const RampValue& value : RampValues)
    {
        CString text;
        text.Format(L"%d", this->*value.member);
        SetDlgItemText(value.edit, text);
    }
    // Any nonzero CHECK counts as ticked.
    CheckDlgButton(IDC_CHECK_RAMP_ENABLE, m_nCheck != 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// The box has toggled before this runs. The send's result changes nothing of what follows;
// a save that cfg.ini did not take is told.
void CDlgBOXING3::OnBnClickedEnable()
{
    if (IsDlgButtonChecked(IDC_CHECK_RAMP_ENABLE) == BST_CHECKED)
    {
        // GetDlgItemInt is called without a success flag, so an edit that holds no number reads as
        // 0 and is sent and stored as 0.
        for (const RampValue& value : RampValues)
            this->*value.member = static_cast<int>(GetDlgItemInt(value.edit, nullptr, TRUE));
        g_pMainDlg->SendFrame(rampFrame({.start = m_nStart,
                                         .end = m_nEnd,
                                         .up = m_nUp,
                                         .down = m_nDown,
                                         .hold = m_nHold,
                                         .wave = m_nWave}));
        m_nCheck = 1;
    }
    else
    {
        m_nCheck = 0;
    }
    const CfgSave saved = StoreValues();
    if (saved.Failed())
        MessageBox(saved.FailureMessage(m_nCheck == 1 ? SentNotSaved : NotSaved));
}

// Every write is attempted and its result passed to Note, even after an earlier one failed, so one
// bad key does not stop the rest.
CfgSave CDlgBOXING3::StoreValues()
{
    CfgSave saved;
    for (const RampValue& value : RampValues)
        saved.Note(m_cfgFile.WriteInt(Section, value.key, this->*value.member));
    saved.Note(m_cfgFile.WriteInt(Section, L"CHECK", m_nCheck));
    return saved;
}
