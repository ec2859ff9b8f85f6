#include "store/userdata.h"

#include "store/componentstream.h"
#include "support/savefile.h"

namespace tavistra {

QStringList UserData::load() {
    prepareFolders();
    QStringList notices;
    if (const QString notice = loadPreferences(); !notice.isEmpty())
        notices << notice;
    loadIndex();
    return notices;
}

QString UserData::loadPreferences() {
    const QString path = m_folders.configFile();
    try {
        m_preferences.loadAndComplete(path);
    } catch (const StreamReadError&) {
        // What was read before the damage is used: it must hold no value that cannot be read either.
        m_preferences.replaceUnreadableValues();
        throw;
    }
    const QStringList replaced = m_preferences.replaceUnreadableValues();
    if (replaced.isEmpty())
        return {};
    // The file keeps the values as they are; the copy is for a later save of the preferences.
    const QString aside = copyDamagedAside(path);
    const QString kept = aside.isEmpty() ? QStringLiteral("No copy of the file could be kept.")
                                         : QStringLiteral("A copy of the file was kept as %1.").arg(aside);
    return QStringLiteral(
               "Some preferences in %1 could not be read:\n%2\nTheir built-in values are used until "
               "the preferences are saved. %3")
        .arg(path, replaced.join(QLatin1Char('\n')), kept);
}

void UserData::loadIndex() {
    try {
        m_index.loadFromFile(m_folders.reportsFile());
    } catch (const StreamReadError& error) {
        throw Error(QStringLiteral("The report index is damaged. The reports read before the damage (%1) are "
                                   "listed.\n\n%2")
                        .arg(QString::number(m_index.count()), error.message()));
    }
}

} // namespace tavistra
