/*
 * Fills a window-restore component with its key, default bounds and named default values, the
 * update settings last. The values go into the component's own list by name, so setup and later
 * readers have to agree on the names, which the small helpers here and the constants in
 * UpdateValue supply. One value also gets a save hook, attached after the value has been set.
 */
#include "store/mainvalues.h"

namespace tavistra {

QString mainWindowRegKey() {
    return QStringLiteral("Software\\Orlenwick\\Tavistra\\Main");
}

QString lastOpenValueName(int slot) {
    return QStringLiteral("LastOpen") + QString::number(slot + 1);
}

QString emptyRecentReport() {
    return QStringLiteral("Empty");
}

namespace {

void setupUpdateValues(TAppValues& values) {
    values.setValue(UpdateValue::URL, QString(""));
    values.setValue(UpdateValue::Schedule, 3); // never: checks only when asked
    values.setValue(UpdateValue::CheckDay, 0);
    // Fixed text, not built from the user's locale.
    values.setValue(UpdateValue::CheckTime, QStringLiteral("2:00:00 AM"));
    values.setValue(UpdateValue::AccessType, 0);
    values.setValue(UpdateValue::ProxyServer, QString(""));
    values.setValue(UpdateValue::ProxyPort, 8080);
    values.setValue(UpdateValue::ProxyBypass, QStringLiteral("127.0.0.1,"));
    values.setValue(UpdateValue::ProxyUsername, QString(""));
    // Has to come before the hook below, which dereferences what find returns for this name.
    values.setValue(UpdateValue::ProxyPassword, QString(""));
    // A password in a settings file is readable by anything that reads the file; it is asked for again
    // after a restart instead.
    values.find(UpdateValue::ProxyPassword)->OnSave = [](TAppValue&, QVariant& value) {
        value = QString("");
    };
    values.setValue(UpdateValue::CreateBackup, false);
}

} // namespace

void setupMainWindowValues(TzvWinRestore& restore) {
    restore.RegKey = mainWindowRegKey();
    restore.Options = {false, false};
    // The last two numbers are width and height, not the right and bottom edges.
    restore.Defaults.setBounds({212, 154, 710, 527});
    TAppValues& values = restore.AppValues;
    values.setValue(QStringLiteral("Skin"), QStringLiteral("Default"));
    values.setValue(QStringLiteral("ViewStatusBar"), true);
    values.setValue(QStringLiteral("ViewNavPane"), true);
    values.setValue(QStringLiteral("NavPaneWidth"), 205); // the longest section link with its count ("5/8")
    values.setValue(QStringLiteral("BurnApp"), -1);
    values.setValue(QStringLiteral("BurnAppPath"), QString(""));
    values.setValue(QStringLiteral("BackupDir"), QString(""));
    // Unused slots hold a marker text, not an empty string, so a reader has to compare with
    // emptyRecentReport() to recognise one.
    for (int slot = 0; slot < 4; ++slot)
        values.setValue(lastOpenValueName(slot), emptyRecentReport());
    setupUpdateValues(values);
}

} // namespace tavistra
