#pragma once

// Copies pictures into a report's output folder on a thread of its own while the pages that show them
// are built and written. One thread copies them all, in the order they were asked for (a copy someone
// waits for goes first; copies under one name keep their order): two threads creating files in one folder
// wait on each other, and a picture asked for with `replace` (the cover's) must land after the copies of
// the image set that it replaces.

#include "output/reportfiles.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace tavistra {

class PictureCopier {
public:
    explicit PictureCopier(const OutputFolder& output);
    // Drops the copies not yet made and waits for the one under way.
    ~PictureCopier();
    PictureCopier(const PictureCopier&) = delete;
    PictureCopier& operator=(const PictureCopier&) = delete;

    // Creates images/ and queues a copy of every file of the image set that is not there yet. Throws
    // Error as OutputFolder::imageSetFiles does. Returns the names of the image set's files.
    QStringList copyImageSet(const QString& imageSetFolder);
    // Queues a copy of a picture of the report folder's Images/, as OutputFolder::copyPicture makes it.
    // Safe from any thread. Returns the bare name that the pages refer to.
    QString copyPicture(const QString& storedName, bool replace);
    // Queues a copy of the display copy of a stored photo's bitmap, when the report folder has one, as
    // copyPicture does. Returns its bare name, or empty without one.
    QString copyDisplayCopy(const QString& storedName);
    // Drops the copies not yet made and any asked for later: the run was cancelled.
    void stop();
    // Returns once every queued copy is made.
    void finish();
    // Returns once no copy into images/ under `name` is queued or under way; a queued one is made next.
    void waitFor(const QString& name);

private:
    struct Copy {
        QString source; // an image set's file, or empty for a picture of the report folder
        QString name;
        bool replace;
        QString target; // the copy's name in images/
    };

    void queue(Copy copy);
    void copyInTurn();
    bool isPending(const QString& target) const;

    const OutputFolder& m_output;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Copy> m_waiting;
    // The name in images/ of the copy under way, if one is.
    std::optional<QString> m_underWay;
    bool m_stopped = false;
    bool m_closing = false;
    std::thread m_thread;
};

} // namespace tavistra
