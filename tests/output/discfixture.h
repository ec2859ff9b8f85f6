#pragma once

// A small report output folder and a staging folder in a temporary folder, and the tree comparisons
// that the disc, archive and folder tests share.

#include "output/discstaging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra::test {

// Every entry below a folder: relative path -> SHA-1 of the content ("<dir>" for folders).
inline QMap<QString, QByteArray> treeOf(const QString& folder) {
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            tree.insert(relative, "<dir>");
            continue;
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        tree.insert(relative, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
    }
    return tree;
}

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The folder where the build puts both launchers.
inline QString launcherBuildDir() {
    return QDir(qEnvironmentVariable("TAVISTRA_BIN_DIR")).filePath(QStringLiteral("../launcher"));
}

class DiscFixture : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        output = m_dir.filePath("Reports/RPT000001/Report");
        staging = m_dir.filePath("Documents/Tavistra/Temp");
        writeFile(output + "/index-1.html", "<html>page 1</html>");
        writeFile(output + "/index-2.html", "<html>page 2</html>");
        writeFile(output + "/report.rtf", "{\\rtf1 report}");
        writeFile(output + "/images/house.jpg", QByteArray(5000, 'j'));
        writeFile(output + "/images/.hidden", "h");
        writeFile(output + "/Documents/Roof care.pdf", "%PDF-1.4");
        QDir().mkpath(output + "/Documents/empty");
    }

    // The report output as the staging folder holds it, with the disc files beside it.
    QMap<QString, QByteArray> expectedStagedTree() const {
        QMap<QString, QByteArray> expected;
        expected.insert("Report", "<dir>");
        const auto out = treeOf(output);
        for (auto it = out.begin(); it != out.end(); ++it) {
            if (!QFileInfo(it.key()).fileName().startsWith('.')) // hidden files are left out
                expected.insert("Report/" + it.key(), it.value());
        }
        const auto sha1 = [](const QByteArray& bytes) {
            return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
        };
        expected.insert("autorun.inf", sha1(autorunInf()));
        for (const char* name : {"report.exe", "report-linux"})
            expected.insert(name, sha1(readAll(QDir(launcherBuildDir()).filePath(name))));
        return expected;
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    QString output;
    QString staging;

private:
    QTemporaryDir m_dir;
};

} // namespace tavistra::test
