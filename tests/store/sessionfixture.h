#pragma once

// A report session over real folders: data folders in a temporary folder filled from the shipped
// templates and images, the built-in preferences, the main window's values, and the fakes for the
// person and the desktop.

#include "fakes.h"
#include "store/datafolders.h"
#include "store/inspections.h"
#include "store/mainvalues.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"
#include "store/reportsession.h"
#include "support/zvwinrestore.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavistra::test {

inline TInspections::TItem setupRecord(const QString& firstName = QStringLiteral("Ann")) {
    TInspections::TItem record;
    record.InspectDate = QStringLiteral("3/14/26");
    record.InspectTime = QStringLiteral("11:00 PM");
    record.Salute1 = QStringLiteral("Ms.");
    record.FirstName1 = firstName;
    record.LastName1 = QStringLiteral("Lee");
    record.HomePhone = QStringLiteral("555-0100");
    record.InspectionAddr1 = QStringLiteral("12 Elm St");
    record.InspectionCity = QStringLiteral("Kingston");
    record.CurrentCity = QStringLiteral("Ottawa");
    return record;
}

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folders.prepare();
        setupMainWindowValues(values);
        desktop.trashFolder = dir.filePath(QStringLiteral("Trash"));
        session = makeSession();
    }

    std::unique_ptr<ReportSession> makeSession() {
        return std::make_unique<ReportSession>(documents, index, config, folders, values.AppValues, prompter,
                                               desktop);
    }

    // Books a new report and returns its number.
    QString book(const QString& firstName = QStringLiteral("Ann")) {
        session->bookNewReport(setupRecord(firstName));
        return session->reportNo();
    }

    // Books a report, saves all eleven files and closes it without a question.
    QString bookSavedAndClosed(const QString& firstName = QStringLiteral("Ann")) {
        const QString reportNo = book(firstName);
        session->saveStep(true);
        prompter.answer({PromptAnswer::No});
        session->close();
        prompter.shown.clear();
        return reportNo;
    }

    QString reportFile(const QString& reportNo, const QString& name) const {
        return QDir(folders.reportFolder(reportNo)).filePath(name);
    }

    QTemporaryDir dir;
    DataFolders folders{dir.path(), resourcesDir()};
    ReportDocuments documents;
    TInspections index;
    TzvConfig config = TzvConfig::master();
    TzvWinRestore values;
    FakePrompter prompter;
    FakeDesktop desktop;
    std::unique_ptr<ReportSession> session;
};

} // namespace tavistra::test
