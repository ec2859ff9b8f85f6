#pragma once

#include <QDateTime>

namespace tavistra {

// Pauses that let the person follow a long operation, and the clock. The logic itself never sleeps;
// windows pause through this so that tests and the command line run at full speed, and what depends on
// the time of day asks it here, so that tests can set the time.
class Pacer {
public:
    virtual ~Pacer() = default;
    virtual void pause(int milliseconds) = 0;
    virtual void processEvents() = 0;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

// Waits while the event loop keeps running, so windows stay responsive and Cancel can be clicked.
class EventLoopPacer : public Pacer {
public:
    void pause(int milliseconds) override;
    void processEvents() override;
};

} // namespace tavistra
