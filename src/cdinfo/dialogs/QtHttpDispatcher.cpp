/*
 * Runs posted work through Qt's event queue, and waits by processing events until the given
 * condition holds.
 */
#include "cdinfo/dialogs/QtHttpDispatcher.h"

#include <QEventLoop>

void TQtHttpDispatcher::Post(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void TQtHttpDispatcher::RunUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    while (!done())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}
