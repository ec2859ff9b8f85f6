// Reads arbitrary bytes as an update description. A read either succeeds or raises a read error; what
// was read holds no control character in any name or version, every path made of it lies inside its
// folder, and the installation information made of it has one line per entry and names no target
// outside the program folder that the updater would take.
#include "store/componentstream.h"
#include "support/error.h"
#include "update/installinfo.h"
#include "update/installtransaction.h"
#include "update/updatedescription.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

bool hasControl(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

void require(bool condition) {
    if (!condition)
        std::abort();
}

// A path the description made must lie below its base folder, with nothing climbing out.
void requireInside(const QString& path, const QString& base) {
    require(path.startsWith(base) && QDir::cleanPath(path).startsWith(QDir::cleanPath(base) + '/') &&
            !hasControl(path));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir root;
    static const QString program = root.filePath(QStringLiteral("program/"));
    static const QString temporary = root.filePath(QStringLiteral("tmp/"));
    static const bool made = QDir().mkpath(program) && QDir().mkpath(temporary);
    require(made);
    const tavistra::UpdateFolders folders{program, temporary};

    tavistra::TvrServer server;
    try {
        server.read(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                    QStringLiteral("fuzz"));
    } catch (const tavistra::StreamReadError&) {
        return 0;
    }
    for (const QString* name :
         {&server.VersionNumber, &server.VersionDate, &server.ExeFile, &server.FilePath, &server.Protocol})
        require(!hasControl(*name));
    for (const tavistra::TServerFile& file : server.ServerFiles) {
        require(!hasControl(file.FileName) && !hasControl(file.SubDir));
        try {
            requireInside(tavistra::downloadedCopyPath(file, folders), temporary);
        } catch (const tavistra::Error&) {
        }
        try {
            const QString target = tavistra::targetPath(file, folders);
            if (file.TargetDir == tavistra::TvrTargetDir::tdApp)
                requireInside(target, program);
        } catch (const tavistra::Error&) {
        }
    }

    QStringList lines;
    try {
        lines = tavistra::selfUpgradeInstallInfo(server, folders);
    } catch (const tavistra::Error&) {
        return 0;
    }
    // Written and read back as the updater reads it: one line per entry, no more.
    const QStringList read =
        QString::fromUtf8(lines.join(QStringLiteral("\r\n")).toUtf8()).split(QStringLiteral("\r\n"));
    require(read.size() == 2 + 2 * static_cast<qsizetype>(server.ServerFiles.size()));
    try {
        for (const tavistra::InstallStep& step : tavistra::installSteps(read, program))
            requireInside(step.target, program);
    } catch (const tavistra::InstallError&) {
        // refused as a whole: a target outside the program folder (another target folder) or unsafe
    }
    return 0;
}
