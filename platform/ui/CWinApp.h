#pragma once

#include "platform/system/CString.h"
#include "platform/ui/MessageMap.h"

class CWnd;

// The application object: exactly one, constructed statically before main (no window or
// windowing system exists then). AfxWinMain starts the windowing application, calls
// InitInstance and ends with ExitInstance's code; InitInstance returning FALSE ends at once.
class CWinApp : public CCmdTarget
{
public:
    explicit CWinApp(const wchar_t* lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // The registered icon with the id (see LoadIcon in Resources.h).
    HICON LoadIcon(UINT nIDResource) const;
    // The key under which the platform would keep settings; nothing here uses the registry.
    void SetRegistryKey(const wchar_t* lpszRegistryKey);

    CWnd* m_pMainWnd = nullptr;
    // The application's title: the given name, else the program file's name without
    // extension (set when AfxWinMain starts).
    CString m_strAppName;
    DWORD m_dwRestartManagerSupportFlags = 0;

    // The framework's help command (ID_HELP); this program has no help file.
    afx_msg void OnHelp();

    DECLARE_MESSAGE_MAP()
};

constexpr DWORD AFX_RESTART_MANAGER_SUPPORT_RESTART = 0x0001;

CWinApp* AfxGetApp();
// The application's main window (m_pMainWnd), or null.
CWnd* AfxGetMainWnd();
const wchar_t* AfxGetAppName();

// The program's main: lets writes beyond the file-size limit fail rather than end the process,
// constructs the windowing application (which takes the program's arguments), loads the Chinese
// translations of the standard buttons, runs InitInstance and returns the exit code.
int AfxWinMain(int argc, char** argv);

// The platform's start-up calls that the application makes; none of them has anything to do
// here, and each reports success.
struct INITCOMMONCONTROLSEX
{
    DWORD dwSize = 0;
    DWORD dwICC = 0;
};
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
BOOL AfxOleInit();
void AfxEnableControlContainer();

// The shell manager of the framework's visual features; this program uses none.
class CShellManager
{
};

namespace platform
{
// Loads Qt's Chinese translations (so that standard buttons read "确定" and "取消") once;
// AfxWinMain does it, and a test's main calls it after constructing its UiApplication.
void loadChineseTranslations();
} // namespace platform
