#pragma once

// The ui layer in the class library's manner, for the program's windows. Include this one
// header; it has no Qt in it.
//
//   WinTypes.h          numbers, colours, geometry (CPoint, CSize, CRect), handles, MSG, NMHDR
//   PlatformConstants.h message, notification, command, key, style and result numbers
//   Message.h           the window registry, SendMessage / PostMessage from any thread
//   MessageMap.h        CCmdTarget, BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP and the ON_ macros
//   CWnd.h              CWnd: text, controls by id, state, geometry, painting, timers, boxes
//   CDialog.h           CDialog / CDialogEx from templates: DoModal, Create, EndDialog,
//                       OnInitDialog, OnOK / OnCancel, DoDataExchange with DDX_Control,
//                       the keyboard rules
//   CButton.h CStatic.h CEdit.h CComboBox.h CTabCtrl.h CProgressCtrl.h   typed controls
//   CControlBar.h CStatusBar.h CToolBar.h CImageList.h                   bars and images
//   CMenu.h             menu bars and pop-up menus, TrackPopupMenu, the pop-up responder
//   CDC.h CGdiObject.h  drawing into a window's retained surface or a memory bitmap; pens,
//                       brushes, bitmaps
//   Resources.h         dialog templates, bitmaps, icons and menus by id; LoadBitmap, LoadIcon
//   MessageBox.h        AfxMessageBox, CWnd::MessageBox's box, the test responder
//   NotifyIcon.h        Shell_NotifyIconW and the notification-area test seams
//   MessagePump.h       the one-step pump
//   ProcessExit.h       ExitProcess with its test seam
//   CWinApp.h           CWinApp, AfxWinMain, AfxGetApp / AfxGetMainWnd, start-up stand-ins
//
// What tests alone use is not here but in platform/testing (UiTesting.h: input as a person
// gives it, screen pixels, the cross-thread send's inbox).
//
// Everything runs on the UI thread, the thread of the windowing application; only
// SendMessage and PostMessage may be used from other threads.

#include "platform/system/CString.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CControlBar.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/NotifyIcon.h"
#include "platform/ui/PlatformConstants.h"
#include "platform/ui/ProcessExit.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinTypes.h"
