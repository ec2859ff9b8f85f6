/*
 * Runs the spelling check on three kinds of text field through one common path. Each check() wraps
 * its field in a SpellText adapter, and run() passes that adapter to checkSpelling() together with
 * the checker and a dialog. watch() is separate: it attaches lasting helpers to a field and its
 * document, which work on the same checker. The checker and prompter are held by reference and
 * must outlive this object and the helpers.
 */
#include "editor/ui/dictionaryspellcheck.h"

#include "editor/spellchecker.h"
#include "editor/spellsession.h"
#include "editor/ui/spellcheckdialog.h"
#include "editor/ui/spellhighlighter.h"
#include "editor/ui/spellmenu.h"
#include "editor/ui/spelloptionsdialog.h"
#include "support/prompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace tavistra {

namespace {

const QString kCaption = QStringLiteral("Spelling");

// A document's text; a replacement keeps the formatting of the word it replaces and is one undo step.
class DocumentText : public SpellText {
public:
    explicit DocumentText(QTextDocument* document) : m_document(document) {}
    QString text() const override { return m_document->toPlainText(); }
    // Plain text has one character for each document position, paragraph breaks included, so an
    // offset in text() can be used as a cursor position. Replacing 3 characters at 4 in "see teh
    // roof" selects positions 4 to 7, and insertText() then overwrites that selection.
    void replace(qsizetype start, qsizetype length, const QString& with) override {
        QTextCursor cursor(m_document);
        cursor.setPosition(static_cast<int>(start));
        cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
        cursor.insertText(with);
    }

private:
    QTextDocument* m_document;
};

class LineText : public SpellText {
public:
    explicit LineText(QLineEdit* field) : m_field(field) {}
    QString text() const override { return m_field->text(); }
    // insert() replaces what is selected, so the selection must be set first; the person's own
    // selection in the field is lost.
    void replace(qsizetype start, qsizetype length, const QString& with) override {
        m_field->setSelection(static_cast<int>(start), static_cast<int>(length));
        m_field->insert(with);
    }

private:
    QLineEdit* m_field;
};

} // namespace

DictionarySpellCheck::DictionarySpellCheck(SpellChecker& checker, Prompter& prompter, QObject* parent)
    : QObject(parent), m_checker(checker), m_prompter(prompter) {}

bool DictionarySpellCheck::check(QTextEdit* field, bool completionMessage) {
    DocumentText text(field->document());
    return run(field, text, completionMessage);
}

bool DictionarySpellCheck::check(QPlainTextEdit* field, bool completionMessage) {
    DocumentText text(field->document());
    return run(field, text, completionMessage);
}

bool DictionarySpellCheck::check(QLineEdit* field, bool completionMessage) {
    LineText text(field);
    return run(field, text, completionMessage);
}

bool DictionarySpellCheck::run(QWidget* field, SpellText& text, bool completionMessage) {
    // Warned about even when no completion message was asked for. The caller gets false here just
    // as for a check that did not complete.
    if (!m_checker.hasDictionary()) {
        m_prompter.warning(kCaption, m_checker.dictionaryError());
        return false;
    }
    SpellCheckDialog dialog(m_prompter, field ? field->window() : QApplication::activeWindow());
    const bool completed = checkSpelling(m_checker, text, dialog);
    // Hidden first, so that the completion message does not appear together with a finished check
    // dialog.
    dialog.hide();
    if (completed && completionMessage)
        m_prompter.info(kCaption, QStringLiteral("The spelling check is complete."));
    return completed;
}

void DictionarySpellCheck::watch(QTextEdit* field) {
    watchDocument(field, field->document());
}

void DictionarySpellCheck::watch(QPlainTextEdit* field) {
    watchDocument(field, field->document());
}

void DictionarySpellCheck::watchDocument(QAbstractScrollArea* field, QTextDocument* document) {
    // A highlighter directly under the document marks it as watched already. The test covers the
    // menu too, since both are created together, and makes a repeated watch() harmless for the
    // same document.
    if (document->findChild<SpellHighlighter*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // Both live as long as the field: the highlighter as the document's child, the menu as the field's.
    new SpellHighlighter(m_checker, document);
    new SpellMenu(field, m_checker, m_prompter);
}

void DictionarySpellCheck::configure() {
    SpellOptionsDialog dialog(m_checker, m_prompter, QApplication::activeWindow());
    dialog.exec();
}

} // namespace tavistra
