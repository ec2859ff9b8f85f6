#pragma once

// A small report in a temporary folder, with the data folders the generators read.

#include "fakes.h"
#include "output/reportgenerator.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"
#include "support/cp1252.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failure messages: texts and lists of lines as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& lines, std::ostream* os) {
    *os << "{\n";
    for (const QString& line : lines)
        *os << "  " << line.toStdString() << "\n";
    *os << "}";
}

namespace tavistra::test {

// Records what a run reports and cancels when it reaches a chosen text.
struct ProgressLog {
    QList<ProgressStep> steps;
    QString cancelAt;

    ProgressCallback callback() {
        return [this](const ProgressStep& step) {
            steps.append(step);
            return step.text != cancelAt;
        };
    }
    QStringList texts() const {
        QStringList result;
        for (const ProgressStep& step : steps) {
            if (result.isEmpty() || result.last() != step.text)
                result << step.text;
        }
        return result;
    }
    int holds() const {
        return static_cast<int>(
            std::count_if(steps.begin(), steps.end(), [](const ProgressStep& s) { return s.hold; }));
    }
};

class ReportFixture : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        reportFolder = m_dir.filePath("Reports/RPT000001");
        imagesFolder = m_dir.filePath("Images");
        documentsFolder = m_dir.filePath("Documents");
        for (const QString& folder : {reportFolder + "/Images", imagesFolder, documentsFolder})
            ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name : {"house_sm.gif", "next-normal.gif", "index.gif", "sr7.bmp", "sr5.jpg"})
            writeFile(imagesFolder + "/" + name, QByteArray("set:") + name);
        docs.general().load(resourcesDir() + "/Templates/general.xml");
        for (const SectionInfo& info : ReportDocuments::sections())
            setSection(info.index, "");
        docs.documentsList().loadFromData("<Documents reportno=\"RPT000001\"/>");
    }

    // A section whose four categories hold the given components (XML inside <Section>), appended
    // after the empty standard categories.
    void setSection(int number, const QString& categories) {
        const QString name = ReportDocuments::sections()[static_cast<size_t>(number - 1)].caption;
        const QString xml = categories.isEmpty()
                                ? "<General name=\"General\"/><Description name=\"Description\"/>"
                                  "<Limitations name=\"Limitations\"/><Observations name=\"Observations\"/>"
                                : categories;
        docs.section(number).loadFromData(
            QString("<Section name=\"%1\">%2</Section>").arg(name, xml).toUtf8());
    }

    XmlElement general() { return docs.general().documentElement(); }

    // The websites a report must link to, and those it must show only as text.
    static QStringList linkedWebsites() { return {"https://x.org/a", "HTTP://x.org/b", "mailto:a@x.org"}; }
    static QStringList unlinkedWebsites() {
        return {"javascript:alert(document.domain)//",
                "JavaScript:alert(1)",
                "data:text/html,hi",
                "file:///etc/passwd",
                "vbscript:msgbox",
                "www.example.org"};
    }
    // A documents list whose one linked document names each of those websites.
    void linkEveryWebsite() {
        QString websites;
        for (const QString& site : linkedWebsites() + unlinkedWebsites())
            websites += "<Website>" + site + "</Website>";
        docs.documentsList().loadFromData(
            ("<Documents><Document reference=\"Link\" chk=\"yes\"><Title>Sites</Title>" + websites +
             "</Document></Documents>")
                .toUtf8());
    }
    XmlElement site() { return general().findChild("Site_Information"); }

    ReportSources sources() const { return {docs, prefs, reportFolder, imagesFolder, documentsFolder}; }
    QString outputPath(const QString& name) const { return reportFolder + "/Report/" + name; }

    // The lines of a generated file, which must end each in CR LF.
    QStringList fileLines(const QString& name) const {
        const QByteArray bytes = readFile(outputPath(name));
        EXPECT_TRUE(bytes.endsWith("\r\n")) << name.toStdString();
        QStringList lines = decodeCp1252(bytes).split("\r\n");
        lines.removeLast();
        return lines;
    }
    QStringList page(int number) const { return fileLines(QString("index-%1.html").arg(number)); }

    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString reportFolder;
    QString imagesFolder;
    QString documentsFolder;
    ReportDocuments docs;
    TzvConfig prefs = TzvConfig::master();
    ProgressLog log;

private:
    QTemporaryDir m_dir;
};

} // namespace tavistra::test
