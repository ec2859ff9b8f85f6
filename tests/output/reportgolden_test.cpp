#include "output/htmlreport.h"
#include "output/rtfreport.h"
#include "reportfixture.h"

#include <QDirIterator>

using namespace tavistra;
using namespace tavistra::test;

// A small booked report kept in tests/fixtures/report, generated whole and compared byte for byte
// with the pages and files it must give. After an intended change of the output, run the test
// program with TAVISTRA_WRITE_EXPECTED=1 to write the new files, and read the difference in review.

namespace {

QStringList filesUnder(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// The first line where two files part, for a readable failure.
QString firstDifference(const QByteArray& actual, const QByteArray& expected) {
    const QList<QByteArray> got = actual.split('\n');
    const QList<QByteArray> want = expected.split('\n');
    for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i) {
        const QByteArray a = i < got.size() ? got[i] : QByteArray("<end of file>");
        const QByteArray e = i < want.size() ? want[i] : QByteArray("<end of file>");
        if (a != e)
            return QString("line %1:\n  got:      %2\n  expected: %3")
                .arg(QString::number(i + 1), QString::fromLatin1(a), QString::fromLatin1(e));
    }
    return {};
}

class ReportGolden : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        const QString source = fixturesDir() + "/report/RPT000007";
        for (const QString& name : filesUnder(source)) {
            QFile::remove(reportFolder + "/" + name);
            ASSERT_TRUE(QFile::copy(source + "/" + name, reportFolder + "/" + name)) << name.toStdString();
        }
        docs.loadFolder(reportFolder);
        writeFile(documentsFolder + "/roof-care.pdf", "roof care");
        prefs.setText(u"AllPagesFooter", QString::fromUtf8("\u00a9 2026 Ode & <Sons> Inspections"));
        prefs.setText(u"CompanyName", QStringLiteral("Ode & <Sons> Inspections"));
    }

    // Every file of the output folder against the expected folder of the same name.
    void expectOutputAs(const QString& expectedName) {
        const QString expected = fixturesDir() + "/report/" + expectedName;
        const QString output = reportFolder + "/Report";
        if (qEnvironmentVariableIsSet("TAVISTRA_WRITE_EXPECTED")) {
            QDir(expected).removeRecursively();
            for (const QString& name : filesUnder(output)) {
                QDir().mkpath(QFileInfo(expected + "/" + name).path());
                QFile::copy(output + "/" + name, expected + "/" + name);
            }
        }
        ASSERT_EQ(filesUnder(output), filesUnder(expected));
        for (const QString& name : filesUnder(expected)) {
            const QByteArray actual = readFile(output + "/" + name);
            const QByteArray wanted = readFile(expected + "/" + name);
            EXPECT_TRUE(actual == wanted)
                << name.toStdString() << " differs at " << firstDifference(actual, wanted).toStdString();
        }
    }
};

} // namespace

TEST_F(ReportGolden, HtmlReportGivesTheExpectedPages) {
    ASSERT_EQ(HtmlReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);
    expectOutputAs("expected-html");
}

TEST_F(ReportGolden, RtfReportGivesTheExpectedDocument) {
    ASSERT_EQ(RtfReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);
    expectOutputAs("expected-rtf");
}
