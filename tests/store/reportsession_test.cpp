/*
 * Drives a report session through booking, saving, closing, reopening, recovery and deletion, and
 * compares what it holds in memory with the files it leaves on disk. The fixture supplies the
 * session together with the documents, index, config and folders it works on, and the tests change
 * those directly to set up a situation. Answers to questions are queued on the prompter before the
 * call that asks, and the messages shown are collected there for checking. Restarts and other
 * processes are played by further session objects that load their state from the same files.
 */
#include "sessionfixture.h"
#include "store/newreport.h"
#include "store/reportnumber.h"

#include <QFileInfo>
#include <QSignalSpy>

using namespace tavistra;
using namespace tavistra::test;

namespace {

// The report number is appended to this text before comparing, and the run of spaces and the line
// break are part of the match.
const QString kSaveQuestion = QStringLiteral("Do you want to save the current report?    \r\nReport: ");

// Lists plain files only, sorted by name. Subfolders such as Images do not appear, and expected
// lists in document order have to be sorted before they are compared.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QStringList temporaryCopies(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.~xml")}, QDir::Files);
}

// Writes a temporary copy of a report file whose first narrative text carries a marker.
void writeMarkedCopy(const QString& file, const QString& copy, const QString& marker) {
    // The marker is set as an attribute of the root element and only the copy is written, so a
    // later read of that attribute tells whether a document came from the copy or from the report
    // file.
    XmlDocument doc;
    doc.load(file);
    doc.documentElement().setAttribute(QStringLiteral("marker"), marker);
    doc.save(copy);
}

} // namespace

TEST(ReportNumber, PrefixAndAtLeastSixDigits) {
    const struct {
        // The number is last plus one, padded with zeros to six digits: 41 gives 000042. Beyond
        // that it grows instead of being cut, so 999999 gives the seven digits 1000000.
        qint32 last;
        const char* expected;
    } cases[] = {{0, "RPT000001"}, {41, "RPT000042"}, {999999, "RPT1000000"}, {1234567, "RPT1234568"}};
    for (const auto& c : cases)
        EXPECT_EQ(nextReportNumber("RPT", c.last), c.expected) << c.last;
    EXPECT_EQ(nextReportNumber("A%d-", 4), "A%d-000005"); // the prefix is text, never a format
    EXPECT_EQ(masterTemplatesReportNo(), "Master Templates");
}

using ReportSessionTest = SessionFixture;

TEST_F(ReportSessionTest, NewReportIsMadeFromTheMasterTemplates) {
    QSignalSpy shown(session.get(), &ReportSession::reportShown);
    ASSERT_EQ(session->beginNewReport(), "RPT000001");
    EXPECT_TRUE(prompter.shown.isEmpty()); // nothing was open

    TInspections::TItem record = setupRecord();
    // The session sets the number itself, so whatever the caller leaves in this field must not
    // reach the index.
    record.ReportNo = "ignored";
    session->bookNewReport(record);

    EXPECT_EQ(session->reportNo(), "RPT000001");
    EXPECT_TRUE(session->isReportOpen());
    EXPECT_FALSE(session->isMasterTemplatesOpen());
    EXPECT_FALSE(session->finishedReportAvailable());
    EXPECT_EQ(shown.count(), 1);
    const QString folder = folders.reportFolder("RPT000001");
    EXPECT_EQ(session->reportFolder(), folder);
    // The eleven report files and the house photo: the report opens even when the program dies before
    // its first save.
    QStringList reportFiles = ReportDocuments::fileNames();
    // fileNames() is in document order, whereas the folder listing is sorted by name.
    reportFiles.sort();
    EXPECT_EQ(filesIn(folder), reportFiles);
    EXPECT_EQ(readAll(folder + "/Images/generichouse.bmp"), readAll(folders.images() + "/generichouse.bmp"));

    XmlDocument general;
    general.load(folder + "/general.xml");
    const GeneralInfo info(general);
    EXPECT_EQ(info.reportNo(), "RPT000001");
    EXPECT_EQ(info.client(1).childValue("Firstname"), "Ann");
    EXPECT_EQ(info.site("Photo"), "generichouse.bmp");
    EXPECT_EQ(info.overallRating().value(), "7");
    EXPECT_EQ(info.site("EndTime"), "1:30 AM");
    // The general document was checked through its own view above; the other ten hold the number
    // as a root attribute.
    for (int i = ReportDocuments::kFirstSection; i < ReportDocuments::kCount; ++i)
        EXPECT_EQ(documents.document(i).documentElement().attribute("reportno"), "RPT000001");

    // The record, the index file and the counter.
    ASSERT_EQ(index.count(), 1);
    EXPECT_EQ(index.item(0).ReportNo, "RPT000001");
    // Booking writes the index file at once, without waiting for a save, so a fresh load must
    // equal the index in memory.
    TInspections stored;
    stored.loadFromFile(folders.reportsFile());
    EXPECT_EQ(stored.Items, index.Items);
    EXPECT_EQ(session->lastReportNo(), 1);
}

TEST_F(ReportSessionTest, ReportCounterIsConsecutiveSurvivesARestartAndIgnoresACancel) {
    config.setInteger(u"LastReportNo", 41);
    // The session takes its counter over from the config here, so the stored 41 makes the next
    // report 42.
    session->readLastReportNo();
    EXPECT_EQ(book(), "RPT000042");
    prompter.answer({PromptAnswer::No});
    EXPECT_EQ(book("Bob"), "RPT000043"); // closes the open one first
    EXPECT_EQ(prompter.texts(), QStringList{kSaveQuestion + "RPT000042"});

    // A cancelled setup: nothing is booked and the counter stays.
    prompter.shown.clear();
    prompter.answer({PromptAnswer::No});
    QString proposed;
    // The callback stands for the setup dialog: it receives the proposed number, and an empty
    // optional means cancel. The open report has been asked about and closed by then, which is why
    // no report is open afterwards even though nothing was booked.
    EXPECT_FALSE(session->newReport([&](const QString& number) {
        proposed = number;
        return std::optional<TInspections::TItem>();
    }));
    EXPECT_EQ(proposed, "RPT000044");
    EXPECT_EQ(prompter.texts(), QStringList{kSaveQuestion + "RPT000043"});
    EXPECT_FALSE(session->isOpen());
    EXPECT_EQ(index.count(), 2);
    EXPECT_FALSE(QFileInfo::exists(folders.reportFolder("RPT000044")));

    // A restart reads the counter back from config.dat.
    TzvConfig restarted;
    // Loading from disk shows that the two bookings stored the counter, 43, and that the cancelled
    // setup did not move it.
    restarted.loadAndComplete(folders.configFile());
    EXPECT_EQ(restarted.integer(u"LastReportNo"), 43);
    ReportSession again(documents, index, restarted, folders, values.AppValues, prompter, desktop);
    again.readLastReportNo();
    EXPECT_EQ(again.proposedReportNumber(), "RPT000044");
}

TEST_F(ReportSessionTest, NewReportAsksAboutTheOpenReportEvenWithAutoSave) {
    config.setFlag(u"AutoSave", true);
    const QString first = book();
    prompter.answer({PromptAnswer::Yes});
    EXPECT_TRUE(session->newReport([](const QString&) { return setupRecord("Bob"); }));
    EXPECT_EQ(prompter.texts(), QStringList{kSaveQuestion + first});
    EXPECT_EQ(filesIn(folders.reportFolder(first)).size(), ReportDocuments::kCount); // Yes saved it
    EXPECT_EQ(session->reportNo(), "RPT000002");
}

TEST_F(ReportSessionTest, NewReportFailuresStopWithTheirMessages) {
    // Without templates the booking fails partway: the record is already in the index, but the
    // counter still stands at 0.
    QDir(folders.templates()).removeRecursively();
    try {
        book();
        // FAIL leaves the test function at once, so a missing exception cannot slip through to the
        // later checks.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Master template directory could not be found.");
    }
    EXPECT_FALSE(session->isOpen());
    EXPECT_EQ(index.count(), 1); // the record stays in memory
    EXPECT_EQ(session->lastReportNo(), 0);

    // A prefix that would leave the reports folder names no report folder.
    config.setText(u"ReportPrefix", "../");
    try {
        // The number is again 1, since the failed booking did not use it up. The templates are
        // still gone, so this message also shows that the report folder is dealt with before the
        // templates are looked for.
        book();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Could not create report directory: ../000001");
    }
}

TEST_F(ReportSessionTest, SaveWritesWithoutAskingCloseAlwaysAsks) {
    const QString reportNo = book();
    const QString folder = session->reportFolder();
    // A leftover copy is planted so that the listing after the save proves its removal: exactly
    // the eleven report files may remain.
    writeAll(folder + "/roofing.~xml", readAll(folders.templates() + "/roofing.xml"));

    session->save();
    EXPECT_EQ(prompter.texts(), QStringList{"Report saved successfully."});
    EXPECT_EQ(prompter.shown[0].caption, "Save Report");
    QStringList eleven = ReportDocuments::fileNames();
    eleven.sort();
    EXPECT_EQ(filesIn(folder), eleven);
    EXPECT_TRUE(temporaryCopies(folder).isEmpty());

    // Close with AutoSave on still asks; No keeps the files as saved and removes the copies.
    config.setFlag(u"AutoSave", true);
    documents.general().documentElement().setChildValue("MLS", "changed");
    writeAll(folder + "/general.~xml", "<x/>");
    // Read after the edit in memory and before the close, so equal bytes afterwards mean that
    // answering No wrote nothing.
    const QByteArray before = readAll(folder + "/general.xml");
    prompter.shown.clear();
    prompter.answer({PromptAnswer::No});
    QSignalSpy closed(session.get(), &ReportSession::reportClosed);
    session->close();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, kSaveQuestion + reportNo);
    EXPECT_EQ(prompter.shown[0].caption, "Save Report");
    EXPECT_EQ(prompter.shown[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(readAll(folder + "/general.xml"), before);
    EXPECT_TRUE(temporaryCopies(folder).isEmpty());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(session->isOpen());
    EXPECT_TRUE(session->reportFolder().isEmpty());
}

TEST_F(ReportSessionTest, ClosingLetsGoOfTheReportsDocuments) {
    book();
    // Guards the loop below, which would also pass if the documents had never been filled.
    ASSERT_FALSE(documents.section(1).isEmpty());
    prompter.answer({PromptAnswer::No});
    session->close();
    for (int i = 0; i < ReportDocuments::kCount; ++i)
        EXPECT_TRUE(documents.document(i).isEmpty()) << ReportDocuments::fileName(i).toStdString();
}

TEST_F(ReportSessionTest, ExitSaveStepFollowsAutoSave) {
    book();
    config.setFlag(u"AutoSave", true);
    // The result tells whether the report was saved: with AutoSave on it is true and no question
    // appears, with it off the answer No gives false.
    EXPECT_TRUE(session->exitSaveStep());
    EXPECT_TRUE(prompter.shown.isEmpty());
    config.setFlag(u"AutoSave", false);
    prompter.answer({PromptAnswer::No});
    EXPECT_FALSE(session->exitSaveStep());
    EXPECT_EQ(prompter.shown.size(), 1);
}

TEST_F(ReportSessionTest, AFailedSaveLeavesWholeFilesAndKeepsTheCopies) {
    const QString reportNo = bookSavedAndClosed();
    session->open(0);
    const QString folder = session->reportFolder();
    const QByteArray oldInterior = readAll(folder + "/interior.xml");
    documents.general().documentElement().setChildValue("MLS", "new");
    documents.section(9).documentElement().setAttribute("marker", "new");
    // The first section is document 1, so this is document 9, interior.xml. The copy holds the new
    // marker before the save begins.
    session->saveTemporaryCopy(ReportDocuments::kFirstSection + 8);
    // heating.xml cannot be replaced: a folder stands in its place.
    QFile::remove(folder + "/heating.xml");
    // Files are written in document order, so the fault at heating.xml, document 5, falls between
    // general.xml, document 0, which is already new, and interior.xml, document 9, which is not
    // reached.
    ASSERT_TRUE(QDir(folder).mkdir("heating.xml"));

    try {
        session->save();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(folder + "/heating.xml")) << e.message().toStdString();
    }
    EXPECT_FALSE(prompter.texts().contains("Report saved successfully."));
    EXPECT_TRUE(readAll(folder + "/general.xml").contains("<MLS>new</MLS>")); // written before the fault
    EXPECT_EQ(readAll(folder + "/interior.xml"), oldInterior);                // not reached: old and whole
    // The copies may go only after every file has been written; here this one is the only place on
    // disk that holds the interior edit.
    EXPECT_EQ(temporaryCopies(folder), QStringList{"interior.~xml"});
    EXPECT_TRUE(session->isOpen());
    EXPECT_EQ(session->reportNo(), reportNo);
}

// The parameter is the answer to the recovery question: true for Yes, false for No.
class RecoveryTest : public SessionFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(RecoveryTest, ACopyIsOfferedOnceAndGoesOnceNoLongerNeeded) {
    const bool recover = GetParam();
    const QString reportNo = bookSavedAndClosed();
    const QString plumbing = reportFile(reportNo, "plumbing.xml");
    const QString copy = reportFile(reportNo, "plumbing.~xml");
    writeMarkedCopy(plumbing, copy, "recovered");

    prompter.answer({recover ? PromptAnswer::Yes : PromptAnswer::No});
    session->open(0);
    EXPECT_EQ(prompter.texts(), QStringList{"Do you want to recover from PLUMBING temp file?"});
    EXPECT_EQ(prompter.shown[0].caption, "Save Report");
    // The report file itself has no marker, so an empty attribute means the copy was left aside.
    EXPECT_EQ(documents.section(8).documentElement().attribute("marker"),
              recover ? QString("recovered") : QString());
    EXPECT_EQ(session->reportNo(), reportNo);
    // A declined copy goes once the report is open; a recovered one holds the only copy of its edits
    // until a save has written them.
    EXPECT_EQ(QFileInfo::exists(copy), recover);
    session->saveStep(true);
    // This matters for the recovered case, since a declined copy was gone before the save. The
    // marker read from plumbing.xml below shows that the edits reached the report file before
    // their copy was dropped.
    EXPECT_FALSE(QFileInfo::exists(copy));
    XmlDocument saved;
    saved.load(plumbing);
    EXPECT_EQ(saved.documentElement().attribute("marker"), recover ? QString("recovered") : QString());
}

INSTANTIATE_TEST_SUITE_P(YesAndNo, RecoveryTest, ::testing::Bool());

TEST_F(ReportSessionTest, RecoveredCopiesStayWhenALaterFileFailsToLoad) {
    const QString reportNo = bookSavedAndClosed();
    writeMarkedCopy(reportFile(reportNo, "roofing.xml"), reportFile(reportNo, "roofing.~xml"), "recovered");
    writeMarkedCopy(reportFile(reportNo, "cooling.xml"), reportFile(reportNo, "cooling.~xml"), "declined");
    // The cut-off tag makes the parse fail at document 9, after the questions for roofing,
    // document 1, and cooling, document 6, have been answered in that order. Even the declined
    // copy must survive, because copies are cleared only once the whole report is open.
    writeAll(reportFile(reportNo, "interior.xml"), "<Section name=\"Interior\"");
    prompter.answer({PromptAnswer::Yes, PromptAnswer::No});
    EXPECT_THROW(session->open(0), Error);
    EXPECT_FALSE(session->isOpen());
    EXPECT_EQ(temporaryCopies(folders.reportFolder(reportNo)), QStringList({"cooling.~xml", "roofing.~xml"}));
}

TEST_F(ReportSessionTest, ABookedReportOpensAfterTheProgramDiedBeforeItsFirstSave) {
    const QString reportNo = book();
    // A new run: its own documents and index, read from disk.
    ReportDocuments restartedDocuments;
    TInspections restartedIndex;
    // The first session never saved, so whatever this one finds was put on disk by the booking
    // alone.
    restartedIndex.loadFromFile(folders.reportsFile());
    ReportSession restarted(restartedDocuments, restartedIndex, config, folders, values.AppValues, prompter,
                            desktop);
    ASSERT_NO_THROW(restarted.open(0));
    EXPECT_EQ(restarted.reportNo(), reportNo);
    EXPECT_EQ(GeneralInfo(restartedDocuments.general()).reportNo(), reportNo);
}

TEST_F(ReportSessionTest, BookingsOfAnotherProcessAreKeptAndTheirNumbersNotReused) {
    EXPECT_EQ(book(), "RPT000001");
    // Another process books from what the files hold now.
    ReportDocuments otherDocuments;
    TInspections otherIndex;
    otherIndex.loadFromFile(folders.reportsFile());
    TzvConfig otherConfig;
    // Loaded after the first booking, this config holds 1, so the second session goes on with
    // number 2.
    otherConfig.loadAndComplete(folders.configFile());
    ReportSession other(otherDocuments, otherIndex, otherConfig, folders, values.AppValues, prompter,
                        desktop);
    other.readLastReportNo();
    other.bookNewReport(setupRecord("Bob"));
    EXPECT_EQ(other.reportNo(), "RPT000002");

    // This session's index and counter are behind; its next booking still takes a new number, keeps
    // the other booking, and its exit does not lower the stored counter.
    prompter.answer({PromptAnswer::No});
    // This session still counts 1 and would take RPT000002, which the other one has booked since.
    // The booking has to look at the stored state to arrive at 3.
    EXPECT_EQ(book("Cy"), "RPT000003");
    TInspections stored;
    stored.loadFromFile(folders.reportsFile());
    QStringList numbers;
    for (const auto& item : stored.Items)
        numbers << item.ReportNo;
    EXPECT_EQ(numbers, QStringList({"RPT000001", "RPT000002", "RPT000003"}));
    // The booking also brings the other session's record into this index; writing only its own
    // records would have dropped Bob's from the file.
    EXPECT_EQ(stored.Items, index.Items);
    other.storeLastReportNo();
    // The other session's last number is 2 and this one's is 3; after both have stored theirs, the
    // file must hold the higher.
    session->storeLastReportNo();
    TzvConfig storedConfig;
    storedConfig.loadAndComplete(folders.configFile());
    EXPECT_EQ(storedConfig.integer(Pref::LastReportNo), 3);
}

TEST_F(ReportSessionTest, ACounterBehindTheBookingsSkipsTheNumbersInUse) {
    EXPECT_EQ(book(), "RPT000001");
    prompter.answer({PromptAnswer::No});
    ASSERT_TRUE(QDir().mkpath(folders.reportFolder("RPT000002"))); // a folder without a record
    writeAll(folders.reportFolder("RPT000002") + "/general.xml", "theirs");
    // A config.dat put back from before the bookings.
    config.setInteger(Pref::LastReportNo, 0);
    // The zero goes into the config, its file and, through the next call, the session, so none of
    // the three still remembers the first booking.
    config.saveToFile(folders.configFile());
    session->readLastReportNo();
    // Counting from 0, number 1 is taken by a record and number 2 by a folder alone, so the first
    // free one is 3. Either sign of use is enough to skip a number, which keeps the foreign
    // general.xml from being overwritten.
    EXPECT_EQ(book("Bob"), "RPT000003");
    EXPECT_EQ(readAll(folders.reportFolder("RPT000002") + "/general.xml"), "theirs");
    // The counter jumps to the number really used instead of moving up by one.
    EXPECT_EQ(session->lastReportNo(), 3);
}

TEST_F(ReportSessionTest, ANumberSourceGivesTheNumbersAndOnesInUseAreSkipped) {
    EXPECT_EQ(book(), "RPT000001");
    prompter.answer({PromptAnswer::No});
    // The shared counters: 1 is this folder's already, 7 comes next, then a source that has none left.
    QList<qint64> counters{1, 7};
    // The lambda works on the local list by reference, so the list's size shows how many shared
    // numbers have been taken.
    session->setNumberSource([&] {
        if (counters.isEmpty())
            throw Error(QStringLiteral("no number left"));
        return counters.takeFirst();
    });
    // The setup dialog's proposal takes no shared number: the dialog may yet be cancelled.
    EXPECT_EQ(session->beginNewReport(), "RPT000002");
    // The proposal comes from the session's own counter, 1 plus 1, and may differ from the number
    // booked in the end.
    EXPECT_EQ(counters.size(), 2);
    // One booking uses up both entries: 1 is drawn and dropped because RPT000001 exists, then 7 is
    // accepted.
    EXPECT_EQ(book("Bob"), "RPT000007");
    prompter.answer({PromptAnswer::No});
    // With the list empty the source throws. The error passes through to the caller and no third
    // record reaches the index file.
    EXPECT_THROW(book("Cy"), Error);
    TInspections stored;
    stored.loadFromFile(folders.reportsFile());
    EXPECT_EQ(stored.count(), 2);
}

// The hooks a shared report's life takes: each called with the report's number at its moment, and an
// opening refused by its hook leaves nothing open.
TEST_F(ReportSessionTest, ReportHooksSeeBookingSavingClosingAndMayRefuseAnOpening) {
    QStringList calls;
    bool refuse = false;
    // The hooks are given in the order opening, saved, closed, booked, which is not the order they
    // fire in. The flag is captured by reference so the same hook can refuse later on.
    session->setReportHooks({[&](const QString& no) {
                                 calls << "opening " + no;
                                 if (refuse)
                                     throw Error(QStringLiteral("Checked out by Bea"));
                             },
                             [&](const QString& no) { calls << "saved " + no; },
                             [&](const QString& no) { calls << "closed " + no; },
                             [&](const QString& no) { calls << "booked " + no; }});
    const QString reportNo = bookSavedAndClosed();
    // A new report announces itself as booked only; the opening hook belongs to reports that
    // already exist.
    EXPECT_EQ(calls, (QStringList{"booked " + reportNo, "saved " + reportNo, "closed " + reportNo}));

    calls.clear();
    session->open(0);
    EXPECT_EQ(calls, QStringList{"opening " + reportNo});
    prompter.answer({PromptAnswer::No}); // not saved: no "saved"
    session->close();
    EXPECT_EQ(calls.last(), "closed " + reportNo);

    refuse = true;
    // The hook's error comes out of open() itself, and the session must not be left half open.
    EXPECT_THROW(session->open(0), Error);
    EXPECT_FALSE(session->isOpen());
}

TEST_F(ReportSessionTest, AnUnreadableCopyStaysForAnotherTry) {
    const QString reportNo = bookSavedAndClosed();
    // The start tag is cut off, so reading the copy fails after Yes has been given. The opening
    // stops there, and the copy must not be deleted on the way out.
    writeAll(reportFile(reportNo, "roofing.~xml"), "<Section name=\"Roofing\"");
    prompter.answer({PromptAnswer::Yes});
    EXPECT_THROW(session->open(0), Error);
    EXPECT_TRUE(QFileInfo::exists(reportFile(reportNo, "roofing.~xml")));
    EXPECT_FALSE(session->isOpen());
}

TEST_F(ReportSessionTest, OpeningAnotherReportAsksAboutTheOpenOneFirst) {
    const QString first = bookSavedAndClosed("Ann");
    const QString second = bookSavedAndClosed("Bob");
    session->open(0);
    // This edit exists only in memory. Yes has to write it to the first report's folder before the
    // second report's documents take its place.
    documents.general().documentElement().child("Site_Information").setChildValue("Comments", "on site");
    prompter.answer({PromptAnswer::Yes});
    session->open(1);
    EXPECT_EQ(prompter.texts(), QStringList{kSaveQuestion + first});
    EXPECT_TRUE(readAll(reportFile(first, "general.xml")).contains("on site"));
    EXPECT_EQ(session->reportNo(), second);

    // A report whose folder is gone is not opened, and the open one stays open.
    QDir(folders.reportFolder(first)).removeRecursively();
    prompter.shown.clear();
    try {
        // The folder is checked before the save question, so a report that cannot be opened
        // neither bothers the user nor closes the one in use.
        session->open(0);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Report directory could not be found.");
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(session->reportNo(), second);

    // A position of -1 means nothing is selected; it is met with a message, not an error.
    session->open(-1);
    EXPECT_EQ(prompter.texts(), QStringList{"No report selected to open."});
    EXPECT_EQ(prompter.shown[0].caption, "Open Report");
}

TEST_F(ReportSessionTest, RecentListKeepsTheFourNewestAndReopens) {
    QStringList numbers;
    for (const char* name : {"A", "B", "C", "D", "E"})
        numbers << bookSavedAndClosed(name);
    // Booking, saving and closing do not enter a report here; only opening does. Unused places
    // read "Empty", so the list has four entries from the start.
    EXPECT_EQ(session->recentReports(), QStringList({"Empty", "Empty", "Empty", "Empty"}));
    // Five openings need four answers, as the first finds no report open.
    prompter.answer({PromptAnswer::No, PromptAnswer::No, PromptAnswer::No, PromptAnswer::No});
    for (int position = 0; position < 5; ++position)
        session->open(position);
    // The last report opened comes first, and the fifth opening pushes out numbers[0].
    const QStringList newest = {numbers[4], numbers[3], numbers[2], numbers[1]};
    EXPECT_EQ(session->recentReports(), newest);
    EXPECT_EQ(values.AppValues.value("LastOpen1").toString(), numbers[4]);

    // Opening one already in the list, or reopening, leaves the order.
    prompter.answer({PromptAnswer::No});
    session->open(2);
    prompter.answer({PromptAnswer::No});
    // reopen() takes a place in the recent list, not in the index: place 3 is numbers[1].
    session->reopen(3);
    EXPECT_EQ(session->reportNo(), numbers[1]);
    EXPECT_EQ(session->recentReports(), newest);

    // A deleted report stays in the list; choosing it says so.
    prompter.answer({PromptAnswer::No});
    session->close();
    prompter.answer({PromptAnswer::Yes});
    // Here 4 is an index position, the report numbers[4] that stands first in the recent list.
    session->deleteReport(4);
    prompter.shown.clear();
    session->reopen(0);
    EXPECT_EQ(prompter.texts(), QStringList{"Report no longer exists."});
    EXPECT_EQ(prompter.shown[0].caption, "Reopen Report");
    EXPECT_FALSE(session->isOpen());
    EXPECT_EQ(session->recentReports(), newest);
}

TEST_F(ReportSessionTest, DeleteMovesTheFolderToTheTrashAndRemovesEveryRecord) {
    const QString first = bookSavedAndClosed("Ann");
    const QString second = bookSavedAndClosed("Bob");
    // Records 0 and 2 now share one number, so deleting the first must leave just Bob's.
    index.Items.push_back(index.item(0)); // numbers are not unique: every record with it goes
    QSignalSpy changed(session.get(), &ReportSession::indexChanged);

    prompter.answer({PromptAnswer::No});
    session->deleteReport(0);
    EXPECT_EQ(index.count(), 3);
    EXPECT_TRUE(QFileInfo::exists(folders.reportFolder(first)));

    prompter.shown.clear();
    // No answer is queued for this call, and the prompter then lets the deletion go ahead.
    session->deleteReport(0);
    EXPECT_EQ(prompter.texts(),
              QStringList({"Are you sure you want to delete this report?", "Report deleted successfully!"}));
    for (const auto& message : prompter.shown)
        EXPECT_EQ(message.caption, "Delete Report");
    EXPECT_FALSE(QFileInfo::exists(folders.reportFolder(first)));
    EXPECT_EQ(filesIn(desktop.trashFolder + "/" + first).size(), ReportDocuments::kCount); // recoverable
    ASSERT_EQ(index.count(), 1);
    EXPECT_EQ(index.item(0).ReportNo, second);
    TInspections stored;
    stored.loadFromFile(folders.reportsFile());
    EXPECT_EQ(stored.Items, index.Items);
    // The declined attempt signals nothing, and removing two records at once counts as one change.
    EXPECT_EQ(changed.count(), 1);

    // The open report cannot be deleted; nothing selected; a folder that is gone.
    session->open(0);
    prompter.shown.clear();
    // Both refusals come before the confirmation question, which is why the texts hold just these
    // two messages.
    session->deleteReport(0);
    session->deleteReport(-1);
    EXPECT_EQ(prompter.texts(),
              QStringList({"Tavistra cannot delete the current report?", "No report selected to delete."}));
    prompter.answer({PromptAnswer::No});
    session->close();
    QDir(folders.reportFolder(second)).removeRecursively();
    prompter.shown.clear();
    session->deleteReport(0);
    EXPECT_EQ(prompter.texts().last(),
              "Tavistra could not delete report directory or directory does not exist.");
    // When the folder cannot be removed the record stays, so the index does not lose a report
    // whose deletion failed.
    EXPECT_EQ(index.count(), 1);
}

TEST_F(ReportSessionTest, ARecordWithoutANumberNeverNamesTheReportsFolder) {
    bookSavedAndClosed();
    // Joined to the reports path, an empty number would give the reports folder itself, and
    // deleting it would take every report along. The desktop must therefore not be called at all,
    // even after Yes.
    index.add(); // an empty record, as a damaged or hand-made index may hold
    prompter.answer({PromptAnswer::Yes});
    session->deleteReport(1);
    EXPECT_TRUE(QFileInfo::exists(folders.reports()));
    EXPECT_TRUE(desktop.calls.isEmpty());
    EXPECT_EQ(prompter.texts().last(),
              "Tavistra could not delete report directory or directory does not exist.");
    EXPECT_THROW(session->open(1), Error);
}

TEST_F(ReportSessionTest, MasterTemplatesOpenForEditingAndSaveBack) {
    book();
    prompter.answer({PromptAnswer::No});
    QSignalSpy shown(session.get(), &ReportSession::masterTemplatesShown);
    session->openMasterTemplates();
    EXPECT_EQ(prompter.shown.size(), 1); // the open report's save question
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(session->reportNo(), "Master Templates");
    EXPECT_EQ(session->reportFolder(), folders.templates());
    // isOpen() covers both kinds of content, while the two calls after it tell a report from the
    // templates.
    EXPECT_TRUE(session->isOpen());
    EXPECT_TRUE(session->isMasterTemplatesOpen());
    EXPECT_FALSE(session->isReportOpen());
    // Templates carry no report number; it is filled in when a report is made from them.
    EXPECT_EQ(documents.section(1).documentElement().attribute("reportno"), "");

    documents.section(1).documentElement().setAttribute("name", "Roofs");
    // While the templates are open, the session's folder is the templates folder, so an ordinary
    // save changes what later reports start from.
    session->save();
    XmlDocument roofing;
    roofing.load(folders.templates() + "/roofing.xml");
    EXPECT_EQ(roofing.documentElement().attribute("name"), "Roofs");
    EXPECT_TRUE(temporaryCopies(folders.templates()).isEmpty());

    // An edited master template survives the next start.
    folders.prepare();
    // prepare() has to leave template files that already exist alone, or the user's edit would be
    // lost here.
    roofing.load(folders.templates() + "/roofing.xml");
    EXPECT_EQ(roofing.documentElement().attribute("name"), "Roofs");
}

TEST_F(ReportSessionTest, FinishedReportFollowsTheGeneralDocument) {
    const QString reportNo = bookSavedAndClosed();
    XmlDocument general;
    general.load(reportFile(reportNo, "general.xml"));
    general.documentElement().setChildValue("Completed", "YES");
    // Only the file is changed, not the index record, so the flag seen after opening must come
    // from the general document.
    general.save(reportFile(reportNo, "general.xml"));
    session->open(0);
    EXPECT_TRUE(session->finishedReportAvailable());

    prompter.answer({PromptAnswer::No});
    session->close();
    EXPECT_FALSE(session->finishedReportAvailable());
    book("Bob");
    EXPECT_FALSE(session->finishedReportAvailable());
    session->markReportCompleted();
    EXPECT_TRUE(session->finishedReportAvailable());
    EXPECT_EQ(GeneralInfo(documents.general()).root().childValue("Completed"), "Yes");
    // Marking also sets the index record and writes the index file without a save. Bob's report is
    // the second booked, hence position 1.
    TInspections stored;
    stored.loadFromFile(folders.reportsFile());
    EXPECT_TRUE(stored.item(1).Completed);
}
