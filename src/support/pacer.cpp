/*
 * Pauses by running a local event loop until a single-shot timer quits it, so events are still
 * handled meanwhile.
 */
#include "support/pacer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace tavistra {

void EventLoopPacer::pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void EventLoopPacer::processEvents() {
    QCoreApplication::processEvents();
}

} // namespace tavistra
