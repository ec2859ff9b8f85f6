#pragma once

// The first start's question for the company the reports speak for: its name, address, phone,
// e-mail and website, into the preferences. It can be skipped; Preferences changes them later.

#include "store/preferences.h"

#include <QDialog>
#include <QList>
#include <utility>

class QLineEdit;

namespace tavistra {

class Prompter;

class TfrmCompany : public QDialog {
    Q_OBJECT
public:
    // `configFile`: where the preferences are saved (config.dat), whether the person saves or skips,
    // so that the question comes once.
    TfrmCompany(TzvConfig& store, const QString& configFile, Prompter& prompter, QWidget* parent = nullptr);

    void save();
    void skip();

private:
    void saveFile();

    TzvConfig& m_store;
    QString m_configFile;
    Prompter& m_prompter;
    QList<std::pair<Pref, QLineEdit*>> m_fields;
};

} // namespace tavistra
