/*
 * Puts the questions of a spelling check to the user in one window that stays open between them.
 * ask() fills the fields, shows the window and waits in a local event loop; a button, a double
 * click or closing the window stores a decision through answer() and ends that loop, and ask()
 * returns what was stored. The replacement comes from the edit line, which is overwritten whenever
 * another suggestion is selected. Only Cancel hides the window.
 */
#include "editor/ui/spellcheckdialog.h"

#include "support/prompter.h"
#include "support/ui/zvbuttons.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tavistra {

namespace {

const QString kCaption = QStringLiteral("Spelling");

// A button in the column on the right; Enter never presses one of them on its own.
QPushButton* addButton(QVBoxLayout* column, const QString& objectName, const QString& caption) {
    QPushButton* button = namedButton(objectName, caption);
    button->setAutoDefault(false);
    column->addWidget(button);
    return button;
}

// The start of the context: `reach` characters before the word, moved on to the next blank.
qsizetype contextStart(const QString& text, qsizetype wordStart, int reach) {
    const qsizetype lineStart = text.lastIndexOf(u'\n', wordStart - 1) + 1;
    if (wordStart - lineStart <= reach)
        return lineStart;
    // With a word at 50 and a reach of 10 the search starts at 40; a blank at 43 makes the context
    // start at 44. When no blank lies before the word, the context starts at the word itself
    // rather than in the middle of another one.
    const qsizetype blank = text.indexOf(u' ', wordStart - reach);
    return blank >= 0 && blank < wordStart ? blank + 1 : wordStart;
}

// The end of the context, never past the word's own line: the whole rest of the line if it is at
// most `reach` long, otherwise up to the last blank within reach. For a word ending at 20 and a
// reach of 10, a blank at 27 gives 27, and no blank after the word gives 20.
qsizetype contextEnd(const QString& text, qsizetype wordEnd, int reach) {
    qsizetype lineEnd = text.indexOf(u'\n', wordEnd);
    if (lineEnd < 0)
        lineEnd = text.size();
    if (lineEnd - wordEnd <= reach)
        return lineEnd;
    const qsizetype blank = text.lastIndexOf(u' ', wordEnd + reach);
    return blank > wordEnd ? blank : wordEnd;
}

} // namespace

QString spellContextHtml(const SpellQuestion& question, int reach) {
    const QString& text = question.text;
    const qsizetype start = contextStart(text, question.word.start, reach);
    const qsizetype end = contextEnd(text, question.word.end(), reach);
    // Each piece is escaped only after it has been cut out, because the offsets count characters
    // of the plain text and escaping makes it longer.
    const QString before = text.mid(start, question.word.start - start).toHtmlEscaped();
    const QString after = text.mid(question.word.end(), end - question.word.end()).toHtmlEscaped();
    const QString ellipsis = QStringLiteral("...");
    // The dots depend on the ends of the whole text, not of the line: a word on the second line
    // gets them in front even when its line is shown from the start.
    return (start > 0 ? ellipsis : QString()) + before +
           QStringLiteral("<span style=\"color:#d00000; font-weight:bold\">") +
           question.misspelt().toHtmlEscaped() + QStringLiteral("</span>") + after +
           (end < text.size() ? ellipsis : QString());
}

SpellCheckDialog::SpellCheckDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_context(new QTextEdit), m_changeTo(new QLineEdit),
      m_suggestions(new QListWidget) {
    setObjectName(QStringLiteral("frmSpellCheck"));
    setWindowTitle(kCaption);
    setWindowModality(Qt::ApplicationModal);
    m_context->setObjectName(QStringLiteral("edtContext"));
    m_context->setReadOnly(true);
    m_context->setFixedHeight(m_context->fontMetrics().lineSpacing() * 4);
    m_changeTo->setObjectName(QStringLiteral("edtChangeTo"));
    m_suggestions->setObjectName(QStringLiteral("lstSuggestions"));

    auto* fields = new QVBoxLayout;
    auto* contextLabel = new QLabel(QStringLiteral("Not in dictionary:"));
    fields->addWidget(contextLabel);
    fields->addWidget(m_context);
    auto* changeLabel = new QLabel(QStringLiteral("C&hange to:"));
    changeLabel->setBuddy(m_changeTo);
    fields->addWidget(changeLabel);
    fields->addWidget(m_changeTo);
    auto* suggestionsLabel = new QLabel(QStringLiteral("Suggestio&ns:"));
    suggestionsLabel->setBuddy(m_suggestions);
    fields->addWidget(suggestionsLabel);
    fields->addWidget(m_suggestions, 1);

    auto* buttons = new QVBoxLayout;
    // Moves the first button down by the height of the label, level with the context box.
    buttons->addSpacing(contextLabel->sizeHint().height());
    connect(addButton(buttons, QStringLiteral("btnIgnore"), QStringLiteral("&Ignore")), &QPushButton::clicked,
            this, [this] { answer(SpellAction::Ignore); });
    connect(addButton(buttons, QStringLiteral("btnIgnoreAll"), QStringLiteral("I&gnore All")),
            &QPushButton::clicked, this, [this] { answer(SpellAction::IgnoreAll); });
    connect(addButton(buttons, QStringLiteral("btnAddToDictionary"), QStringLiteral("&Add to dictionary")),
            &QPushButton::clicked, this, [this] { answer(SpellAction::AddToDictionary); });
    buttons->addSpacing(12);
    QPushButton* change = addButton(buttons, QStringLiteral("btnChange"), QStringLiteral("&Change"));
    // The one button that Enter presses, since addButton() has taken auto-default from all of
    // them.
    change->setDefault(true);
    connect(change, &QPushButton::clicked, this, [this] { answer(SpellAction::Change); });
    connect(addButton(buttons, QStringLiteral("btnChangeAll"), QStringLiteral("Change A&ll")),
            &QPushButton::clicked, this, [this] { answer(SpellAction::ChangeAll); });
    buttons->addStretch();
    connect(addButton(buttons, QStringLiteral("btnCancel"), QStringLiteral("Cancel")), &QPushButton::clicked,
            this, &SpellCheckDialog::reject);

    // The fields and buttons were made without a parent; adding their layouts to the dialog's
    // layout makes the dialog their owner.
    auto* layout = new QGridLayout(this);
    layout->addLayout(fields, 0, 0);
    layout->addLayout(buttons, 0, 1);
    connect(m_suggestions, &QListWidget::currentItemChanged, this, &SpellCheckDialog::suggestionChosen);
    // The text is copied again before answering: a double click on the row that is already current
    // emits no currentItemChanged, and the edit line may have been typed over since.
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        suggestionChosen(item);
        answer(SpellAction::Change);
    });
    resize(480, 320);
}

SpellCheckDialog::~SpellCheckDialog() = default;

void SpellCheckDialog::present(const SpellQuestion& question) {
    m_context->setHtml(spellContextHtml(question));
    m_suggestions->clear();
    // Disabled before the placeholder row goes in, so that suggestionChosen() cannot copy "(no
    // suggestions)" into the edit line.
    m_suggestions->setEnabled(!question.suggestions.isEmpty());
    if (question.suggestions.isEmpty()) {
        m_suggestions->addItem(QStringLiteral("(no suggestions)"));
        m_changeTo->setText(question.misspelt());
    } else {
        m_suggestions->addItems(question.suggestions);
        // Making the first row current also fills the edit line, by way of suggestionChosen().
        m_suggestions->setCurrentRow(0);
    }
    m_changeTo->setFocus();
    m_changeTo->selectAll();
}

// `item` is null when the list loses its current row, as it does on clear().
void SpellCheckDialog::suggestionChosen(QListWidgetItem* item) {
    if (item && m_suggestions->isEnabled())
        m_changeTo->setText(item->text());
}

SpellDecision SpellCheckDialog::ask(const SpellQuestion& question) {
    present(question);
    // show() returns at once, so the window can remain visible from one question to the next while
    // the loop below does the waiting.
    if (!isVisible())
        QDialog::show();
    // Stands as the result if the loop ends without an answer, for example because the application
    // quits.
    m_decision = {SpellAction::Cancel, {}};
    QEventLoop waiting;
    m_waiting = &waiting;
    emit asking(question.misspelt());
    waiting.exec();
    // The loop lives on this stack frame. With the pointer cleared, an answer given between two
    // questions stores a decision but touches no loop, and the next ask() overwrites it.
    m_waiting = nullptr;
    return m_decision;
}

void SpellCheckDialog::answer(SpellAction action) {
    m_decision = {action, m_changeTo->text()};
    if (m_waiting)
        m_waiting->quit();
}

void SpellCheckDialog::reject() {
    // quit() only marks the loop to end, so the base class still hides the window before ask()
    // returns.
    answer(SpellAction::Cancel);
    QDialog::reject();
}

void SpellCheckDialog::failed(const QString& message) {
    m_prompter.error(kCaption, message);
}

} // namespace tavistra
