#pragma once

// The inspector's own data as the program and the command line load it: the data folders, the
// preferences and the report index. It also holds the address book, which only the window program
// loads (at start-up, for the address book and the setup dialog's lists).

#include "store/contacts.h"
#include "store/datafolders.h"
#include "store/inspections.h"
#include "store/preferences.h"

#include <QStringList>

namespace tavistra {

class UserData {
public:
    explicit UserData(const DataFolders& folders) : m_folders(folders) {}

    const DataFolders& folders() const { return m_folders; }
    TzvConfig& preferences() { return m_preferences; }
    const TzvConfig& preferences() const { return m_preferences; }
    TInspections& index() { return m_index; }
    const TInspections& index() const { return m_index; }
    TzvContacts& contacts() { return m_contacts; }
    const TzvContacts& contacts() const { return m_contacts; }

    // Creates missing data folders and fills new ones from the program folder.
    void prepareFolders() const { m_folders.prepare(); }
    // config.dat, completed with the built-in preferences it lacks. A number or truth value that cannot
    // be read is replaced by its built-in value in memory only, and a copy of the file is kept aside;
    // returns the notice that says so (empty when every value was read). A damaged file throws.
    QString loadPreferences();
    // reports.dat. When it is damaged the records read before the damage stay and the error says so.
    void loadIndex();
    // Every step above in order; the first failure throws. Returns the notices of the steps.
    QStringList load();

private:
    DataFolders m_folders;
    TzvConfig m_preferences;
    TInspections m_index;
    TzvContacts m_contacts;
};

} // namespace tavistra
