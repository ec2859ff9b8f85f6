#pragma once

// Writes a staging folder with xorriso, run as a child process: onto a blank disc in a recorder, or
// into an ISO 9660 image with Joliet and Rock Ridge (which keeps the Linux launcher executable).

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavistra {

inline const QString kDiscVolumeLabel = QStringLiteral("Inspection Report");

// «staging folder's parent»/Inspection Report «report number».iso
QString discImagePath(const QString& stagingFolder, const QString& reportNo);

class DiscWriter : public QObject {
    Q_OBJECT
public:
    explicit DiscWriter(QObject* parent = nullptr);
    ~DiscWriter() override;

    // The first drive xorriso can write to ("/dev/sr0"), empty when there is none.
    static QString findRecorder();
    // The xorriso command line that writes the staging folder to the output device.
    static QStringList arguments(const QString& stagingFolder, const QString& outputDevice, bool disc);
    // The percentage in one of xorriso's progress lines, if it has one.
    static std::optional<int> percentOf(const QString& line);

    // Starts writing; finished() follows. The image is written beside its final name and renamed at
    // the end, so that a failed or cancelled run leaves no partial image behind.
    void writeImage(const QString& stagingFolder, const QString& imagePath);
    void burnDisc(const QString& stagingFolder, const QString& device);
    // Ends the run; it finishes as cancelled.
    void cancel();
    // Runs to the end without an event loop (the command line, tests). True when it succeeded.
    bool waitForFinished();

    bool isRunning() const;
    bool succeeded() const { return m_succeeded; }
    bool wasCancelled() const { return m_cancelled; }
    // xorriso's own message of what went wrong.
    QString errorMessage() const { return m_error; }

signals:
    void progress(int percent);
    void finished(bool succeeded);

private:
    void start(const QStringList& arguments);
    void readOutput();
    void processFinished();
    void failedToStart();
    void conclude(bool succeeded);

    QProcess* m_process;
    QString m_partialImage;
    QString m_image;
    QString m_pending; // an output line not yet complete
    QStringList m_problems;
    QString m_error;
    bool m_cancelled = false;
    bool m_succeeded = false;
    bool m_done = true;
};

} // namespace tavistra
