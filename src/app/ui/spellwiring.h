#pragma once

#include <QObject>

namespace tavistra {

class DictionarySpellCheck;
class SpellCheck;
class SpellChecker;
class TForm1;
class Workspace;

// Spell checking attached to the main window: the program's one spell checker and the Tools menu's
// "Auto Spell Check", "Check Spelling As You Type", "More Dictionaries..." and "Configure Spell Check...".
class SpellWiring : public QObject {
    Q_OBJECT
public:
    // Installs the commands; the main window owns the object.
    SpellWiring(TForm1& form, Workspace& workspace);
    ~SpellWiring() override;

    // For the windows whose text fields are checked.
    SpellCheck& spellCheck() const;
    SpellChecker& checker() const { return *m_checker; }

private:
    void showChecks();
    void toggleAutoSpellCheck();
    void toggleCheckAsYouType();

    TForm1& m_form;
    Workspace& m_workspace;
    SpellChecker* m_checker;
    DictionarySpellCheck* m_spellCheck;
};

} // namespace tavistra
