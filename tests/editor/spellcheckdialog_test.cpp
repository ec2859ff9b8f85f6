/*
 * Tries the spelling dialog, the wavy underlines and the context menu entries on real Qt text
 * widgets. The fixture holds one checker in a temporary folder, which the dialog check and the
 * menu both use. A check returns only when its questions are over, so a test queues its answers
 * first; zero timers then find the open dialog, note what it shows and run one step for each
 * question.
 */
#include "editor/spellchecker.h"
#include "editor/ui/dictionaryspellcheck.h"
#include "editor/ui/spellcheckdialog.h"
#include "editor/ui/spellmenu.h"
#include "fakes.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// Each step answers one question of the open check dialog, as the user would.
using Step = std::function<void(SpellCheckDialog&)>;

// The button is looked up when the step runs, because no dialog exists yet when the script is
// written. Only the pointer to the name is kept, so it has to outlive the step, as a literal does.
Step click(const char* button) {
    return [button](SpellCheckDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    };
}

// The order of the members matters: checker takes its paths from folder, and spellCheck is built
// on checker and prompter. Nothing here creates the program folder, so these tests rely on a
// dictionary installed on the system.
class SpellCheckDialogTest : public ::testing::Test {
protected:
    SpellCheckDialogTest()
        : checker(folder.filePath("program"), SpellFiles::inDataFolder(folder.path())),
          spellCheck(checker, prompter) {}

    // Answers the questions in order; records what each showed.
    void answer(std::vector<Step> steps) {
        script = std::move(steps);
        pending = 0;
        armNext();
    }
    void armNext() {
        // A zero timer fires on the next pass through the event loop, which is the dialog's own
        // once the check has opened it. With window as context the call is dropped if window is
        // destroyed first.
        QTimer::singleShot(0, &window, [this] {
            auto* dialog = window.findChild<SpellCheckDialog*>();
            // The chain ends when the dialog is gone or hidden, or the script is used up. A script
            // therefore needs a step for each question, up to the one that ends the check;
            // otherwise the dialog stays open and waits.
            if (!dialog || !dialog->isVisible() || pending >= script.size())
                return;
            // Recorded before the step runs, since the step can bring up the next question.
            // item(0) is null for an empty list, so each scripted question must show at least one
            // row.
            context << dialog->findChild<QTextEdit*>("edtContext")->toPlainText();
            firstSuggestion << dialog->findChild<QListWidget*>("lstSuggestions")->item(0)->text();
            script[pending++](*dialog);
            armNext();
        });
    }

    QTemporaryDir folder;
    test::FakePrompter prompter;
    SpellChecker checker;
    DictionarySpellCheck spellCheck;
    QWidget window;
    std::vector<Step> script;
    size_t pending = 0;
    QStringList context;
    QStringList firstSuggestion;
};

TEST_F(SpellCheckDialogTest, ChangeTakesTheSuggestionIntoTheField) {
    auto* field = new QTextEdit(&window);
    // The field is a child of window, below which armNext searches for the dialog.
    field->setHtml("The <b>flashng</b> is loose");
    answer({click("btnChange")});
    EXPECT_TRUE(spellCheck.check(field, true));
    EXPECT_EQ(field->toPlainText(), "The flashing is loose");
    EXPECT_EQ(context, QStringList({"The flashng is loose"}));
    EXPECT_EQ(firstSuggestion, QStringList({"flashing"}));
    QTextCursor word(field->document());
    // A cursor's charFormat describes the character before it, so position 6 gives the l of
    // flashing, inside the replaced word.
    word.setPosition(6);
    EXPECT_TRUE(word.charFormat().font().bold()); // the replacement keeps the word's formatting
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "The spelling check is complete.");
    // The dialog has to be destroyed by the time the check returns, not merely hidden.
    EXPECT_EQ(window.findChild<SpellCheckDialog*>(), nullptr);
}

TEST_F(SpellCheckDialogTest, IgnoreAllChangeAllAndSuppressedCompletion) {
    auto* field = new QPlainTextEdit(&window);
    field->setPlainText("teh flashng, teh flashng\nand flashng again");
    // Two answers settle five misspelt words: teh stands there twice and flashng three times, the
    // last one on the second line.
    answer({click("btnIgnoreAll"), click("btnChangeAll")});
    EXPECT_TRUE(spellCheck.check(field, false));
    EXPECT_EQ(field->toPlainText(), "teh flashing, teh flashing\nand flashing again");
    EXPECT_EQ(context.size(), 2); // "teh" once, "flashng" once
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_FALSE(checker.isMisspelt("teh")); // for the rest of the run
}

TEST_F(SpellCheckDialogTest, CancelStopsAndKeepsWhatWasChanged) {
    auto* field = new QLineEdit(&window);
    field->setText("Recieve the flashng");
    // The first answer corrects Recieve and the second cancels at flashng, so the check returns
    // false while the field keeps the first correction.
    answer({click("btnChange"), click("btnCancel")});
    EXPECT_FALSE(spellCheck.check(field, true));
    EXPECT_EQ(field->text(), "Receive the flashng");
    EXPECT_TRUE(prompter.shown.isEmpty()); // no completion message after a cancel
}

TEST_F(SpellCheckDialogTest, AddToDictionaryAndTypedReplacement) {
    auto* field = new QTextEdit(&window);
    field->setPlainText("Soffitt vents and the chimny");
    // The second step types a text of two words into the edit field and then runs the step made by
    // click on the same dialog. What was typed is used for the change and learned as the
    // replacement.
    answer({click("btnAddToDictionary"), [](SpellCheckDialog& dialog) {
                dialog.findChild<QLineEdit*>("edtChangeTo")->setText("chimney cap");
                click("btnChange")(dialog);
            }});
    EXPECT_TRUE(spellCheck.check(field, false));
    EXPECT_EQ(field->toPlainText(), "Soffitt vents and the chimney cap");
    EXPECT_EQ(checker.customWords(), QStringList({"Soffitt"}));
    EXPECT_EQ(checker.learnedReplacement("chimny"), "chimney cap");
}

TEST_F(SpellCheckDialogTest, ContextIsCutAroundTheWordOfALongText) {
    // Forty times the five characters of "word " make 200, which is why the question puts flashng
    // at start 200 with length 7.
    const QString text = QString("word ").repeated(40) + "flashng" + QString(" word").repeated(40);
    const SpellQuestion question{text, {200, 7, false}, {}};
    // Only whole words are kept on either side, within 20 characters: three before the word, which
    // take 15, and four after it, which take exactly 20. Dots mark both cuts.
    const QString html = spellContextHtml(question, 20);
    EXPECT_TRUE(html.startsWith("...word word word <span")) << html.toStdString();
    EXPECT_TRUE(html.endsWith("</span> word word word word...")) << html.toStdString();
    EXPECT_TRUE(html.contains(">flashng</span>"));
}

// ---- underlining as you type ----

bool underlined(QTextEdit& field, int position) {
    // The underlines sit in the block's layout and not in the character formats of the document.
    // Their ranges count from the start of the block, so the document position is converted first;
    // the end of a range is exclusive.
    const QTextBlock block = field.document()->findBlock(position);
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        const int inBlock = position - block.position();
        if (range.start <= inBlock && inBlock < range.start + range.length &&
            range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            return true;
    }
    return false;
}

TEST_F(SpellCheckDialogTest, MisspeltWordsAreUnderlinedWhileTheOptionIsOn) {
    QTextEdit field;
    field.setPlainText("The flashng is loose");
    // Created after the text is set, so that the first filling does not count as an edit.
    QSignalSpy edits(&field, &QTextEdit::textChanged);
    spellCheck.watch(&field);
    spellCheck.watch(&field); // once is enough
    QCoreApplication::processEvents();
    EXPECT_EQ(edits.count(), 0) << "at watch";
    EXPECT_TRUE(underlined(field, 5));
    EXPECT_FALSE(underlined(field, 1));
    SpellOptions options = checker.options();
    options.checkAsYouType = false;
    checker.setOptions(options);
    // No events are processed between setOptions and this line, so the underlines have to follow a
    // change of options at once. The same holds for ignoreAll below.
    EXPECT_FALSE(underlined(field, 5));
    options.checkAsYouType = true;
    checker.setOptions(options);
    EXPECT_TRUE(underlined(field, 5));
    checker.ignoreAll("flashng");
    EXPECT_FALSE(underlined(field, 5));
    EXPECT_EQ(edits.count(), 0); // underlining is no edit: the field reports no change
}

TEST_F(SpellCheckDialogTest, ContextMenuOffersSuggestionsAndTakesThem) {
    QTextEdit field;
    field.setPlainText("The flashng is loose");
    SpellMenu spelling(&field, checker, prompter);
    QTextCursor at(field.document());
    // flashng covers positions 4 to 11, so 7 is in the middle of the word.
    at.setPosition(7);
    QMenu menu;
    menu.addAction("Copy");
    ASSERT_TRUE(spelling.addSpellingItems(menu, at));
    QStringList captions;
    for (QAction* action : menu.actions())
        captions << action->text();
    EXPECT_EQ(captions.first(), "flashing");
    EXPECT_TRUE(captions.contains("Add to dictionary"));
    EXPECT_TRUE(captions.contains("Ignore All"));
    // Copy was in the menu first and must end up last, so the spelling entries go in front of what
    // is already there.
    EXPECT_EQ(captions.last(), "Copy");
    menu.actions().first()->trigger();
    EXPECT_EQ(field.toPlainText(), "The flashing is loose");
    EXPECT_EQ(checker.learnedReplacement("flashng"), "flashing");
    at.setPosition(1);
    QMenu other;
    // For a correct word the menu must stay entirely empty, without even a separator.
    EXPECT_FALSE(spelling.addSpellingItems(other, at)); // "The" is spelt right
    EXPECT_TRUE(other.actions().isEmpty());
}

} // namespace
} // namespace tavistra
