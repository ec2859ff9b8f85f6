/*
 * Drives the inspection page the way a user would, through clicks, keys and focus changes, and
 * then looks at the widgets, the report document and the recorded fakes. The fixture loads a small
 * section into the report documents, and a section editor shared by the page and the tests works
 * on it. Selections go from categories to components to narratives, and edits travel from a widget
 * through the editor into the XML, with a temporary copy saved to a scratch folder. Prompts and
 * spelling checks are captured by test doubles, so a test can assert their exact text, order and
 * number. Dialogs are filled from a form, operated, and then read back through their results.
 */
#include "editor/sectioneditor.h"
#include "editor/ui/guardedfields.h"
#include "editor/ui/inspectpage.h"
#include "editor/ui/itemdialogs.h"
#include "editor/ui/spellcheck.h"
#include "fakes.h"
#include "store/reportdocuments.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvcontrols.h"
#include "support/ui/zvedit.h"
#include "support/ui/zvlistview.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

using L = SectionList;

// Records which fields were checked and whether with a completion message.
class RecordingSpellCheck : public SpellCheck {
public:
    bool check(QTextEdit* field, bool message) override { return record(field, message); }
    bool check(QPlainTextEdit* field, bool message) override { return record(field, message); }
    bool check(QLineEdit* field, bool message) override { return record(field, message); }
    void watch(QTextEdit*) override {}
    void watch(QPlainTextEdit* field) override { watched << field->objectName(); }
    void configure() override {}

    QStringList checks; // objectName + ":" + completion message
    QStringList watched;

private:
    // Every overload of check ends here, so the list keeps the order of the calls across all field
    // types. The result is always true, so a caller never sees a check that was broken off.
    bool record(QWidget* field, bool message) {
        checks << field->objectName() + (message ? ":message" : ":silent");
        return true;
    }
};

// The tests address this tree by position: category 0 is General, 1 is Observations and 2 is
// observations, so {1, 0, 0} is the narrative "Loose". The spellings matter: "yes" against "Yes",
// and "Observations" against "observations", are pairs that differ only in case and are expected
// to behave differently.
const char* const kSection = R"(<?xml version="1.0" encoding="UTF-8"?>
<Section name="Roofing">
	<General name="General">
		<Component name="Scope" required="yes"><Narrative name="N1" chk="yes">one</Narrative></Component>
		<Component name="Capital" required="Yes"/>
	</General>
	<Observations name="Observations">
		<Component name="Flashing"><Narrative name="Loose" chk="no" advise="Monitor" style="9">Loose</Narrative></Component>
	</Observations>
	<Observations name="observations">
		<Component name="Lower"><Narrative name="l1" chk="no">lower</Narrative></Component>
	</Observations>
</Section>
)";

class InspectPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Loaded before the section is shown, so the lists start out with its three categories.
        documents.section(1).loadFromData(QByteArray(kSection));
        editor.showSection(1);
        page.resize(1200, 700);
        page.show();
        // Focus moves only inside the active window.
        page.activateWindow();
        // A fatal failure in SetUp makes gtest skip the test body, so no focus test runs in a
        // window that never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }
    TzvListView* list(L which) const { return page.list(which); }
    // Works from the top list down, because the rows of each lower list belong to the selection
    // above it. A level left at -1 is not touched: select(0) picks a category only, select(0, 1)
    // also picks its second component.
    void select(int category, int component = -1, int narrative = -1) {
        list(L::Categories)->selectRow(category);
        if (component >= 0)
            list(L::Components)->selectRow(component);
        if (narrative >= 0)
            list(L::Narratives)->selectRow(narrative);
    }
    // Finds a widget by its object name, so renaming one in the page or a dialog breaks these
    // tests. The check is an EXPECT because gtest's fatal assertions need a function that returns
    // void; the failure message carries the name that was not found.
    template <typename T> T* child(QWidget* parent, const char* name) const {
        T* widget = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The order of these members matters: the editor and the page are built from references to the
    // ones above them, and destruction runs in reverse, so the page goes first and the documents
    // outlive both.
    QTemporaryDir folder;
    ReportDocuments documents;
    test::FakePrompter prompter;
    RecordingSpellCheck spelling;
    bool autoSpellCheck = false;
    // The callback saves whichever document the editor names to one fixed file in the scratch
    // folder, which lets a test prove that a change was secured by looking for that file.
    SectionEditor editor{
        documents,
        [this](int d) { documents.document(d).save(QDir(folder.path()).filePath("roofing.~xml")); },
        prompter};
    // The lambda reads the flag at each call, so a test can switch automatic checking on or off
    // after the page has been built.
    InspectPage page{editor, spelling, prompter, [this] { return autoSpellCheck; }};
};

TEST_F(InspectPageTest, ListsShowTheRowsWithRequiredInRed) {
    EXPECT_EQ(list(L::Categories)->rowCount(), 3);
    select(0);
    ASSERT_EQ(list(L::Components)->rowCount(), 2);
    EXPECT_EQ(list(L::Components)->rows().textColor(0), QColor(Qt::red));
    EXPECT_FALSE(list(L::Components)->rows().textColor(1).isValid()); // "Yes" is drawn black
    select(0, 0);
    EXPECT_TRUE(list(L::Narratives)->checkboxes());
    EXPECT_TRUE(list(L::Narratives)->rows().isChecked(0));
}

TEST_F(InspectPageTest, EnableRulesFollowTheCategory) {
    auto* advise = child<QComboBox>(&page, "edtAdvise");
    auto* photo = child<QPushButton>(&page, "btnAddPhoto");
    auto* spell = child<QPushButton>(&page, "btnCheckSpelling");
    // Nothing is selected yet, so the fields that act on a narrative start out disabled or
    // read-only.
    EXPECT_FALSE(advise->isEnabled());
    EXPECT_FALSE(spell->isEnabled());
    EXPECT_TRUE(page.narrativeEditor()->isReadOnly());
    select(1, 0, 0);
    EXPECT_TRUE(advise->isEnabled());
    EXPECT_TRUE(photo->isEnabled());
    EXPECT_EQ(advise->currentText(), QStringLiteral("Monitor"));
    EXPECT_EQ(page.narrativeEditor()->toPlainText(), QStringLiteral("Loose"));
    EXPECT_FALSE(page.narrativeEditor()->isReadOnly());
    select(2, 0, 0); // "observations" in lower case
    EXPECT_FALSE(advise->isEnabled());
    EXPECT_FALSE(photo->isEnabled());
    EXPECT_TRUE(spell->isEnabled());
    // This narrative has no advise attribute, so the "Monitor" shown for the previous one must
    // have been cleared.
    EXPECT_EQ(advise->currentText(), QString());
}

TEST_F(InspectPageTest, TickingAndTheSummaryBoxWriteTheNarrative) {
    select(1, 0, 0);
    // The narrative starts with chk="no", so one toggle has to give "yes".
    list(L::Narratives)->toggleCheck(0);
    EXPECT_EQ(elementAt(documents.section(1), {1, 0, 0}).attribute("chk"), QStringLiteral("yes"));
    child<QCheckBox>(&page, "edtAddToSummary")->click();
    EXPECT_EQ(elementAt(documents.section(1), {1, 0, 0}).attribute("addsum"), QStringLiteral("yes"));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath("roofing.~xml")));
}

TEST_F(InspectPageTest, LeavingTheEditorWritesAndChecksOnlyWithAutoSpellCheck) {
    // The second pass continues from the first. With checking off, "y" typed at the start of "one"
    // gives "yone"; with it on, the caret still stands after the "y", so "x" gives "yxone". The
    // text is written in both passes, and only the spelling check depends on the flag.
    for (bool on : {false, true}) {
        autoSpellCheck = on;
        spelling.checks.clear();
        select(0, 0, 0);
        GuardedMemo* memo = page.narrativeEditor();
        memo->setFocus();
        QTest::keyClicks(memo, on ? "x" : "y");
        // Moving the focus away is what makes the page write the memo's text into the report.
        list(L::Categories)->setFocus();
        EXPECT_EQ(spelling.checks, on ? QStringList{"edtNarrative:silent"} : QStringList{}) << on;
        EXPECT_EQ(elementAt(documents.section(1), {0, 0, 0}).value(),
                  on ? QStringLiteral("yxone") : QStringLiteral("yone"));
    }
    // The button asks for a completion message, whereas leaving the field checks silently.
    child<QPushButton>(&page, "btnCheckSpelling")->click();
    EXPECT_EQ(spelling.checks.last(), QStringLiteral("edtNarrative:message"));
}

TEST_F(InspectPageTest, UndoKeysTakeBackTypedTextFirstThenTheReportsChanges) {
    QSignalSpy history(&page, &InspectPage::historyRequested);
    select(0, 0, 0);
    GuardedMemo* memo = page.narrativeEditor();
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, " more");
    // A single undo takes back all five typed characters, and the memo handles it alone, so no
    // history request is emitted.
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), "one") << "the typed text goes first";
    EXPECT_EQ(history.count(), 0);
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(memo->toPlainText(), "one more") << "and comes back";
    EXPECT_EQ(history.count(), 0);

    list(L::Categories)->setFocus(); // written into the report
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(history.count(), 2) << "nothing typed since: the report's history";
    // The signal's argument gives the direction: true for undo, false for redo.
    EXPECT_EQ(history[0][0].toBool(), true);
    EXPECT_EQ(history[1][0].toBool(), false);
    EXPECT_EQ(memo->toPlainText(), "one more");
}

TEST_F(InspectPageTest, AngleBracketsAreRefusedTypedOrPasted) {
    select(1, 0, 0);
    GuardedMemo* memo = page.narrativeEditor();
    memo->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("a <b> c"));
    memo->paste();
    QTest::keyClicks(memo, "<");
    // The paste is refused as a whole: even the harmless "a " and " c" around the brackets do not
    // arrive.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Loose"));
    auto* location = child<QComboBox>(&page, "edtLocation");
    location->lineEdit()->setFocus();
    location->lineEdit()->paste();
    QTest::keyClicks(location->lineEdit(), ">");
    QCoreApplication::processEvents();
    EXPECT_EQ(location->currentText(), QString());
    // One message for each refusal: a paste and a key press in the memo, then the same two in the
    // location field.
    ASSERT_EQ(prompter.shown.size(), 4);
    for (const PromptMessage& message : prompter.shown) {
        EXPECT_EQ(message.caption, QStringLiteral("Tolvane Editor"));
        EXPECT_EQ(message.text, QStringLiteral("Text cannot contain these characters: <>"));
        EXPECT_EQ(message.icon, PromptIcon::Information);
    }
}

TEST_F(InspectPageTest, NarrativeDialogShowsAndSavesTheStyle) {
    TfrmNarrative& dialog = page.narrativeDialog();
    select(1, 0, 0);
    auto form = editor.prepareEditNarrative();
    ASSERT_TRUE(form);
    dialog.setForm(*form); // style "9"
    dialog.show();
    for (const char* box : {"edtBold", "edtItalic", "edtUnderline"})
        EXPECT_FALSE(child<QCheckBox>(&dialog, box)->isChecked()) << box;
    EXPECT_FALSE(child<QWidget>(&dialog, "GroupBox1")->isEnabled());
    child<QCheckBox>(&dialog, "edtItalic")->click();
    EXPECT_TRUE(child<QWidget>(&dialog, "Memo")->font().italic());
    // Switched on just before saving, so that the list compared below comes from save() itself.
    autoSpellCheck = true;
    dialog.save();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The stored 9 ticked none of the three boxes, and ticking italic alone gives 2, so nothing of
    // the old value is carried over.
    EXPECT_EQ(dialog.form().style, 2);
    EXPECT_EQ(spelling.checks, QStringList({"edtNewNarrative:silent", "edtHint:silent", "Memo:silent"}));
}

TEST_F(InspectPageTest, DialogsRefuseBlankNamesAndCheckSpellingOnce) {
    TfrmNewComponent& dialog = page.componentDialog();
    dialog.setForm({});
    dialog.show();
    // Spaces alone count as blank: save() prompts and leaves the dialog open.
    child<QLineEdit>(&dialog, "edtNewComponent")->setText(QStringLiteral("   "));
    dialog.save();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Component name cannot be blank?"));
    EXPECT_EQ(prompter.shown[0].caption, QStringLiteral("Add Component"));
    EXPECT_TRUE(dialog.isVisible());
    // Only the last field is checked with a message, so the user gets one completion notice
    // instead of three.
    dialog.spellCheck();
    EXPECT_EQ(spelling.checks,
              QStringList({"edtNewComponent:silent", "edtSystem:silent", "edtHint:message"}));
    child<QLineEdit>(&dialog, "edtNewComponent")->setText(QStringLiteral("  Gutters"));
    dialog.save();
    // The blank test does not trim what is kept: the leading spaces are still in the form's name.
    EXPECT_EQ(dialog.form().name, QStringLiteral("  Gutters"));
}

TEST_F(InspectPageTest, ChoosingASiblingMeansBefore) {
    select(0);
    auto form = editor.prepareAddComponent();
    TfrmNewComponent& dialog = page.componentDialog();
    dialog.setForm(*form);
    EXPECT_TRUE(child<QRadioButton>(&dialog, "rbLast")->isChecked());
    auto* siblings = child<QComboBox>(&dialog, "cbComponents");
    EXPECT_EQ(siblings->count(), 2);
    siblings->setCurrentIndex(1);
    // Qt emits activated only when the user picks an entry, not for setCurrentIndex, so the test
    // emits it by hand.
    emit siblings->activated(1);
    EXPECT_TRUE(child<QRadioButton>(&dialog, "rbBefore")->isChecked());
    EXPECT_EQ(dialog.form().position.index(), 1);
}

TEST_F(InspectPageTest, MoveMenuNeedsASelectedRow) {
    select(0);
    // With only a category selected, neither lower list has a row to move, so both calls return
    // false.
    EXPECT_FALSE(page.prepareMove(L::Narratives));
    EXPECT_FALSE(page.prepareMove(L::Components));
    select(0, 1);
    EXPECT_TRUE(page.prepareMove(L::Components));
    TfrmMove& dialog = page.moveDialog();
    dialog.show();
    EXPECT_TRUE(child<QRadioButton>(&dialog, "rbLast")->isChecked());
    child<QRadioButton>(&dialog, "rbFirst")->click();
    dialog.accept();
    // "Capital" moves from row 1 to row 0, and the selection follows it there.
    editor.move(L::Components, dialog.position());
    EXPECT_EQ(list(L::Components)->rows().text(0, 0), QStringLiteral("Capital"));
    EXPECT_EQ(list(L::Components)->selectedRow(), 0);
}

} // namespace
} // namespace tavistra
