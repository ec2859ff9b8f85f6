/*
 * Runs xorriso as a child process to write a staging folder to a disc or an image file, and turns
 * its text output into progress signals and an error message. Both kinds of run share start(),
 * which resets the state of the previous run, and each ends in conclude(), which settles the image
 * file and emits finished(). The run advances through QProcess signals, delivered by an event loop
 * or by the blocking wait.
 */
#include "output/discwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavistra {

namespace {

const QString kXorriso = QStringLiteral("xorriso");
// In milliseconds, so the caller may be held up for 30 seconds.
constexpr int kDeviceScanTime = 30000;

// The messages by which xorriso says why it failed.
bool isProblem(const QString& line) {
    // A line such as "libburn : SORRY : ..." counts; notes, warnings and progress updates do not.
    static const QRegularExpression problem(
        QStringLiteral("^(xorriso|libburn|libisofs) : (FAILURE|SORRY|FATAL) : "));
    return problem.match(line).hasMatch();
}

} // namespace

QString discImagePath(const QString& stagingFolder, const QString& reportNo) {
    // Cleaning drops a trailing slash, with which dir() would give the staging folder itself. For
    // /a/Disc and report 12 the result is "/a/Inspection Report 12.iso".
    const QDir parent = QFileInfo(QDir::cleanPath(stagingFolder)).dir();
    return parent.filePath(kDiscVolumeLabel + QLatin1Char(' ') + reportNo + QStringLiteral(".iso"));
}

DiscWriter::DiscWriter(QObject* parent) : QObject(parent), m_process(new QProcess(this)) {
    // xorriso writes its messages to standard error; merged, they arrive through the one reader.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_process, &QProcess::readyRead, this, &DiscWriter::readOutput);
    connect(m_process, &QProcess::finished, this, &DiscWriter::processFinished);
    // A program that never started emits no finished signal, so this case needs its own way to
    // conclude(). After a crash finished does come, and processFinished() handles it.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            failedToStart();
    });
}

DiscWriter::~DiscWriter() {
    if (isRunning()) {
        cancel();
        // Waiting lets the finished signal reach conclude() while this object still exists, so
        // that a partial image is removed.
        m_process->waitForFinished();
    }
}

QString DiscWriter::findRecorder() {
    QProcess devices;
    devices.setProcessChannelMode(QProcess::MergedChannels);
    devices.start(kXorriso, {QStringLiteral("-devices")});
    // Also false when xorriso cannot be started, which therefore looks the same as having no
    // recorder.
    if (!devices.waitForFinished(kDeviceScanTime))
        return {};
    // "0  -dev '/dev/sr0' rwrw-- :  'maker' 'model'": the first drive that can be written.
    static const QRegularExpression drive(QStringLiteral("-dev '([^']+)' (\\S+)"));
    const QString output = QString::fromLocal8Bit(devices.readAll());
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = drive.match(line);
        // The second capture is the permission text: "rwrw--" has a w and is taken, "r--r--" is
        // passed over.
        if (match.hasMatch() && match.captured(2).contains(QLatin1Char('w')))
            return match.captured(1);
    }
    return {};
}

QStringList DiscWriter::arguments(const QString& stagingFolder, const QString& outputDevice, bool disc) {
    // xorriso carries out its commands in the order given: the abort rule and the output device
    // come first, -commit writes what was mapped, and ejecting can only follow that.
    QStringList arguments{QStringLiteral("-abort_on"), QStringLiteral("FAILURE"), QStringLiteral("-outdev"),
                          outputDevice};
    if (disc)
        arguments << QStringLiteral("-blank") << QStringLiteral("as_needed");
    arguments << QStringLiteral("-volid") << kDiscVolumeLabel << QStringLiteral("-joliet")
              << QStringLiteral("on") << QStringLiteral("-rockridge") << QStringLiteral("on")
              << QStringLiteral("-map") << QDir::cleanPath(stagingFolder) << QStringLiteral("/")
              << QStringLiteral("-commit");
    if (disc)
        arguments << QStringLiteral("-eject") << QStringLiteral("all");
    return arguments;
}

std::optional<int> DiscWriter::percentOf(const QString& line) {
    // "xorriso : UPDATE : Writing:   1360s    8.8%   fifo   0%  buf  50%": the first figure is the run's.
    static const QRegularExpression written(QStringLiteral(": UPDATE : Writing: .*?(\\d+(?:\\.\\d+)?)%"));
    const QRegularExpressionMatch match = written.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    // For the line above, "1360s" has no percent sign after its digits, so "8.8" is captured and
    // cut to 8.
    return qBound(0, int(match.captured(1).toDouble()), 100);
}

void DiscWriter::writeImage(const QString& stagingFolder, const QString& imagePath) {
    m_image = imagePath;
    m_partialImage = imagePath + QStringLiteral(".part");
    // xorriso would add a session to an image that is already there.
    QFile::remove(m_partialImage);
    start(arguments(stagingFolder, QStringLiteral("stdio:") + m_partialImage, false));
}

void DiscWriter::burnDisc(const QString& stagingFolder, const QString& device) {
    // An empty partial name tells conclude() that there is no file to settle. Names left from an
    // earlier image run would make it remove or rename that run's files.
    m_image.clear();
    m_partialImage.clear();
    start(arguments(stagingFolder, device, true));
}

void DiscWriter::start(const QStringList& arguments) {
    m_pending.clear();
    m_problems.clear();
    m_error.clear();
    m_cancelled = false;
    m_succeeded = false;
    m_done = false;
    // Comes after the resets, because a failed start can be reported from within this call and
    // would otherwise have its outcome overwritten.
    m_process->start(kXorriso, arguments);
}

bool DiscWriter::isRunning() const {
    return !m_done;
}

void DiscWriter::cancel() {
    if (m_done)
        return;
    // Set before the kill, so that processFinished() sees a cancelled run and records no error.
    // The run is over only when that has been called.
    m_cancelled = true;
    m_process->kill();
}

bool DiscWriter::waitForFinished() {
    while (!m_done) {
        // If the process is no longer running and no signal has concluded the run, waiting again
        // would loop forever, so it is ended here as failed.
        if (!m_process->waitForFinished(-1) && m_process->state() == QProcess::NotRunning && !m_done)
            conclude(false);
    }
    return m_succeeded;
}

void DiscWriter::readOutput() {
    m_pending += QString::fromLocal8Bit(m_process->readAll());
    qsizetype end;
    // Output arrives in pieces that may stop within a line: from "ab\ncd" the line "ab" is handled
    // and "cd" waits for the rest.
    while ((end = m_pending.indexOf(QLatin1Char('\n'))) >= 0) {
        const QString line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (isProblem(line))
            m_problems << line;
        if (const auto percent = percentOf(line))
            emit progress(*percent);
    }
}

void DiscWriter::processFinished() {
    // Takes in what is still unread, so that the last problem lines are part of the message.
    readOutput();
    const bool ok =
        !m_cancelled && m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
    if (!ok && !m_cancelled) {
        m_error = m_problems.isEmpty()
                      ? QStringLiteral("xorriso ended with code %1.").arg(m_process->exitCode())
                      : m_problems.join(QLatin1Char('\n'));
    }
    conclude(ok);
}

void DiscWriter::failedToStart() {
    m_error = QStringLiteral("Cannot start xorriso: ") + m_process->errorString();
    conclude(false);
}

void DiscWriter::conclude(bool succeeded) {
    // The first outcome counts, which keeps finished() to one emission a run.
    if (m_done)
        return;
    if (!m_partialImage.isEmpty()) {
        if (succeeded) {
            // QFile::rename() does not replace an existing file, so the old image has to go first.
            // It is touched only once the new one is complete.
            QFile::remove(m_image);
            if (!QFile::rename(m_partialImage, m_image)) {
                m_error = QStringLiteral("Cannot write the disc image: ") + m_image;
                succeeded = false;
            }
        }
        // Clears up after a failed or cancelled run; after a successful rename there is nothing
        // left under this name.
        QFile::remove(m_partialImage);
    }
    m_succeeded = succeeded;
    // Set before the signal, so that a slot asking for the state sees a finished run.
    m_done = true;
    emit finished(succeeded);
}

} // namespace tavistra

// The meta-object code goes with the class: a program that links one class does not link the others.
#include "moc_discwriter.cpp"
