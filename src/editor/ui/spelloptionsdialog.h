#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace tavistra {

class Prompter;
class SpellChecker;

// "Configure Spell Check": the dictionary among those installed, the three ignore options and the
// custom dictionary, one word a line. OK stores them; Cancel leaves everything as it was.
class SpellOptionsDialog : public QDialog {
    Q_OBJECT
public:
    SpellOptionsDialog(SpellChecker& checker, Prompter& prompter, QWidget* parent = nullptr);

    void accept() override;

private:
    void fill();

    SpellChecker& m_checker;
    Prompter& m_prompter;
    QComboBox* m_dictionary;
    QCheckBox* m_ignoreWithDigits;
    QCheckBox* m_ignoreCapitals;
    QCheckBox* m_ignoreAddresses;
    QPlainTextEdit* m_customWords;
};

} // namespace tavistra
