#pragma once

// The update log ("vr.log"): one line per step of a check, a download or an installation. It is kept in
// the user's data folder, which the user may write, and trimmed to its last lines so that it cannot grow
// without end.

#include <QString>
#include <QStringList>

namespace tavistra {

class UpdateLog {
public:
    // The most a log keeps: past it, the oldest lines go.
    static constexpr qint64 kSizeLimit = 1024 * 1024;

    // A log that writes nothing.
    UpdateLog() = default;
    UpdateLog(const QString& path, bool enabled) : m_path(path), m_enabled(enabled) {}

    // A text that never reaches the log (a password): every occurrence is written as "********".
    void addSecret(const QString& secret);
    // Appends one line when logging is on. The file is opened and closed for every line, so a crash
    // keeps what was written; a log that cannot be written is no reason to stop an update. A log grown
    // past the limit keeps its last whole lines within it.
    void line(const QString& text) const;
    // The text as it would be written: secrets and the user part of addresses masked.
    QString masked(const QString& text) const;

    const QString& path() const { return m_path; }
    bool enabled() const { return m_enabled; }

private:
    QString m_path;
    bool m_enabled = false;
    QStringList m_secrets;
};

} // namespace tavistra
