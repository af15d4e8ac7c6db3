/*
 * Keeps one process-wide pointer to the application object, which the CWinApp constructor sets and
 * its destructor clears, and which AfxGetApp, AfxGetMainWnd and AfxGetAppName read with a null
 * fallback. AfxWinMain needs that object to exist before it runs: it creates the windowing
 * application, fills in a missing title, runs InitInstance and the event loop, and returns
 * ExitInstance's code. loadChineseTranslations installs Qt's base translations at most once per
 * process.
 */
#include "platform/ui/CWinApp.h"

#include "platform/system/FileSizeSignal.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/detail/GdiObjects.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace
{

// A function-local static, so the pointer is ready whenever the statically constructed application
// object's constructor runs, whatever the order of static initialisation across files.
CWinApp*& theApplication()
{
    static CWinApp* instance = nullptr;
    return instance;
}

} // namespace

CWinApp::CWinApp(const wchar_t* lpszAppName)
    : m_strAppName(lpszAppName != nullptr ? lpszAppName : L"")
{
    theApplication() = this;
}

CWinApp::~CWinApp()
{
    // Cleared only while it still names this object, so destroying some other CWinApp leaves the
    // registered one in place.
    if (theApplication() == this)
        theApplication() = nullptr;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIcon(nIDResource);
}

void CWinApp::SetRegistryKey(const wchar_t*)
{
}

void CWinApp::OnHelp()
{
}

CWinApp* AfxGetApp()
{
    return theApplication();
}

CWnd* AfxGetMainWnd()
{
    const CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pMainWnd : nullptr;
}

const wchar_t* AfxGetAppName()
{
    const CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_strAppName.c_str() : L"";
}

int AfxWinMain(int argc, char** argv)
{
    static int arguments = 0;
    arguments = argc;
    platform::ignoreFileSizeSignal();
    platform::UiApplication application(arguments, argv);
    platform::loadChineseTranslations();
    CWinApp* app = AfxGetApp();
    // With no application object there is nothing to initialise, so the program ends with code 1.
    if (app == nullptr)
        return 1;
    if (app->m_strAppName.empty())
        app->m_strAppName = platform::applicationTitle();
    // When InitInstance returns FALSE the event loop is skipped, but ExitInstance still runs and
    // its code is returned.
    if (app->InitInstance())
        QCoreApplication::exec();
    return app->ExitInstance();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*)
{
    return TRUE;
}

BOOL AfxOleInit()
{
    return TRUE;
}

void AfxEnableControlContainer()
{
}

namespace platform
{

void loadChineseTranslations()
{
    static bool loaded = false;
    // Returning before setting the flag lets a call made before the application exists be repeated
    // later with effect.
    if (loaded || QCoreApplication::instance() == nullptr)
        return;
    loaded = true;
    // Parented to the application so it lives as long as the application; a translator that fails
    // to load is deleted at once.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace platform
