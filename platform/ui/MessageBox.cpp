/*
 * Shows modal boxes with QMessageBox, maps MB_OK and MB_OKCANCEL to Qt buttons, and maps the
 * pressed button back to IDOK or IDCANCEL. While a box runs its exec loop, the owner's top-level
 * window has its modal-disable count raised and sits on the modal stack, and both are undone
 * afterwards. When a responder is installed, a timer owned by the box asks it from inside that
 * loop. The title falls back from the application's name to the executable's name.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/detail/WindowState.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <filesystem>

namespace platform
{

namespace
{

MessageBoxResponder& responder()
{
    static MessageBoxResponder instance;
    return instance;
}

// How often an open box asks its responder again.
constexpr int ResponderPollMs = 5;

// A box as the platform shows it: centred on the work area of its owner's screen, whoever
// the owner is, and with buttons that carry their text alone.
class PlatformMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    void setButtons(QMessageBox::StandardButtons standardButtons)
    {
        // Buttons keep their text alone, without the style's standard icons.
        setStandardButtons(standardButtons);
        for (QAbstractButton* button : buttons())
            button->setIcon(QIcon());
    }

protected:
    // The box takes its final size as it is shown, so it is placed then, before it is mapped.
    void showEvent(QShowEvent* event) override
    {
        // The base runs first so that the frame geometry is final before the box is moved. The
        // frame includes the window decorations, and with no screen at all Qt's own placement
        // stands.
        QMessageBox::showEvent(event);
        QScreen* screen =
            parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return;
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
};

QMessageBox::StandardButton buttonOf(int result, bool withCancel)
{
    // For example, an IDCANCEL answer to an MB_OK box becomes Ok, and resultOf then turns it into
    // IDOK.
    return result == IDCANCEL && withCancel ? QMessageBox::Cancel : QMessageBox::Ok;
}

int resultOf(int button)
{
    // Any button other than Cancel counts as IDOK, including Escape on an OK-only box, whose
    // escape button is Ok.
    return button == QMessageBox::Cancel ? IDCANCEL : IDOK;
}

// Asks the responder inside the box's loop until it answers.
void answerFromResponder(QMessageBox& box, const MessageBoxRecord& record, bool withCancel)
{
    // The timer is a child of the box, so it dies with the box, and start(0) fires only once
    // exec's loop is running.
    auto* poll = new QTimer(&box);
    poll->setTimerType(Qt::PreciseTimer);
    QPointer<QMessageBox> open(&box);
    QObject::connect(poll, &QTimer::timeout, &box,
                     [poll, open, record, withCancel]
                     {
                         // The timer is stopped before the responder is asked, so a responder that
                         // runs a loop of its own is not asked again meanwhile. The responder is
                         // copied so that replacing it during the call leaves the running function
                         // intact.
                         poll->stop();
                         const MessageBoxResponder current = responder();
                         const std::optional<int> answer =
                             current ? current(record) : std::optional<int>(IDOK);
                         // The box may have been destroyed while the responder ran.
                         if (!open)
                             return;
                         if (answer)
                             open->done(buttonOf(*answer, withCancel));
                         else
                             poll->start(ResponderPollMs);
                     });
    poll->start(0);
}

} // namespace

CString applicationTitle()
{
    if (const CWinApp* app = AfxGetApp(); app != nullptr && !app->m_strAppName.empty())
        return app->m_strAppName;
    std::error_code error;
    // If the link cannot be read, the path is empty and so is the returned title.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return fromUtf8(program.stem().string());
}

int showMessageBox(HWND owner, const CString& text, const CString& caption, UINT nType)
{
    // With no Qt application, no box is shown and the call returns IDCANCEL.
    if (QCoreApplication::instance() == nullptr)
        return IDCANCEL;
    ui::ensureUiLayer();
    // Only MB_OKCANCEL gets a Cancel button, and every other type shows OK alone.
    const bool withCancel = (nType & MB_TYPEMASK) == MB_OKCANCEL;
    ui::WindowState* ownerState = ui::topLevelOf(ui::stateOf(owner));
    const HWND ownerHandle = ownerState != nullptr ? ownerState->hwnd : 0;

    PlatformMessageBox box(ownerState != nullptr ? ownerState->frame.data() : nullptr);
    box.setWindowTitle(QString::fromStdWString(caption));
    box.setText(QString::fromStdWString(text));
    // Plain text keeps markup-like characters in the message from being rendered.
    box.setTextFormat(Qt::PlainText);
    box.setButtons(withCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    if (ownerState != nullptr)
        box.setWindowModality(Qt::WindowModal);

    MessageBoxRecord record{ownerHandle, text, caption, nType};
    if (responder())
        answerFromResponder(box, record, withCancel);
    if (ownerState != nullptr)
    {
        ++ownerState->modalDisableCount;
        ui::pushModal(ownerHandle);
    }
    const int button = box.exec();
    // The owner is looked up again by handle, because it may have been destroyed while the box's
    // loop ran, and its count and modal entry are undone only if it still exists.
    if (ui::WindowState* after = ui::stateOf(ownerHandle))
    {
        --after->modalDisableCount;
        ui::popModal(ownerHandle);
        // As when a dialog ends: the owner is the active window again.
        if (after->frame)
            after->frame->activateWindow();
    }
    return resultOf(button);
}

void setMessageBoxResponderForTesting(MessageBoxResponder newResponder)
{
    // Boxes that are already polling use the new responder on their next tick.
    responder() = std::move(newResponder);
}

} // namespace platform

int AfxMessageBox(const CString& text, UINT nType, UINT)
{
    // The help id is ignored.
    return platform::showMessageBox(platform::ui::defaultOwner(), text,
                                    platform::applicationTitle(), nType);
}
