/*
 * Drives the Documents page and the summary viewer through a real main window, a booked report and
 * the dialogs a user would see. The fixture shows the window, prepares the data folders, books the
 * report and moves to the Documents page before taking its list. Dialogs block the code that opens
 * them, so the tests queue a timer beforehand that fills in or closes the dialog from inside its
 * event loop. Results are read from the list, from the document tree behind it and from the
 * viewer's text.
 */
#include "app/ui/documentswiring.h"
#include "app/ui/mainwindow.h"
#include "editor/documentslist.h"
#include "editor/ui/documentspage.h"
#include "editor/ui/summaryviewer.h"
#include "fakes.h"
#include "store/inspections.h"
#include "store/reportsession.h"
#include "support/registry.h"
#include "support/ui/zvlistview.h"
#include "testpaths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

class DocumentsWiringTest : public ::testing::Test {
protected:
    // Stored window settings are cleared first, so an earlier run cannot affect the layout. The
    // wiring exists before the report is booked, and the window is shown at a fixed size because a
    // later test clicks at pixel positions.
    void SetUp() override {
        ASSERT_TRUE(appData.isValid());
        openRegistryKey(QStringLiteral("Software\\Orlenwick\\Tavistra\\Main"))->remove(QString());
        form = std::make_unique<TForm1>(workspace);
        wiring = new DocumentsWiring(*form, workspace);
        form->resize(1200, 700);
        form->show();
        workspace.folders().prepare();
        TInspections::TItem record;
        record.FirstName1 = QStringLiteral("Ann");
        record.InspectDate = QStringLiteral("3/14/26");
        record.InspectTime = QStringLiteral("11:00 PM");
        workspace.session().bookNewReport(record);
        form->followLink(Navigation::kDocuments);
        list = wiring->page().list();
    }

    // Fills the document dialog when it opens and saves it.
    void addThroughDialog(const QString& title, const QString& reference, const QString& file) {
        // The click on Add does not return until the dialog closes, so this must be queued before
        // it. The values are captured by copy for use when the timer fires.
        QTimer::singleShot(0, [=] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Add Document");
            dialog->findChild<QLineEdit*>("edtTitle")->setText(title);
            dialog->findChild<QComboBox*>("edtReference")->setCurrentText(reference);
            // A null file leaves the edit as the dialog set it up, which suits a link that has no
            // file.
            if (!file.isNull())
                dialog->findChild<QLineEdit*>("edtFile")->setText(file);
            dialog->findChild<QPushButton*>("btnSave")->click();
        });
        form->findChild<QPushButton*>("btnDocumentAdd")->click();
    }
    // Searches the rows in their displayed order, so the result holds only until the next sort or
    // insertion. Gives -1 when no row has the title.
    int rowOfTitle(const QString& title) const {
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->rows().text(row, 0) == title)
                return row;
        return -1;
    }

    QTemporaryDir appData;
    test::FakePrompter prompter;
    test::FakeDesktop desktop;
    test::FakePacer pacer;
    Workspace workspace{DataFolders(appData.path(), test::resourcesDir()), prompter, desktop, pacer};
    std::unique_ptr<TForm1> form;
    DocumentsWiring* wiring = nullptr;
    TzvListView* list = nullptr;
};

TEST_F(DocumentsWiringTest, PageListsAddsAndChecksTheOpenReportsDocuments) {
    QStringList captions;
    for (int column = 0; column < list->header()->count(); ++column) {
        captions << list->rows().columnCaption(column);
        // The sections may be wider than the table says, since columns can be stretched to fill
        // the list, but not narrower.
        EXPECT_GE(list->header()->sectionSize(column), documentColumns()[column].width);
    }
    EXPECT_EQ(captions,
              QStringList({"Title", "Topic", "Reference", "File", "Publisher", "ISBN", "Cost", "Website"}));
    // A new report already lists documents from the templates. Later counts and positions are
    // taken relative to this number.
    const int shipped = list->rowCount();
    ASSERT_GT(shipped, 0);

    const QString source = QDir(appData.path()).filePath("manual.pdf");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("pdf");
    file.close();
    // Cancelling writes nothing.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>("btnCancel")->click();
    });
    form->findChild<QPushButton*>("btnDocumentAdd")->click();
    EXPECT_EQ(list->rowCount(), shipped);
    EXPECT_TRUE(QDir(workspace.folders().documents()).isEmpty());

    // The same source file is added twice. The second copy must not replace the first, so it
    // becomes manual-1.pdf. A link has no file, and its column says "Not Applicable".
    addThroughDialog("Furnace", "Include", source);
    addThroughDialog("Furnace again", "Attach", source);
    addThroughDialog("Web page", "Link", QString());
    ASSERT_EQ(list->rowCount(), shipped + 3);
    // The entry added last is left selected, wherever it stands in the list.
    EXPECT_EQ(list->selectedRow(), rowOfTitle("Web page"));
    EXPECT_EQ(list->rows().text(rowOfTitle("Furnace again"), 3), "manual-1.pdf");
    EXPECT_EQ(list->rows().text(rowOfTitle("Web page"), 3), "Not Applicable");

    // A click in the check column writes the entry's check.
    list->sortBy(0);
    // Looked up after the sort, because sorting moves rows.
    const int row = rowOfTitle("Furnace");
    const QRect cell = list->visualRect(list->rows().index(row, 0));
    // Eight pixels in from the left edge of the first cell lands on the check box instead of the
    // title text.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    // The tree keeps entries in the order they were added, whatever the list's sort order. Furnace
    // was the first addition, so with shipped entries before it its zero-based position is exactly
    // shipped.
    const XmlElement entry = workspace.documents().documentsList().documentElement().children().at(shipped);
    EXPECT_EQ(entry.childValue("Title"), "Furnace");
    EXPECT_EQ(entry.attribute("chk"), "yes");
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join('|').toStdString();

    // Closing the report empties the page.
    prompter.answer({PromptAnswer::No});
    // Closing the changed report asks a question, so the answer has to be queued beforehand.
    workspace.session().close();
    EXPECT_EQ(list->rowCount(), 0);
}

// The observation is marked and given its text straight in the open section's tree, without
// saving. The viewer must therefore read the documents in memory.
TEST_F(DocumentsWiringTest, ViewSummaryItemsListsTheMarkedObservations) {
    const XmlElement observations =
        workspace.documents().section(1).documentElement().findChild("Observations");
    XmlElement narrative = observations.firstChild().firstChild();
    ASSERT_FALSE(narrative.isNull());
    narrative.setAttribute("addsum", "yes");
    narrative.setValue("Loose shingles");
    // Created before the command runs, since a spy records only signals emitted after it is
    // attached.
    QSignalSpy listed(&wiring->summaryViewer(), &TfrmSummary::listed);
    // Runs inside the viewer's event loop, waits up to five seconds for the listing to finish,
    // then accepts the viewer so that runCommand can return. The wait needs a signal that is still
    // to come, so it also shows that the viewer opens before its list is complete.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(listed.wait(5000));
        wiring->summaryViewer().accept();
    });
    form->runCommand(Command::ViewSummaryItems);
    ASSERT_EQ(listed.size(), 1);
    const QString shown = wiring->summaryViewer().textBox()->toPlainText();
    // The section's name comes first as a heading, with the marked text below it.
    EXPECT_TRUE(shown.startsWith(workspace.documents().section(1).documentElement().attribute("name")));
    EXPECT_TRUE(shown.contains("Loose shingles"));
}

} // namespace
} // namespace tavistra
