#pragma once

#include "platform/ui/PlatformConstants.h"
#include "platform/ui/WinTypes.h"

// Message maps: a static table per class binds a message, a command id, or a control id with a
// notification to a member function. Dispatch looks through the class's own table, then the
// base class's table and so on up to CCmdTarget; what no table handles gets the window's
// default processing.
//
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialogEx)
//       ON_WM_TIMER()
//       ON_BN_CLICKED(IDC_BTN_POWER, &CMyDlg::OnPowerButton)
//       ON_MESSAGE(WM_COMPORT_NOTIFY, &CMyDlg::OnSerialData)
//   END_MESSAGE_MAP()
//
// Handler signatures are those of the class library; a mismatch does not compile.

class CCmdTarget;
class CWnd;
class CDC;

// The legacy control-colour message: ON_WM_CTLCOLOR binds it, and every WM_CTLCOLORxxx
// message (0x132 to 0x138) looks for it with nCtlColor = message - WM_CTLCOLORMSGBOX.
constexpr UINT WM_CTLCOLOR = 0x0019;

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // window message; WM_COMMAND and WM_NOTIFY entries match code and ids too
    UINT nCode;    // notification code for WM_COMMAND (HIWORD of wParam) and WM_NOTIFY
    UINT nID;      // first command or control id
    UINT nLastID;  // last id, equal to nID unless the entry binds a range
    // Runs the handler with the message. False when the handler declined (an ON_NOTIFY_EX
    // handler returning FALSE): dispatch then goes on looking.
    bool (*pfnInvoke)(CCmdTarget* target, UINT nID, UINT message, WPARAM wParam, LPARAM lParam,
                      LRESULT* result);
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries; // ends with an entry whose pfnInvoke is null
};

// Marks message handlers in class declarations, as the class library does.
#define afx_msg

// The root of everything that has a message map: windows and the application object.
class CCmdTarget
{
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget();
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Looks the message up in this class's table and its bases'; true when a handler took
    // it, with its result in *result.
    bool DispatchToMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // True when this class's message maps (its own or a base's) bind the message.
    bool DispatchesMessage(UINT message) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
                                                                                                   \
public:                                                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;                                              \
                                                                                                   \
protected:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                              \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, 0, nullptr                                                                        \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &entries[0]};          \
    return &messageMap;                                                                            \
    }

// The handler's call, as one captureless function per entry.
#define VANTREL_MSG_HANDLER(body)                                                                  \
    [](CCmdTarget* target, [[maybe_unused]] UINT nID, [[maybe_unused]] UINT message,               \
       [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam, LRESULT* result) -> bool    \
    {                                                                                              \
        [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(target);                        \
        *result = 0;                                                                               \
        body;                                                                                      \
        return true;                                                                               \
    }

// Window messages.
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, VANTREL_MSG_HANDLER(self->OnDestroy())},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, VANTREL_MSG_HANDLER(self->OnClose())},
#define ON_WM_SIZE()                                                                               \
    {WM_SIZE, 0, 0, 0,                                                                             \
     VANTREL_MSG_HANDLER(self->OnSize(static_cast<UINT>(wParam),                                   \
                                      static_cast<short>(LOWORD(static_cast<WPARAM>(lParam))),     \
                                      static_cast<short>(HIWORD(static_cast<WPARAM>(lParam)))))},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, VANTREL_MSG_HANDLER(self->OnPaint())},
#define ON_WM_ERASEBKGND()                                                                         \
    {WM_ERASEBKGND, 0, 0, 0,                                                                       \
     VANTREL_MSG_HANDLER(*result = self->OnEraseBkgnd(reinterpret_cast<CDC*>(wParam)))},
#define ON_WM_TIMER()                                                                              \
    {WM_TIMER, 0, 0, 0, VANTREL_MSG_HANDLER(self->OnTimer(static_cast<UINT_PTR>(wParam)))},
#define ON_WM_SYSCOMMAND()                                                                         \
    {WM_SYSCOMMAND, 0, 0, 0,                                                                       \
     VANTREL_MSG_HANDLER(self->OnSysCommand(static_cast<UINT>(wParam), lParam))},
#define ON_WM_QUERYDRAGICON()                                                                      \
    {WM_QUERYDRAGICON, 0, 0, 0,                                                                    \
     VANTREL_MSG_HANDLER(*result = reinterpret_cast<LRESULT>(self->OnQueryDragIcon()))},
#define ON_WM_CTLCOLOR()                                                                           \
    {WM_CTLCOLOR, 0, 0, 0,                                                                         \
     VANTREL_MSG_HANDLER(*result = reinterpret_cast<LRESULT>(                                      \
                             self->OnCtlColor(reinterpret_cast<CDC*>(wParam),                      \
                                              CWnd::FromHandle(static_cast<HWND>(lParam)),         \
                                              message - WM_CTLCOLORMSGBOX)))},

// Any message, handled as LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(msg, memberFxn)                                                                 \
    {static_cast<UINT>(msg), 0, 0, 0,                                                              \
     VANTREL_MSG_HANDLER(*result = (self->*(memberFxn))(wParam, lParam))},

// Commands (menu items, toolbar buttons, accelerators): void fn().
#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id),                                  \
     VANTREL_MSG_HANDLER((self->*(memberFxn))())},
// A range of commands: void fn(UINT id).
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn)                                               \
    {WM_COMMAND, 0, static_cast<UINT>(idFirst), static_cast<UINT>(idLast),                         \
     VANTREL_MSG_HANDLER((self->*(memberFxn))(nID))},

// Control notifications through WM_COMMAND: void fn().
#define ON_CONTROL(code, id, memberFxn)                                                            \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),            \
     VANTREL_MSG_HANDLER((self->*(memberFxn))())},
// A range of controls with one notification: void fn(UINT id).
#define ON_CONTROL_RANGE(code, idFirst, idLast, memberFxn)                                         \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(idFirst), static_cast<UINT>(idLast),   \
     VANTREL_MSG_HANDLER((self->*(memberFxn))(nID))},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)

// Notifications through WM_NOTIFY, matched by code and the sending control's id (wParam):
// void fn(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                                             \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),             \
     VANTREL_MSG_HANDLER((self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), result))},
// BOOL fn(UINT id, NMHDR*, LRESULT*); FALSE lets dispatch go on looking.
#define ON_NOTIFY_EX(code, id, memberFxn)                                                          \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),             \
     [](CCmdTarget* target, UINT nID, UINT, WPARAM, LPARAM lParam, LRESULT* result) -> bool        \
     {                                                                                             \
         *result = 0;                                                                              \
         return (static_cast<ThisClass*>(target)->*(memberFxn))(                                   \
                    nID, reinterpret_cast<NMHDR*>(lParam), result) != FALSE;                       \
     }},
