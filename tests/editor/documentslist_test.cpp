/*
 * Exercises the editing of a report's document list: entries are added, updated, ticked and
 * deleted through DocumentsEditor, and the results are read back from the XML, the temporary copy,
 * the documents folder and the master list on disk. The fixture books a report and fills the
 * editor before each test. The prompter answers from a script and keeps each message, so refusals
 * are checked by their text. Two plain tests cover the numbering of file names and the form's file
 * field without any report.
 */
#include "../store/sessionfixture.h"
#include "editor/documentslist.h"
#include "support/error.h"

#include <gtest/gtest.h>

namespace tavistra {
namespace {

class DocumentsListTest : public test::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        book();
        editor.refill();
        // Counted before any test adds something, since the shipped master list may already have
        // entries; the tests compare against this number.
        masterBefore = masterEntries().size();
        source = dir.filePath(QStringLiteral("manual.pdf"));
        test::writeAll(source, "%PDF-1.4 the manual");
    }
    // The first three members are callbacks that ask the session when they are called, so a test
    // may close the report or open the master templates after the editor was built. The two
    // folders are fixed at construction.
    DocumentsContext context() {
        return {[this] { return session->isOpen(); }, [this] { return session->isMasterTemplatesOpen(); },
                [this] { session->saveTemporaryCopy(ReportDocuments::kDocuments); }, folders.documents(),
                folders.templates()};
    }
    static DocumentEntry entry(const QString& file, const QString& reference = referenceInclude()) {
        DocumentEntry e;
        e.title = QStringLiteral("Furnace manual");
        e.topic = QStringLiteral("Heating");
        e.reference = reference;
        e.checked = true;
        e.file = file;
        return e;
    }
    QList<XmlElement> entries() const { return documents.documentsList().documentElement().children(); }
    // Loads the file anew on each call, so the result is what has reached the disk and not what an
    // editor holds in memory. `master` is mutable because of this reload.
    QList<XmlElement> masterEntries() const {
        master.load(QDir(folders.templates()).filePath(QStringLiteral("documents.xml")));
        return master.documentElement().children();
    }
    QString temporaryCopy() const {
        return QString::fromUtf8(test::readAll(session->temporaryCopyPath(ReportDocuments::kDocuments)));
    }
    static QStringList childTags(const XmlElement& element) {
        QStringList tags;
        for (const XmlElement& child : element.children())
            tags << child.name();
        return tags;
    }

    // Built from members of the base fixture, which are complete by the time this initializer
    // runs. SetUp then fills the rows once a report exists.
    DocumentsEditor editor{documents, context(), prompter};
    mutable XmlDocument master;
    qsizetype masterBefore = 0;
    QString source;
};

// The number goes before the last dot only: "guide.tar.gz" with 2 becomes "guide.tar-2.gz". A
// leading dot does not start an extension, so ".hidden" gets its number at the end, and a closing
// dot counts as an empty extension: "a.b." with 3 gives "a.b-3.".
TEST(DocumentNames, NumberGoesBeforeTheExtension) {
    const struct {
        const char* name;
        int number;
        const char* expected;
    } cases[] = {
        {"manual.pdf", 1, "manual-1.pdf"},     {"manual.pdf", 12, "manual-12.pdf"},
        {"guide.tar.gz", 2, "guide.tar-2.gz"}, {"README", 1, "README-1"},
        {".hidden", 1, ".hidden-1"},           {"a.b.", 3, "a.b-3."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberedFileName(QLatin1String(c.name), c.number), QLatin1String(c.expected)) << c.name;
}

TEST_F(DocumentsListTest, SameFileAddedThreeTimesGetsFreeNamesAndReachesTheMasterList) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(editor.add(entry(source)));
    // Takes the last three, as the booked report can bring entries of its own.
    const QList<XmlElement> added = entries().mid(entries().size() - 3);
    QStringList stored;
    for (const XmlElement& element : added)
        stored << element.childValue(QStringLiteral("File"));
    EXPECT_EQ(stored, QStringList({"manual.pdf", "manual-1.pdf", "manual-2.pdf"}));
    for (const QString& name : stored)
        EXPECT_EQ(test::readAll(QDir(folders.documents()).filePath(name)), "%PDF-1.4 the manual");
    // Three copies and no more, hidden files included, so no partial or temporary file of the
    // copying stays behind.
    EXPECT_EQ(QDir(folders.documents()).entryList(QDir::Files | QDir::Hidden).size(), 3); // nothing left over

    const XmlElement first = added.first();
    // All the children are written in this fixed order, including those the entry left empty, such
    // as ISBN.
    EXPECT_EQ(childTags(first),
              QStringList({"Title", "Topic", "Publisher", "ISBN", "Cost", "Website", "File"}));
    EXPECT_EQ(first.attribute("reference"), "Include");
    EXPECT_EQ(first.attribute("chk"), "yes");
    // Cost and website were not set in entry(), so these are the values given to a new document.
    EXPECT_EQ(first.childValue("Cost"), "$0.00");
    EXPECT_EQ(first.childValue("Website"), "http://");
    EXPECT_TRUE(temporaryCopy().contains("manual-2.pdf")); // secured at once

    // Each add also appends to the master list, so it grows by three and ends with the third name.
    const QList<XmlElement> inMaster = masterEntries();
    ASSERT_EQ(inMaster.size(), masterBefore + 3);
    EXPECT_EQ(inMaster.last().childValue("File"), "manual-2.pdf");
    EXPECT_EQ(inMaster.last().childValue("Title"), "Furnace manual");
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(DocumentsListTest, LinkNeedsNoFileAndCopiesNothing) {
    // The empty file name would be refused for any entry that needs a copy; for a link it is
    // replaced by fixed text.
    ASSERT_TRUE(editor.add(entry(QString(), referenceLink())));
    EXPECT_EQ(entries().last().childValue("File"), "Not Applicable");
    EXPECT_TRUE(QDir(folders.documents()).isEmpty());
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(DocumentsListTest, RefusedFilesAddNothing) {
    const qsizetype before = entries().size();
    // Not a file: told so, the dialog stays open.
    for (const QString& path : {QString(), dir.filePath("missing.pdf"), dir.path()}) {
        // Cleared in each round so that the size check sees the one message of this path. The
        // three paths are an empty name, a file that does not exist and a folder.
        prompter.shown.clear();
        EXPECT_FALSE(editor.add(entry(path)));
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].text, "Not a valid filename. File does not exist.  ");
        EXPECT_EQ(prompter.shown[0].caption, "Add Document");
    }
    // A copy that cannot be written: told with its reason, and no entry names the missing copy.
    prompter.shown.clear();
    // With the target folder gone the source is still valid, so the add passes the file check and
    // fails at the copying.
    ASSERT_TRUE(QDir(folders.documents()).removeRecursively());
    EXPECT_FALSE(editor.add(entry(source)));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Error);
    EXPECT_TRUE(prompter.shown[0].text.contains("manual.pdf")) << prompter.shown[0].text.toStdString();
    // Neither list may have grown, which holds only if the copy is made before the entries are
    // written.
    EXPECT_EQ(entries().size(), before);
    EXPECT_EQ(masterEntries().size(), masterBefore);
}

TEST_F(DocumentsListTest, StoredNameIsTheSourcesBareName) {
    // Both the folder and the file begin with two dots but are ordinary names; a check that merely
    // looked for ".." in the path would wrongly refuse them. A path whose last part is exactly
    // ".." has no usable file name and throws.
    const QString sub = dir.filePath("in/..sub");
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString odd = QDir(sub).filePath("..notes.txt");
    test::writeAll(odd, "notes");
    EXPECT_EQ(storeDocumentFile(odd, folders.documents()), "..notes.txt");
    EXPECT_TRUE(QFileInfo::exists(QDir(folders.documents()).filePath("..notes.txt")));
    EXPECT_THROW(storeDocumentFile(dir.filePath("in/.."), folders.documents()), Error);
}

TEST_F(DocumentsListTest, UpdateToLinkKeepsTheCopyAndCreatesMissingChildren) {
    ASSERT_TRUE(editor.add(entry(source)));
    // Needed before the rows are used: the new entry has to be among them, and it is the last one.
    editor.refill();
    const int row = static_cast<int>(editor.rows().size()) - 1;
    // Takes the child out of the report's own XML, so the update has to create it again to store
    // the publisher.
    editor.rows().at(row).element.findChild("Publisher").remove();
    DocumentEntry changed = readDocumentEntry(editor.rows().at(row).element);
    EXPECT_EQ(changed.file, "manual.pdf");
    changed.reference = referenceLink();
    changed.publisher = QStringLiteral("Maker Inc.");
    changed.checked = false;
    // Changing to a link drops the file name from the entry, but the copy stays in the documents
    // folder.
    editor.update(row, changed);
    const XmlElement element = entries().last();
    EXPECT_EQ(element.childValue("File"), "Not Applicable");
    EXPECT_EQ(element.childValue("Publisher"), "Maker Inc.");
    EXPECT_EQ(element.attribute("reference"), "Link");
    EXPECT_EQ(element.attribute("chk"), "no");
    EXPECT_TRUE(QFileInfo::exists(QDir(folders.documents()).filePath("manual.pdf")));
    EXPECT_EQ(masterEntries().size(), masterBefore + 1); // updates stay in the report
}

TEST_F(DocumentsListTest, RowsShowEntriesAsStored) {
    // The first entry lacks a reference, title and website and has an empty File; the second lacks
    // a topic and cost. Rows show a missing child and an empty one alike as empty text, without
    // the defaults the dialog puts in.
    documents.documentsList().loadFromData(R"(<?xml version="1.0"?>
<Documents>
	<Document chk="yes"><Topic>Roof</Topic><File></File><Cost>$5.00</Cost></Document>
	<Document reference="Attach" chk="no"><Title>Guide</Title><Website>http://x</Website></Document>
</Documents>)");
    editor.refill();
    ASSERT_EQ(editor.rows().size(), 2);
    EXPECT_EQ(editor.rows()[0].texts, QStringList({"", "Roof", "", "", "", "", "$5.00", ""}));
    EXPECT_TRUE(editor.rows()[0].checked);
    EXPECT_EQ(editor.rows()[1].texts, QStringList({"Guide", "", "Attach", "", "", "", "", "http://x"}));
    EXPECT_FALSE(editor.rows()[1].checked);

    editor.setChecked(1, true);
    EXPECT_EQ(entries()[1].attribute("chk"), "yes");
    // Ticking a row is written to the temporary copy at once, with no separate save.
    EXPECT_TRUE(temporaryCopy().contains(R"(reference="Attach" chk="yes")"));

    // The dialog reads defaults for what is empty; an unknown reference shows "Include", none shows none.
    EXPECT_EQ(readDocumentEntry(entries()[0]).reference, "");
    EXPECT_EQ(readDocumentEntry(entries()[0]).website, "http://");
    // entries() returns a new list each time, but its elements refer to the same document, so this
    // change is seen by the next call.
    entries()[0].setAttribute("reference", "Other");
    EXPECT_EQ(readDocumentEntry(entries()[0]).reference, "Include");
}

TEST_F(DocumentsListTest, DeleteAsksFirst) {
    const qsizetype before = editor.rows().size();
    ASSERT_GT(before, 1);
    // Only the first question has a scripted answer. The second remove finds the script empty and
    // gets the prompter's default, Yes.
    prompter.answer({PromptAnswer::No});
    EXPECT_FALSE(editor.remove(0));
    EXPECT_EQ(entries().size(), before);
    EXPECT_TRUE(editor.remove(0));
    EXPECT_EQ(prompter.shown.last().text, "Are you sure you want to delete this document from the list?  ");
    EXPECT_EQ(entries().size(), before - 1);
    // A row of -1 stands for no selection; it is refused with a message instead of a question.
    EXPECT_FALSE(editor.remove(-1));
    EXPECT_EQ(prompter.shown.last().text, "Cannot delete document. Select a document first.  ");
}

TEST_F(DocumentsListTest, WithoutAReportNothingStarts) {
    // Queued before close() so that a question asked there gets No rather than the default Yes.
    // Clearing the messages afterwards leaves only those of the editor to compare.
    prompter.answer({PromptAnswer::No});
    session->close();
    prompter.shown.clear();
    editor.refill();
    EXPECT_TRUE(editor.rows().isEmpty());
    // canAdd and canEdit tell the user the reason themselves, so each call leaves one message. Row
    // 0 does not exist either, but the missing report is what gets reported.
    EXPECT_FALSE(editor.canAdd());
    EXPECT_FALSE(editor.canEdit(0));
    EXPECT_EQ(prompter.texts(), QStringList({"Cannot add document. Open a report first.  ",
                                             "Cannot update document. Open a report first.  "}));
}

TEST_F(DocumentsListTest, MasterListOnlyOnceOrToldWhenMissing) {
    prompter.answer({PromptAnswer::No});
    // From here the list being edited is the master list itself. An add must therefore put in one
    // entry, not a second one for the master, and the file on disk stays as it was.
    session->openMasterTemplates();
    editor.refill();
    const qsizetype before = entries().size();
    ASSERT_TRUE(editor.add(entry(QString(), referenceLink())));
    EXPECT_EQ(entries().size(), before + 1);
    EXPECT_EQ(masterEntries().size(), masterBefore); // the file changes when the templates are saved

    prompter.answer({PromptAnswer::No});
    // Goes back to a report, where an add would normally reach the master file that is removed
    // next.
    book();
    ASSERT_TRUE(QFile::remove(QDir(folders.templates()).filePath("documents.xml")));
    prompter.shown.clear();
    // The document is already in the report, so a missing master file gives a message but not a
    // failure.
    EXPECT_TRUE(editor.add(entry(source)));
    EXPECT_EQ(prompter.texts(),
              QStringList({"Master document file could not be found. Master template not updated.  "}));
}

TEST(DocumentForm, FileFieldFollowsReferenceAndMode) {
    DocumentForm form;
    using M = DocumentForm::Mode;
    EXPECT_TRUE(form.start(M::Add, QString()).enabled);
    // The form remembers this path: changing to a link replaces the shown text, and changing back
    // to an attachment brings the path back.
    form.fileChosen("/tmp/a.pdf");
    auto field = form.referenceChanged(referenceLink(), "/tmp/a.pdf");
    EXPECT_EQ(field.text, "Not Applicable");
    EXPECT_FALSE(field.enabled);
    field = form.referenceChanged(referenceAttach(), field.text);
    EXPECT_EQ(field.text, "/tmp/a.pdf");
    EXPECT_TRUE(field.enabled);

    // Starting again in update mode forgets the path chosen above, so the later change of
    // reference does not bring "/tmp/a.pdf" back.
    field = form.start(M::Update, "Not Applicable");
    EXPECT_FALSE(field.enabled);
    field = form.referenceChanged(referenceInclude(), field.text);
    EXPECT_EQ(field.text, "Not Applicable"); // a link stays without a file in update mode
    EXPECT_FALSE(field.enabled);
}

} // namespace
} // namespace tavistra
