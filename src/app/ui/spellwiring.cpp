/*
 * Ties the spelling commands of the main window to one checker built from the program folder and
 * the data folder. The two check marks are kept in different places: automatic checking is a
 * preference flag saved in the configuration file, while checking as you type is one of the
 * checker's own options. Both are copied to the menu during construction and again when the window
 * signals that it is showing; the toggles carry them the other way.
 */
#include "app/ui/spellwiring.h"

#include "app/commands.h"
#include "app/ui/mainwindow.h"
#include "app/weblinks.h"
#include "app/workspace.h"
#include "editor/spellchecker.h"
#include "editor/ui/dictionaryspellcheck.h"
#include "store/datafolders.h"
#include "store/preferences.h"
#include "store/sharedfiles.h"
#include "support/desktop.h"

#include <QAction>

namespace tavistra {

namespace {

const QString kAutoSpellCheckItem = QStringLiteral("mnuAutoSpellCheck");
const QString kAsYouTypeItem = QStringLiteral("mnuCheckSpellingAsYouType");

} // namespace

// m_checker has to stay declared ahead of m_spellCheck in the class: members are initialised in
// that order, and the second one dereferences the first.
SpellWiring::SpellWiring(TForm1& form, Workspace& workspace)
    : QObject(&form), m_form(form), m_workspace(workspace),
      m_checker(new SpellChecker(workspace.folders().program(),
                                 SpellFiles::inDataFolder(workspace.folders().data()), this)),
      m_spellCheck(new DictionarySpellCheck(*m_checker, workspace.prompter(), this)) {
    form.setCommandHandler(Command::AutoSpellCheck, [this] { toggleAutoSpellCheck(); });
    form.setCommandHandler(Command::CheckSpellingAsYouType, [this] { toggleCheckAsYouType(); });
    form.setCommandHandler(Command::MoreDictionaries,
                           [this] { m_workspace.desktop().openUrl(dictionariesWebsite()); });
    form.setCommandHandler(Command::ConfigureSpellCheck, [this] { m_spellCheck->configure(); });
    connect(&form, &TForm1::showing, this, &SpellWiring::showChecks);
    showChecks();
}

SpellWiring::~SpellWiring() = default;

SpellCheck& SpellWiring::spellCheck() const {
    return *m_spellCheck;
}

// The preferences are read by the time the window shows.
void SpellWiring::showChecks() {
    m_form.commandAction(kAutoSpellCheckItem)
        ->setChecked(m_workspace.preferences().flag(Pref::AutoSpellCheck));
    m_form.commandAction(kAsYouTypeItem)->setChecked(m_checker->options().checkAsYouType);
}

void SpellWiring::toggleAutoSpellCheck() {
    // The flag is taken from the menu's mark, not inverted from its stored value, so the
    // preference follows what the user sees.
    m_workspace.preferences().setFlag(Pref::AutoSpellCheck,
                                      m_form.commandAction(kAutoSpellCheckItem)->isChecked());
    savePreferencesFile(m_workspace.preferences(), m_workspace.folders().configFile());
}

void SpellWiring::toggleCheckAsYouType() {
    // The options are copied, changed in one field and set back whole, which leaves the other
    // spelling options as they were.
    SpellOptions options = m_checker->options();
    options.checkAsYouType = m_form.commandAction(kAsYouTypeItem)->isChecked();
    m_checker->setOptions(options);
}

} // namespace tavistra
