/*
 * Copies pictures on a thread of its own, so callers get the target name at once, before the file
 * is there. Copies wait in m_waiting and are taken from the front, with m_underWay naming the
 * current one; one mutex guards these and the two flags. A caller that needs a file uses waitFor,
 * which moves its copy to the front, and finish waits until nothing is left.
 */
#include "output/picturecopier.h"

#include "support/fileops.h"

#include <QFileInfo>
#include <algorithm>

namespace tavistra {

PictureCopier::PictureCopier(const OutputFolder& output)
    : m_output(output), m_thread([this] { copyInTurn(); }) {}

// Emptying the queue first lets the thread leave its loop as soon as m_closing is set; join still
// waits for a copy under way.
PictureCopier::~PictureCopier() {
    stop();
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

QStringList PictureCopier::copyImageSet(const QString& imageSetFolder) {
    QStringList names;
    for (const QString& file : m_output.imageSetFiles(imageSetFolder)) {
        const QString name = QFileInfo(file).fileName();
        queue({file, {}, false, name});
        names << name;
    }
    return names;
}

QString PictureCopier::copyPicture(const QString& storedName, bool replace) {
    const QString name = bareFileName(storedName);
    if (!name.isEmpty())
        queue({{}, storedName, replace, name});
    return name;
}

QString PictureCopier::copyDisplayCopy(const QString& storedName) {
    const QString name = m_output.displayCopyOf(storedName);
    if (!name.isEmpty())
        queue({{}, name, false, name});
    return name;
}

void PictureCopier::stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_waiting.clear();
    }
    // A thread waiting for a copy that will not be made now goes on.
    m_changed.notify_all();
}

void PictureCopier::finish() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting.empty() && !m_underWay; });
}

void PictureCopier::waitFor(const QString& name) {
    std::unique_lock lock(m_mutex);
    const auto queued = std::find_if(m_waiting.begin(), m_waiting.end(),
                                     [&](const Copy& copy) { return copy.target == name; });
    if (queued != m_waiting.end() && queued != m_waiting.begin()) {
        Copy copy = std::move(*queued);
        m_waiting.erase(queued);
        m_waiting.push_front(std::move(copy));
    }
    // Also returns for a name that was not queued or that stop dropped, so returning does not
    // prove that the file exists.
    m_changed.wait(lock, [&] { return !isPending(name); });
}

bool PictureCopier::isPending(const QString& target) const {
    return m_underWay == target || std::any_of(m_waiting.begin(), m_waiting.end(),
                                               [&](const Copy& copy) { return copy.target == target; });
}

// After stop the copy is dropped silently, though the caller still gets its name.
void PictureCopier::queue(Copy copy) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopped)
            return;
        m_waiting.push_back(std::move(copy));
    }
    m_changed.notify_all();
}

void PictureCopier::copyInTurn() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closing; });
        if (m_waiting.empty())
            return;
        const Copy copy = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Set before the lock is released, so a waiting caller cannot find the copy neither queued
        // nor under way.
        m_underWay = copy.target;
        lock.unlock();
        if (copy.source.isEmpty())
            m_output.copyPicture(copy.name, copy.replace);
        else
            m_output.copyImageSetFile(copy.source);
        lock.lock();
        m_underWay.reset();
        m_changed.notify_all();
    }
}

} // namespace tavistra
