#pragma once

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

namespace tavistra {

// Spell checking of text fields as the section editor and its dialogs use it. The program holds one
// implementation on a real dictionary; widget tests use a recording stand-in.
class SpellCheck {
public:
    virtual ~SpellCheck() = default;

    // Checks the field's text interactively; corrections go straight into the field. Shows the completion
    // message at the end when `completionMessage` is set and the user did not cancel. False when cancelled.
    virtual bool check(QTextEdit* field, bool completionMessage) = 0;
    virtual bool check(QPlainTextEdit* field, bool completionMessage) = 0;
    virtual bool check(QLineEdit* field, bool completionMessage) = 0;

    // Underlines misspelt words as the user types (when the preference is on) and offers suggestions,
    // "Add to dictionary" and "Ignore All" in the field's context menu.
    virtual void watch(QTextEdit* field) = 0;
    virtual void watch(QPlainTextEdit* field) = 0;

    // The "Configure Spell Check..." dialog.
    virtual void configure() = 0;
};

} // namespace tavistra
