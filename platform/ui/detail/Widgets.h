#pragma once

// Private to the ui layer: the Qt widgets behind its windows. Each knows the handle of its
// window and turns what Qt tells it into the platform's messages.

#include "platform/system/CString.h"
#include "platform/ui/WinTypes.h"
#include "platform/ui/detail/Repaint.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

class QMenuBar;

namespace platform::ui
{

struct WindowState;

// The client area of a dialog: shows the retained surface.
class SurfaceWidget : public QWidget
{
public:
    SurfaceWidget(QWidget* parent, HWND hwnd);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    HWND m_hwnd;
};

// A top-level window: caption, frame and menu bar around its client area.
class FrameWidget : public QWidget
{
public:
    FrameWidget(QWidget* owner, Qt::WindowFlags flags, HWND hwnd);

    void setClient(QWidget* client);
    void setMenuBar(QMenuBar* menuBar);
    QMenuBar* menuBar() const { return m_menuBar; }
    // Sizes the frame so that the client area gets the size.
    void setClientSize(QSize size);
    int menuBarHeight() const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeChildren();
    HWND m_hwnd;
    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
};

// A static text or picture. Its text takes the signs that the font's first family draws as
// nothing from the next stand-in family.
class StaticLabel : public QLabel
{
public:
    explicit StaticLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BlankGlyphRuns m_blankRuns;
};

class PushButton : public QPushButton
{
public:
    PushButton(QWidget* parent, HWND hwnd);
};

// A radio button or check box that changes itself on click only when it is automatic; an
// automatic radio clears the other radios of its group.
class RadioButton : public QRadioButton
{
public:
    RadioButton(QWidget* parent, HWND hwnd, bool automatic);

protected:
    void nextCheckState() override;

private:
    HWND m_hwnd;
    bool m_automatic;
};

class CheckBox : public QCheckBox
{
public:
    CheckBox(QWidget* parent, HWND hwnd, bool automatic);

protected:
    void nextCheckState() override;

private:
    bool m_automatic;
};

// A single-line edit. Every change of its text sends EN_CHANGE to the parent inside the call
// that made it, except a change made while the parent handles this edit's own EN_CHANGE: that
// one is sent right after the handler returns, so a handler that corrects the text pass after
// pass runs in a loop with a flat stack instead of nesting once per pass. The user types and
// pastes at most the platform's default limit, and a paste stops at its first line break.
class LineEdit : public QLineEdit
{
public:
    // The most that the user may type or paste into an edit; the program may set more.
    static constexpr int UserTextLimit = 32767;

    LineEdit(QWidget* parent, HWND hwnd);
    // Sets the text as the program does: EN_CHANGE always, the caret at the start.
    void setTextFromProgram(const QString& text);
    // True while the parent handles this edit's own EN_CHANGE.
    bool isNotifying() const { return m_notifying; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void notifyChange();
    void pasteFirstLine(QClipboard::Mode mode);

    HWND m_hwnd;
    int m_changeNotifications = 0;
    bool m_notifying = false;       // the parent is handling this edit's EN_CHANGE
    int m_pendingNotifications = 0; // changes made meanwhile, each still to be sent
};

class ComboBox : public QComboBox
{
public:
    ComboBox(QWidget* parent, HWND hwnd, bool editable);
};

// A tab bar that tells the user's changes of the current tab from the program's.
class UserTabBar : public QTabBar
{
public:
    UserTabBar(QWidget* parent, HWND hwnd);
    // Selects a tab as the program does: no notification.
    void setCurrentFromProgram(int index);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    HWND m_hwnd;
    bool m_userAction = false;
};

class TabControl : public QWidget
{
public:
    TabControl(QWidget* parent, HWND hwnd);
    UserTabBar* tabBar() const { return m_tabBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    UserTabBar* m_tabBar;
};

// Shows its own surface instead of Qt's bar when its object paints it.
class ProgressBar : public QProgressBar
{
public:
    ProgressBar(QWidget* parent, HWND hwnd);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    HWND m_hwnd;
};

// A frame with its title on the frame's top line, as the platform draws it: an etched line
// and the title text, nothing filled, so the parent's background shows inside and behind.
class GroupBox : public QGroupBox
{
public:
    explicit GroupBox(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A toolbar button that asks the bar's owner for its tooltip.
class ToolBarButton : public QToolButton
{
public:
    ToolBarButton(QWidget* parent, HWND bar, UINT id);
    UINT commandId() const { return m_id; }

protected:
    bool event(QEvent* event) override;

private:
    HWND m_bar;
    UINT m_id;
};

// The text of the tooltip shown last (empty when the last request showed none).
QString& lastShownToolTip();

// The tooltip of a toolbar's button, asked of the bar's owner as hovering asks for it; empty
// when the bar shows no tooltips or its owner gives none. The toolbar's unit answers it.
CString toolBarToolTip(HWND bar, UINT id);

} // namespace platform::ui
