#include "platform/ui/UiApplication.h"

#include "platform/ui/Message.h"
#include "platform/ui/ProcessExit.h"
#include "platform/ui/detail/SendInbox.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <clocale>

namespace platform
{

namespace
{

// The status with which the windowing system ends the process when its display goes away.
constexpr UINT LostDisplayExitCode = 1;

QtMessageHandler previousMessageHandler = nullptr;

// Qt's X11 plugin tells of a lost display connection (the server ended, the session closed)
// with this warning and then calls exit() from inside the event loop. exit() would destroy
// the static objects under the live windows and the port's reader thread, so the process ends
// at once instead, as ExitProcess ends it.
bool tellsOfLostDisplay(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke"));
}

void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousMessageHandler != nullptr)
        previousMessageHandler(type, context, message);
    if (tellsOfLostDisplay(message))
        ExitProcess(LostDisplayExitCode);
}

} // namespace

struct UiApplication::Impl
{
    Impl(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
};

UiApplication::UiApplication(int& argc, char** argv) : m_impl(std::make_unique<Impl>(argc, argv))
{
    std::setlocale(LC_ALL, "");
    previousMessageHandler = qInstallMessageHandler(handleQtMessage);
    detail::startServingSends();
}

UiApplication::~UiApplication()
{
    detail::stopServingSends();
    qInstallMessageHandler(previousMessageHandler);
}

bool UiApplication::pumpOne()
{
    const bool sendsWaited = detail::sendsPending();
    serveSentMessages();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const bool eventsWaited =
        dispatcher != nullptr && dispatcher->processEvents(QEventLoop::AllEvents);
    return sendsWaited || eventsWaited;
}

bool UiApplication::runUntil(const std::function<bool()>& done, unsigned timeoutMs)
{
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    // A short tick makes the loop look at done() often, whatever else arrives.
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &loop,
                     [&]
                     {
                         if (done() || clock.elapsed() >= static_cast<qint64>(timeoutMs))
                             loop.quit();
                     });
    tick.start(1);
    loop.exec();
    return done();
}

void UiApplication::runFor(unsigned ms)
{
    runUntil([] { return false; }, ms);
}

} // namespace platform
