/*
 * Drives the section editor without a window: a small Roofing section is loaded as section 1, rows
 * are selected, edits are made, and the outcome is read from the row lists, the panel, the XML in
 * memory and the temporary copy on disk. Selection runs from category to component to narrative,
 * because each list is filled from the row chosen above it. Edits call back into the fixture,
 * which saves the copy, so what is shown can be compared with what is stored. Messages land in a
 * fake prompter that also answers questions. The last test checks the placing of a dialog by
 * itself.
 */
#include "editor/sectioneditor.h"
#include "fakes.h"
#include "store/reportdocuments.h"
#include "store/sectionprogress.h"
#include "support/error.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

using L = SectionList;

// A section with what the lists must skip or show specially.
const char* const kSection = R"(<?xml version="1.0" encoding="UTF-8"?>
<Section name="Roofing" reportno="R1">
	<General name="General">
		<Component name="Scope" system="Whole roof" required="yes" hint="Look up">
			<Narrative name="N1" chk="yes" hint="first hint">  Text one  </Narrative>
			<Narrative chk="yes">unnamed</Narrative>
			<Narrative name="N2" chk="YES">Text two</Narrative>
			<Narrative name="N3">Text three</Narrative>
		</Component>
		<Component name="Capital" required="Yes"/>
		<Component name="NoFlag"/>
		<Component required="yes"/>
	</General>
	<NoName>
		<Component name="Hidden"/>
	</NoName>
	<Observations name="Observations">
		<Component name="Flashing" required="no">
			<Narrative name="Loose" chk="no" advise="Repair / Replace" location="Attic" priority="Immediate" cost="Dependent" addsum="yes">Loose</Narrative>
			<Narrative name="Bare" chk="no">No recommendation yet</Narrative>
		</Component>
		<Component name="Empty" required="no"/>
	</Observations>
	<Limitations name="Limitations">
		<Component name="Access"><Narrative name="L1" chk="no">Limited</Narrative></Component>
	</Limitations>
	<Observations name="observations">
		<Component name="Lower"><Narrative name="l1" chk="no">lower</Narrative></Component>
	</Observations>
</Section>
)";

// Rows and element paths count differently. Rows hold only named elements, while an ElementPath
// counts every child element: Observations is row 1 but path {2}, because the element without a
// name before it is child 1. In the same way Limitations is row 2 but path {3}.
class SectionEditorTest : public ::testing::Test {
protected:
    // Some tests also call this between cases to put the section back to its first state.
    void SetUp() override {
        documents.section(1).loadFromData(QByteArray(kSection), copyPath());
        editor.showSection(1);
    }
    QString copyPath() const { return QDir(folder.path()).filePath(QStringLiteral("roofing.~xml")); }
    XmlDocument& doc() { return documents.section(1); }
    // The temporary copy as written, read back from its file.
    QString copied(const ElementPath& path, const QString& attribute) {
        // A new document is loaded on each call, so the answer comes from the file and not from
        // the editor's memory. An empty attribute name asks for the element's text.
        XmlDocument copy;
        copy.load(copyPath());
        const XmlElement element = elementAt(copy, path);
        return attribute.isEmpty() ? element.value() : element.attribute(attribute);
    }
    QStringList captions(L list) const {
        QStringList result;
        for (const SectionRow& row : editor.rows(list))
            result << row.caption;
        return result;
    }
    // A level left at -1 is not selected: select(0) picks a category and leaves components and
    // narratives without a selection. The levels must be chosen from the top down, as each fills
    // the next list.
    void select(int category, int component = -1, int narrative = -1) {
        editor.selectRow(L::Categories, category);
        if (component >= 0)
            editor.selectRow(L::Components, component);
        if (narrative >= 0)
            editor.selectRow(L::Narratives, narrative);
    }

    QTemporaryDir folder;
    ReportDocuments documents;
    test::FakePrompter prompter;
    // Declared after documents and prompter because it is built from them.
    SectionEditor editor{documents,
                         [this](int document) {
                             // The editor reports a document number and not a section number;
                             // section 1 has to arrive as kFirstSection, or the wrong file would
                             // be secured.
                             EXPECT_EQ(document, ReportDocuments::kFirstSection);
                             documents.document(document).save(copyPath());
                         },
                         prompter};
};

TEST_F(SectionEditorTest, ListsOnlyNamedElementsWithTheirFlags) {
    // The element without a name is skipped, and the two spellings of observations stay separate
    // rows, since names are compared with their case.
    EXPECT_EQ(captions(L::Categories),
              QStringList({"General", "Observations", "Limitations", "observations"}));
    select(0);
    EXPECT_EQ(captions(L::Components), QStringList({"Scope", "Capital", "NoFlag"}));
    struct Case {
        int row;
        const char* required;
        bool red;
    };
    // "Yes" is not "yes": drawn black; a missing flag reads "no".
    for (const Case& c : {Case{0, "yes", true}, Case{1, "Yes", false}, Case{2, "no", false}}) {
        EXPECT_EQ(editor.rows(L::Components)[c.row].required, QLatin1String(c.required)) << c.row;
        EXPECT_EQ(editor.rows(L::Components)[c.row].isRequired(), c.red) << c.row;
    }
    select(0, 0);
    // The unnamed narrative between N1 and N2 is left out, so N2 is row 1 although it is child 2
    // of its component.
    EXPECT_EQ(captions(L::Narratives), QStringList({"N1", "N2", "N3"}));
    std::vector<bool> checked;
    for (const SectionRow& row : editor.rows(L::Narratives))
        checked.push_back(row.checked);
    EXPECT_EQ(checked, (std::vector<bool>{true, false, false})); // "YES" and a missing chk are unchecked
}

TEST_F(SectionEditorTest, PanelFollowsTheSelectedNarrativeAndItsCategory) {
    struct Case {
        int category, component, narrative;
        bool photos, recommendations;
        const char* advise;
        bool summary;
    };
    // Each row gives the selection, then whether photos and recommendations are enabled, the
    // advise text and the summary tick. The second case follows one with values in every field, so
    // a panel that was not reset would show up here.
    const Case cases[] = {
        {1, 0, 0, true, true, "Repair / Replace", true}, // Observations
        {1, 0, 1, true, true, "", false},                // no advise: empty, not the previous value
        {2, 0, 0, true, false, "", false},               // Limitations
        {3, 0, 0, false, false, "", false}, // "observations" in lower case is no observations category
        {0, 0, 0, false, false, "", false},
    };
    for (const Case& c : cases) {
        select(c.category, c.component, c.narrative);
        const NarrativePanel& panel = editor.panel();
        SCOPED_TRACE(c.category);
        EXPECT_TRUE(panel.narrativeSelected);
        // Spelling can be checked in every category, also where photos and recommendations are
        // disabled.
        EXPECT_TRUE(panel.checkSpellingEnabled);
        EXPECT_EQ(panel.photosEnabled, c.photos);
        EXPECT_EQ(panel.recommendationsEnabled, c.recommendations);
        EXPECT_EQ(panel.recommendations[0], QLatin1String(c.advise));
        EXPECT_EQ(panel.addToSummary, c.summary);
    }
    // Selecting a component or another category empties and disables the panel.
    editor.selectRow(L::Components, 0);
    // A panel built by default is the empty state, so one comparison covers all its fields.
    EXPECT_EQ(editor.panel(), NarrativePanel());
    // The last case left category 0 selected, so row 0 is Scope; its narratives are listed
    // although none is selected.
    EXPECT_EQ(editor.rows(L::Narratives).size(), 3);
    editor.selectRow(L::Categories, 0);
    EXPECT_TRUE(editor.rows(L::Narratives).isEmpty());
}

TEST_F(SectionEditorTest, SeverityIsSetShownAsAMarkAndUndone) {
    select(1, 0, 0);
    EXPECT_EQ(editor.panel().severity, Severity::None);
    // Loose carries recommendation values such as advise and location, while Bare has none, and
    // the mark shows that difference.
    EXPECT_TRUE(editor.rows(L::Narratives)[0].marks.recommendation);
    EXPECT_FALSE(editor.rows(L::Narratives)[1].marks.recommendation);

    editor.severityChosen(Severity::Major);
    EXPECT_EQ(copied({2, 0, 0}, "severity"), "major");
    EXPECT_EQ(editor.panel().severity, Severity::Major);
    EXPECT_EQ(editor.rows(L::Narratives)[0].marks.severity, Severity::Major);
    editor.severityChosen(Severity::None); // none takes the attribute away: older readers see nothing new
    EXPECT_FALSE(elementAt(doc(), {2, 0, 0}).hasAttribute("severity"));
    // Undoes the removal, so the attribute has to come back with the value it had before.
    editor.undoStack().undo();
    EXPECT_EQ(elementAt(doc(), {2, 0, 0}).attribute("severity"), "major");
    // A value no list offers (a user's own template) reads as none and is kept until changed.
    elementAt(doc(), {2, 0, 1}).setAttribute("severity", "urgent");
    // The value was put straight into the XML, past the editor; selecting the row makes the panel
    // read it.
    select(1, 0, 1);
    EXPECT_EQ(editor.panel().severity, Severity::None);
    EXPECT_EQ(elementAt(doc(), {2, 0, 1}).attribute("severity"), "urgent");
}

TEST_F(SectionEditorTest, ARequiredComponentIsOpenUntilOneOfItsNarrativesIsTicked) {
    // Replaces the fixture's section with one that has three components: one required and open,
    // one required and ticked, one optional. The section has to be shown again afterwards so that
    // the lists are built from the new content.
    documents.section(1).loadFromData(QByteArray(R"(<Section name="Roofing"><Description name="Description">
		<Component name="Covering" required="yes"><Narrative name="Shingles" chk="no">x</Narrative></Component>
		<Component name="Age" required="yes"><Narrative name="New" chk="yes">y</Narrative></Component>
		<Component name="Style" required="no"><Narrative name="Hip" chk="no">z</Narrative></Component>
	</Description></Section>)"),
                                      copyPath());
    editor.showSection(1);
    // Style is not required and does not count, which leaves two components; only Age has a ticked
    // narrative, hence 1/2.
    EXPECT_EQ(sectionProgress(doc()).text(), "1/2");
    select(0, 0);
    const auto open = [this] {
        std::vector<bool> result;
        for (const SectionRow& row : editor.rows(L::Components))
            result.push_back(row.isOpen());
        return result;
    };
    EXPECT_EQ(open(), (std::vector<bool>{true, false, false}));
    QList<int> editedSections;
    // Collects the section number from each signal, so the check below proves that one tick sends
    // exactly one signal, for section 1.
    QObject::connect(&editor, &SectionEditor::sectionEdited, [&](int section) { editedSections << section; });
    editor.setNarrativeChecked(0, true);
    EXPECT_EQ(open(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(sectionProgress(doc()).text(), "2/2");
    EXPECT_EQ(editedSections, QList<int>{1});
    // Undo takes the tick away again, and with it the component goes back to open.
    editor.undoStack().undo();
    EXPECT_EQ(open(), (std::vector<bool>{true, false, false}));
    const SectionProgress progress = sectionProgress(doc());
    // ASSERT, because the lines below index the list.
    ASSERT_EQ(progress.open.size(), 1);
    EXPECT_EQ(progress.open[0].category, "Description");
    EXPECT_EQ(progress.open[0].component, "Covering");
    // The Finish page's link opens the component.
    editor.selectRow(L::Categories, -1);
    // Finds the component by its names with no category selected beforehand, so it has to choose
    // the category itself before it can choose the component.
    EXPECT_TRUE(editor.selectComponent("Description", "Age"));
    EXPECT_EQ(editor.selectedRow(L::Components), 1);
    EXPECT_FALSE(editor.selectComponent("Description", "Gone"));
}

TEST_F(SectionEditorTest, PriorityStoredWithItsFormerSpellingShowsAsTheCorrectedEntry) {
    const QString former = QStringLiteral("Descretionary (improvements can be made but are not critical)");
    // Written to the XML before the row is selected, because selecting is what fills the panel.
    elementAt(doc(), {2, 0, 0}).setAttribute(QStringLiteral("priority"), former);
    select(1, 0, 0);
    // The panel keeps its recommendations in an array indexed by the enum, and an enum class needs
    // the cast.
    const QString shown = editor.panel().recommendations[static_cast<size_t>(Recommendation::Priority)];
    EXPECT_EQ(shown, QStringLiteral("Discretionary (improvements can be made but are not critical)"));
    EXPECT_TRUE(recommendationItems(Recommendation::Priority).contains(shown)) << "the list offers it";
    EXPECT_FALSE(recommendationItems(Recommendation::Priority).contains(former));
}

TEST_F(SectionEditorTest, ClickBesideTheRowsEmptiesThePanel) {
    select(1, 0, 0);
    editor.clickedBesideNarratives();
    EXPECT_EQ(editor.panel(), NarrativePanel());
    EXPECT_EQ(editor.selectedRow(L::Narratives), -1);
    // The text field can lose focus after the selection is gone. With no narrative selected the
    // text must be dropped and must not reach the narrative chosen before.
    editor.narrativeTextLeft(QStringLiteral("goes nowhere"));
    EXPECT_EQ(elementAt(doc(), {2, 0, 0}).value(), QStringLiteral("Loose"));
}

TEST_F(SectionEditorTest, EveryWriteReachesTheTemporaryCopy) {
    // Row 1 of Flashing is Bare, which has none of the recommendation attributes yet, so the
    // values read below were created by these edits.
    select(1, 0, 1);
    const ElementPath bare{2, 0, 1};
    editor.setNarrativeChecked(1, true);
    EXPECT_EQ(copied(bare, "chk"), QStringLiteral("yes"));
    // Every character typed survives, line breaks as CR LF.
    const QString typed = QStringLiteral("Flashing \u00e9cart\u00e9 \u20ac \U0001F600\r\nsecond line");
    editor.narrativeTextLeft(typed);
    // XML has a parser read a plain CR LF as a single LF, so equality here means that the CR was
    // stored in a form that survives reading. The text also holds a character beyond 16 bits,
    // which QString keeps as two units.
    EXPECT_EQ(copied(bare, {}), typed);
    editor.recommendationLeft(Recommendation::Location, QStringLiteral("Attic"));
    EXPECT_EQ(copied(bare, "location"), QStringLiteral("Attic"));
    editor.addToSummaryChanged(true);
    EXPECT_EQ(copied(bare, "addsum"), QStringLiteral("yes"));
    EXPECT_TRUE(prompter.shown.isEmpty());
    // The tick, the text, the location and the summary flag each make an undo step of their own.
    EXPECT_EQ(editor.undoStack().count(), 4);
}

TEST_F(SectionEditorTest, HintsCarryTheFormatCodes) {
    select(0);
    // Name, system and hint each take a line, joined by CR LF. NoFlag has neither system nor hint,
    // so its text below is the name alone, with no empty lines.
    EXPECT_EQ(editor.hint(L::Components, 0),
              QStringLiteral("\x02Scope\x02\r\n\x01Whole roof\x01\r\nLook up"));
    EXPECT_EQ(editor.hint(L::Components, 2), QStringLiteral("\x02NoFlag\x02"));
    select(0, 0);
    // The narrative's text is trimmed for display. The literal is split after \x01 because a hex
    // escape takes in all hex digits that follow, and the f of first would become part of the
    // code.
    EXPECT_EQ(editor.hint(L::Narratives, 0), QStringLiteral("\x02N1\x02\r\n\x01"
                                                            "first hint\x01\r\nText one"));
    EXPECT_EQ(editor.hint(L::Categories, 0), QString());
    // The ampersand is escaped as well as the codes replaced, so text that looks like markup is
    // shown as text; a CR LF becomes a line break.
    EXPECT_EQ(formatCodesToHtml(QStringLiteral("\x02"
                                               "a&\x02\r\n\x15u\x15")),
              QStringLiteral("<b>a&amp;</b><br><u>u</u>"));
}

TEST_F(SectionEditorTest, MessagesWhenNothingIsSelected) {
    // The commands are stored as functions so that one loop can run them all on the fixture's
    // editor, which has nothing selected after SetUp.
    struct Case {
        std::function<void()> run;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {[&] { editor.prepareAddComponent(); }, "Add Component",
         "Cannot add component. Category must be selected first?"},
        {[&] { editor.prepareEditComponent(); }, "Edit Component",
         "Cannot edit component. Component must be selected first?"},
        {[&] { editor.deleteComponent(); }, "Delete Component",
         "Cannot delete component. Component must be selected first?"},
        {[&] { editor.prepareAddNarrative(); }, "Add Narrative",
         "Cannot add narrative. Component must be selected first?"},
        {[&] { editor.prepareEditNarrative(); }, "Edit Narrative",
         "Cannot edit narrative. Narrative must be selected first?"},
        {[&] { editor.deleteNarrative(); }, "Delete Narrative",
         "Cannot delete narrative. Narrative must be selected first?"},
    };
    for (const Case& c : cases) {
        // Cleared before each run, so the size of 1 below counts this command's message alone. It
        // also shows that a delete without a selection reports at once and asks nothing first.
        prompter.shown.clear();
        c.run();
        ASSERT_EQ(prompter.shown.size(), 1) << c.text;
        EXPECT_EQ(prompter.shown[0].caption, QLatin1String(c.caption));
        EXPECT_EQ(prompter.shown[0].text, QLatin1String(c.text));
        EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Information);
    }
    // A refused command must leave no step behind, or Undo would appear to do nothing.
    EXPECT_EQ(editor.undoStack().count(), 0);
}

TEST_F(SectionEditorTest, AddComponentAtItsListPosition) {
    struct Case {
        int category;
        ListPosition position;
        QStringList expected;
        int selected;
    };
    using K = ListPosition::Kind;
    // Before counts rows: Before 2 means in front of NoFlag, so New becomes row 2 and NoFlag moves
    // to 3. Last ignores its number, as 0 and -1 both lead to the end.
    const Case cases[] = {
        {0, {K::Before, 0}, {"New", "Scope", "Capital", "NoFlag"}, 0},
        {0, {K::First, 0}, {"New", "Scope", "Capital", "NoFlag"}, 0},
        {0, {K::Before, 2}, {"Scope", "Capital", "New", "NoFlag"}, 2},
        {0, {K::Last, 0}, {"Scope", "Capital", "NoFlag", "New"}, 3},
        {0, {K::Before, -1}, {"Scope", "Capital", "NoFlag", "New"}, 3}, // no entry chosen: the end
        {2, {K::Last, -1}, {"Access", "New"}, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        // The steps of the previous case belong to content that SetUp has just replaced.
        editor.undoStack().clear();
        editor.selectRow(L::Categories, c.category);
        auto form = editor.prepareAddComponent();
        // ASSERT, since the form is dereferenced next and is empty when no category is selected.
        ASSERT_TRUE(form);
        form->name = QStringLiteral("New");
        form->position = c.position;
        editor.addComponent(*form);
        EXPECT_EQ(captions(L::Components), c.expected);
        // The new component becomes the selected row, wherever it was inserted, while the category
        // stays selected.
        EXPECT_EQ(editor.selectedRow(L::Components), c.selected);
        EXPECT_EQ(editor.selectedRow(L::Categories), c.category);
    }
}

TEST_F(SectionEditorTest, AddedItemsGetTheirAttributes) {
    select(1, 1); // Observations > Empty: no narratives yet
    auto component = editor.prepareEditComponent();
    ASSERT_TRUE(component);
    // Editing does not move a component; its place is changed through move.
    EXPECT_FALSE(component->positionEnabled);
    auto narrative = editor.prepareAddNarrative();
    ASSERT_TRUE(narrative);
    EXPECT_TRUE(narrative->siblings.isEmpty());
    narrative->name = QStringLiteral("  Spaced");
    narrative->text = QStringLiteral("a\r\nb");
    narrative->style = 5;
    narrative->checkedByDefault = true;
    editor.addNarrative(*narrative);
    ASSERT_EQ(editor.selectedRow(L::Narratives), 0);
    const XmlElement added = elementAt(doc(), {2, 1, 0});
    QStringList names;
    // Joins the attributes in the order the element holds them, so the comparison checks order as
    // well as values.
    for (const auto& [name, value] : stateOf(added).attributes)
        names << name + "=" + value;
    // Blank recommendation and photo attributes are written too, and the leading spaces of the
    // name are kept, but a hint that was not given leaves no attribute.
    EXPECT_EQ(names, QStringList({"name=  Spaced", "advise=", "location=", "priority=", "cost=", "photo=",
                                  "caption=", "style=5", "chk=yes"}));
    EXPECT_EQ(added.value(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(editor.panel().text, QStringLiteral("a\r\nb"));
}

TEST_F(SectionEditorTest, EditingWritesTheHintOnlyWhenThereIsOne) {
    select(0, 0);
    auto form = editor.prepareEditComponent();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->hint, QStringLiteral("Look up"));
    EXPECT_TRUE(form->required);
    // An emptied hint has to remove the attribute instead of storing an empty one.
    form->hint.clear();
    form->name = QStringLiteral("Scope of work");
    editor.editComponent(*form);
    const XmlElement component = elementAt(doc(), {0, 0});
    EXPECT_FALSE(component.hasAttribute(QStringLiteral("hint")));
    EXPECT_EQ(editor.rows(L::Components)[0].caption, QStringLiteral("Scope of work"));
    EXPECT_EQ(copied({0, 0}, "name"), QStringLiteral("Scope of work"));

    auto added = editor.prepareAddComponent();
    added->name = QStringLiteral("NoHint");
    editor.addComponent(*added);
    // Child 4, because General already has four component elements: three named ones and the one
    // without a name, which is not listed. The form's position was left as prepared, which puts
    // the new one at the end.
    EXPECT_FALSE(elementAt(doc(), {0, 4}).hasAttribute(QStringLiteral("hint")));
    EXPECT_EQ(elementAt(doc(), {0, 4}).attribute(QStringLiteral("system")), QString(""));
}

TEST_F(SectionEditorTest, EditNarrativeReadsAStyleOutsideTheBitsAsIs) {
    select(0, 0, 0);
    // Set after the row was selected, so the form must read the style from the element at the
    // moment it is prepared.
    elementAt(doc(), {0, 0, 0}).setAttribute(QStringLiteral("style"), QStringLiteral("9"));
    auto form = editor.prepareEditNarrative();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->style, 9);
    // 9 is 8 + 1, yet the box for its lowest bit stays clear: a number beyond the bits of the
    // three boxes ticks none of them. Converted back it becomes 0, so the odd value lasts only
    // until a form filled from the boxes is stored.
    const StyleBoxes boxes = StyleBoxes::fromBits(form->style);
    EXPECT_FALSE(boxes.bold || boxes.italic || boxes.underline);
    form->style = boxes.bits();
    editor.editNarrative(*form);
    EXPECT_EQ(elementAt(doc(), {0, 0, 0}).attribute(QStringLiteral("style")), QStringLiteral("0"));
}

TEST_F(SectionEditorTest, MoveUsesTheNewIndexRule) {
    struct Case {
        ListPosition position;
        QStringList expected;
        int selected;
    };
    using K = ListPosition::Kind;
    // Rows of General: Scope, Capital, NoFlag; the moved one is the first unless said otherwise.
    const Case cases[] = {
        {{K::Before, 2}, {"Capital", "Scope", "NoFlag"}, 1}, // first Before the third: second
        {{K::Before, 0}, {"Scope", "Capital", "NoFlag"}, 0}, // Before itself: unchanged
        {{K::Before, 1}, {"Scope", "Capital", "NoFlag"}, 0}, // Before the next one: unchanged
        {{K::Last, 0}, {"Capital", "NoFlag", "Scope"}, 2},
        {{K::First, 0}, {"Scope", "Capital", "NoFlag"}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        select(0, 0);
        // The choices include the component to be moved, so the position numbers match the rows on
        // screen.
        ASSERT_EQ(editor.moveChoices(L::Components), QStringList({"Scope", "Capital", "NoFlag"}));
        // The position refers to the rows before the move. With Scope taken from row 0, NoFlag
        // slips from 2 to 1, so Before 2 puts Scope at 1. Moving up needs no such correction, as
        // the case after the loop shows.
        editor.move(L::Components, c.position);
        EXPECT_EQ(captions(L::Components), c.expected);
        EXPECT_EQ(editor.selectedRow(L::Components), c.selected);
        EXPECT_EQ(editor.rows(L::Components)[c.selected].caption, QStringLiteral("Scope"));
        // A moved component keeps its narratives, which are listed again.
        EXPECT_EQ(captions(L::Narratives), QStringList({"N1", "N2", "N3"}));
    }
    SetUp();
    select(0, 2);
    editor.move(L::Components, {K::Before, 0}); // the third Before the first: first
    EXPECT_EQ(captions(L::Components), QStringList({"NoFlag", "Scope", "Capital"}));
    EXPECT_EQ(editor.selectedRow(L::Components), 0);
    // Undo restores the selection along with the order, so NoFlag is selected again at row 2.
    editor.undoStack().undo();
    EXPECT_EQ(captions(L::Components), QStringList({"Scope", "Capital", "NoFlag"}));
    EXPECT_EQ(editor.selectedRow(L::Components), 2);
    // With nothing selected there is nothing to move.
    select(0);
    // An empty optional, as opposed to an empty list of choices.
    EXPECT_FALSE(editor.moveChoices(L::Narratives));
}

TEST_F(SectionEditorTest, DeletingTheLastNarrativeAndUndoingIt) {
    select(2, 0, 0); // Limitations > Access > L1, the only one
    prompter.answer({PromptAnswer::Yes});
    editor.deleteNarrative();
    EXPECT_TRUE(editor.rows(L::Narratives).isEmpty());
    EXPECT_TRUE(editor.panel().text.isEmpty());
    EXPECT_EQ(editor.selectedRow(L::Components), 0);
    // The question comes first and the report of success second.
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Are you sure you want to delete this narrative?"));
    EXPECT_EQ(prompter.shown[1].text, QStringLiteral("Narrative deleted successfully?"));
    EXPECT_EQ(prompter.shown[1].caption, QStringLiteral("Delete Narrative"));
    // The component must have no child node left at all, neither the narrative nor stray white
    // space.
    EXPECT_TRUE(elementAt(doc(), {3, 0}).firstChild().isNull());

    editor.undoStack().undo();
    EXPECT_EQ(captions(L::Narratives), QStringList({"L1"}));
    EXPECT_EQ(editor.selectedRow(L::Narratives), 0);
    // Undo writes the copy too, so the file has the narrative back and not just the list.
    EXPECT_EQ(copied({3, 0, 0}, {}), QStringLiteral("Limited"));
}

TEST_F(SectionEditorTest, ADeletedComponentComesBackWhole) {
    select(0, 0);
    // The whole document as bytes, so the comparison after undo also covers attribute order and
    // the white space between elements.
    const QByteArray before = doc().toBytes();
    prompter.answer({PromptAnswer::No});
    editor.deleteComponent();
    EXPECT_EQ(doc().toBytes(), before); // No keeps it
    // The one queued answer was used by the call before. The component goes this time, so the
    // fake's reply without a queued answer counts as consent.
    editor.deleteComponent();
    EXPECT_EQ(captions(L::Components), QStringList({"Capital", "NoFlag"}));
    EXPECT_EQ(editor.selectedRow(L::Components), -1);
    EXPECT_EQ(prompter.shown.last().text, QStringLiteral("Component deleted successfully?"));
    editor.undoStack().undo();
    EXPECT_EQ(doc().toBytes(), before);
    // The narratives are listed again, which means that undo has also selected the restored
    // component.
    EXPECT_EQ(captions(L::Narratives), QStringList({"N1", "N2", "N3"}));
    editor.undoStack().redo();
    EXPECT_EQ(captions(L::Components), QStringList({"Capital", "NoFlag"}));
}

TEST_F(SectionEditorTest, UndoOfEditsRevealsAndSecuresThem) {
    select(1, 0, 0);
    editor.narrativeTextLeft(QStringLiteral("Rewritten"));
    editor.setNarrativeChecked(0, true);
    // Moves the selection to another category, so undo has to find its own way back to the
    // narrative it changes.
    select(0);
    editor.undoStack().undo(); // the tick
    EXPECT_EQ(copied({2, 0, 0}, "chk"), QStringLiteral("no"));
    EXPECT_EQ(editor.selectedRow(L::Categories), 1);
    EXPECT_EQ(editor.selectedRow(L::Narratives), 0);
    EXPECT_FALSE(editor.rows(L::Narratives)[0].checked);
    editor.undoStack().undo(); // the text
    EXPECT_EQ(editor.panel().text, QStringLiteral("Loose"));
    EXPECT_EQ(copied({2, 0, 0}, {}), QStringLiteral("Loose"));
    editor.undoStack().redo();
    EXPECT_EQ(editor.panel().text, QStringLiteral("Rewritten"));
    // Leaving the editor with the text unchanged adds nothing to undo.
    editor.narrativeTextLeft(QStringLiteral("Rewritten"));
    // The redone text is step 1 and the tick is still undone. A needless new step would raise the
    // index to 2 and throw away the tick that could be redone.
    EXPECT_EQ(editor.undoStack().index(), 1);
}

TEST_F(SectionEditorTest, AFailingCopyIsReportedAndTheChangeStaysInMemory) {
    // A folder where the copy belongs: the write cannot happen.
    ASSERT_TRUE(QDir().mkpath(copyPath()));
    // A second editor on the same documents, whose callback lets the failure of save through so
    // that the editor has to deal with it.
    SectionEditor failing(
        documents, [this](int d) { documents.document(d).save(copyPath()); }, prompter);
    failing.showSection(1);
    failing.selectRow(L::Categories, 0);
    failing.selectRow(L::Components, 0);
    failing.selectRow(L::Narratives, 0);
    failing.narrativeTextLeft(QStringLiteral("kept"));
    // One message for the failed write; the edit itself is not rolled back, as the check of the
    // XML shows.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Error);
    EXPECT_EQ(elementAt(doc(), {0, 0, 0}).value(), QStringLiteral("kept"));
    EXPECT_TRUE(QFileInfo(copyPath()).isDir());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList()); // no half-written file left
}

TEST_F(SectionEditorTest, ADocumentWithoutContentShowsNothing) {
    select(0);
    documents.section(2).clear();
    editor.showSection(2);
    // Section 2 has nothing to show, so the number stays at 1, but the rows of section 1 are
    // emptied all the same.
    EXPECT_EQ(editor.currentSection(), 1);
    EXPECT_TRUE(editor.rows(L::Categories).isEmpty());
}

TEST(MoveDialogPosition, StaysBesideThePointerAndOnScreen) {
    // The screen is larger than the window, so the cases can tell which of the two limits a
    // coordinate.
    const QRect window(0, 0, 1000, 800);
    const QRect screen(0, 0, 1200, 900);
    const QSize dialog(300, 150);
    struct Case {
        QPoint pointer;
        QPoint expected;
    };
    // The dialog goes 15 right of and 10 above the pointer: (100, 100) gives (115, 90). In the
    // second case 690 + 150 would pass the window's bottom at 800, so the top becomes 800 - 150 -
    // 10 = 640. In the third 1115 + 300 would pass the screen's right edge, so the left becomes
    // 1200 - 300 = 900, which may reach beyond the window.
    const Case cases[] = {
        {{100, 100}, {115, 90}},
        {{100, 700}, {115, 640}},  // lifted above the window's bottom
        {{1100, 300}, {900, 290}}, // kept on the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveDialogPosition(c.pointer, dialog, window, screen), c.expected) << c.pointer.x();
}

} // namespace
} // namespace tavistra
