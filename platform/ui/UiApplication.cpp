#include "platform/ui/UiApplication.h"

#include "platform/ui/Message.h"
#include "platform/ui/detail/SendInbox.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <clocale>

namespace platform
{

struct UiApplication::Impl
{
    Impl(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
};

UiApplication::UiApplication(int& argc, char** argv) : m_impl(std::make_unique<Impl>(argc, argv))
{
    std::setlocale(LC_ALL, "");
    detail::startServingSends();
}

UiApplication::~UiApplication()
{
    detail::stopServingSends();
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
