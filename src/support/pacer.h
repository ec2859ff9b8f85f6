#pragma once

namespace tavistra {

// Pauses that let the person follow a long operation. The logic itself never sleeps; windows pause
// through this so that tests and the command line run at full speed.
class Pacer {
public:
    virtual ~Pacer() = default;
    virtual void pause(int milliseconds) = 0;
    virtual void processEvents() = 0;
};

// Waits while the event loop keeps running, so windows stay responsive and Cancel can be clicked.
class EventLoopPacer : public Pacer {
public:
    void pause(int milliseconds) override;
    void processEvents() override;
};

} // namespace tavistra
