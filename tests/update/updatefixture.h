/*
 * Sets up a complete update in one temporary folder: an installed program, the files of a new
 * version ready to be served, and the description that announces them. A test passes the address
 * of its file server to description, hands the result to publish and runs the update with
 * environment. RecordingView meanwhile collects what the user would see and can ask to cancel.
 * Afterwards folderContent returns the program folder as a map to compare with the expected files.
 */
#pragma once

// A published update on real servers and a scratch program folder to install it into.

#include "fakes.h"
#include "peers.h"
#include "testpaths.h"
#include "update/updatecheck.h"
#include "update/updatedescription.h"
#include "update/updatesettings.h"
#include "update/updateverify.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <ostream>

// Readable failure output for maps of file contents.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// Cut to 80 bytes, since the new program file holds over 300000 and would flood a failure message.
inline void PrintTo(const QByteArray& data, std::ostream* out) {
    *out << '"' << data.left(80).toStdString() << '"';
}

namespace tavistra::test {

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& data) {
    // Opening a file does not create folders, so names such as Templates/general.xml need their
    // parent made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}

// Every file below a folder with its content.
inline std::map<QString, QByteArray> folderContent(const QString& folder) {
    // Keys are relative paths with forward slashes, made by putting the sub-folder's name before
    // each key of the recursive call. Empty folders leave no key.
    std::map<QString, QByteArray> content;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        content[name] = readBytes(dir.filePath(name));
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const auto& [name, data] : folderContent(dir.filePath(sub)))
            content[sub + '/' + name] = data;
    }
    return content;
}

struct UpdateFixture {
    // Declared first because the members below build their paths from it, in order of declaration.
    // It is destroyed last and removes the whole tree.
    QTemporaryDir root;
    QString program = root.path() + "/program/";
    QString temporary = root.path() + "/tmp/";
    QString served = root.path() + "/served/";
    TestCertificate certificate = TestCertificate::make(root.path());
    // What the new version brings: the program file and a template in a sub-folder.
    std::map<QString, QByteArray> newFiles = {{"tavistra", QByteArray(300000, 'N') + "new program"},
                                              {"Templates/general.xml", "<general version=\"1.17\"/>"}};

    UpdateFixture() {
        QDir().mkpath(temporary);
        writeBytes(program + "tavistra", "old program");
        writeBytes(program + "Templates/general.xml", "<general version=\"1.16\"/>");
        // Not among newFiles, so it shows whether an update leaves alone what it does not bring.
        writeBytes(program + "Templates/roofing.xml", "<roofing/>");
        for (const auto& [name, data] : newFiles)
            writeBytes(served + "files/" + name, data);
    }

    // The description for files at `filesLocation` ("http://127.0.0.1:port/files/"), signed with the test
    // key.
    TvrServer description(const QString& filesLocation, const QString& version = "1.17") const {
        TvrServer server;
        server.Name = "vrServer1";
        const qsizetype schemeEnd = filesLocation.indexOf("://") + 3;
        server.Protocol = filesLocation.left(schemeEnd);
        server.FilePath = filesLocation.mid(schemeEnd);
        server.VersionNumber = version;
        server.VersionDate = "2026-12-01 10:00:00";
        server.UpgradeMsg = "Faster reports.";
        // The map sorts capitals before small letters, so Templates/general.xml comes first and
        // tavistra second, with a size of 300011. Sizes and hashes come from newFiles and not from
        // the served copies, so a served file changed later no longer matches its description.
        for (const auto& [name, data] : newFiles) {
            TServerFile file;
            file.FileName = name;
            file.FileSize = static_cast<qint32>(data.size());
            server.ServerFiles.push_back(file);
            server.SecurityCode +=
                QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex() + "  " + name + "\n";
        }
        return server;
    }

    void publish(const TvrServer& server, bool sign = true) const {
        const QByteArray data = server.write();
        writeBytes(served + "update_01.inf", data);
        // Removed even when signing, and above all when not: a signature left from an earlier call
        // would belong to other content.
        QFile::remove(served + "update_01.inf.sig");
        if (sign)
            writeBytes(served + "update_01.inf.sig",
                       signDescription(data, readBytes(fixturesDir() + "/update/test_signing_key.pem")));
    }

    UpdateEnvironment environment(const QString& location) const {
        UpdateEnvironment environment;
        environment.location = location;
        environment.folders = {program, temporary};
        // Has to be the counterpart of the key publish signs with, or no description would verify.
        environment.publicKey = readBytes(fixturesDir() + "/update/test_public_key.pem");
        environment.caFile = certificate.certFile;
        environment.updaterProgram = qEnvironmentVariable("TAVISTRA_BIN_DIR") + "/tavistra-updater";
        environment.programFile = program + "tavistra";
        // Beside the program, where the updater adds its own lines: one log to read.
        environment.logFile = program + "vr.log";
        return environment;
    }

    // Names the same certificate that environment sets as caFile, so the update can accept a
    // server started with these options.
    QStringList certificateOptions() const {
        return {"--cert", certificate.certFile, "--key", certificate.keyFile};
    }
};

// The update window's part, recorded; asks to cancel once `cancelAfter` progress reports came.
class RecordingView : public UpdateView {
public:
    // Stays true once the window was shown, even if it is hidden again later.
    void showWindow(bool visible) override { shown = shown || visible; }
    void showFile(const QString& heading, const QString& fileLine, const QString&) override {
        headings << heading;
        fileLines << fileLine;
    }
    void showProgress(qint64, qint64, const QString& heading, const QString&) override {
        ++reports;
        // Progress repeats the heading for one file many times, so only a new one is added;
        // showFile adds one at each call.
        if (!headings.contains(heading))
            headings << heading;
    }
    // Answers true once at most, because exchange returns the old false only the first time. With
    // cancelAfter at 3, the first call after the third report cancels; 0 turns cancelling off.
    bool takeCancelRequest() override {
        return cancelAfter > 0 && reports >= cancelAfter && !std::exchange(cancelled, true);
    }

    bool shown = false;
    QStringList headings;
    QStringList fileLines;
    int reports = 0;
    int cancelAfter = 0;
    bool cancelled = false;
};

} // namespace tavistra::test
