#pragma once

// The update log ("vr.log"): one line per step of a check, a download or an installation.

#include <QString>
#include <QStringList>

namespace tavistra {

class UpdateLog {
public:
    // A log that writes nothing.
    UpdateLog() = default;
    UpdateLog(const QString& path, bool enabled) : m_path(path), m_enabled(enabled) {}

    // A text that never reaches the log (a password): every occurrence is written as "********".
    void addSecret(const QString& secret);
    // Appends one line when logging is on. The file is opened and closed for every line, so a crash
    // keeps what was written; a log that cannot be written is no reason to stop an update.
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
