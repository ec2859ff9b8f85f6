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

void setupMainWindowValues(TzvWinRestore& restore) {
    restore.RegKey = mainWindowRegKey();
    restore.Options = {false, false};
    restore.Defaults.setBounds({212, 154, 710, 527});
    TAppValues& values = restore.AppValues;
    values.setValue(QStringLiteral("Skin"), QStringLiteral("Default"));
    values.setValue(QStringLiteral("ViewStatusBar"), true);
    values.setValue(QStringLiteral("ViewNavPane"), true);
    values.setValue(QStringLiteral("NavPaneWidth"), 175);
    values.setValue(QStringLiteral("BurnApp"), -1);
    values.setValue(QStringLiteral("BurnAppPath"), QString(""));
    values.setValue(QStringLiteral("BackupDir"), QString(""));
    for (int slot = 0; slot < 4; ++slot)
        values.setValue(lastOpenValueName(slot), emptyRecentReport());
}

} // namespace tavistra
