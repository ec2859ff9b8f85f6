#pragma once

#include <QDialog>
#include <QVariant>
#include <functional>
#include <memory>

class QRadioButton;

namespace Ui {
class TfrmConfigure;
}

namespace tavistra {

class Prompter;
class TAppValues;
class TzvConfig;

// The preferences window ("Configure"): the company data, the report texts, the e-mail to the client, the
// defaults of new reports, the disc-burning program and the online update. It edits the working
// preference store; the burner choice and the update settings are kept in the main window's persisted
// values (BurnApp, BurnAppPath, UpdateURL, Schedule ...).
class TfrmConfigure : public QDialog {
    Q_OBJECT
public:
    // What the window needs of the open report: whether one is open, and setting its temperature unit
    // (true: Celsius) on the Site page.
    struct ReportHooks {
        std::function<bool()> reportOpen;
        std::function<void(bool celsius)> setTemperatureUnit;
    };

    TfrmConfigure(TzvConfig& store, TAppValues& values, Prompter& prompter, QWidget* parent = nullptr);
    ~TfrmConfigure() override;

    void setReportHooks(ReportHooks hooks) { m_hooks = std::move(hooks); }
    // "&Save" also writes the store to this file (config.dat), so that a crash loses no saved preference.
    void setConfigFile(const QString& path) { m_configFile = path; }
    // Where "&Browse..." starts.
    void setProgramFolder(const QString& path) { m_programFolder = path; }

    // Adds a page of another part of the program after the window's own.
    void addPage(QWidget* page, const QString& title);

    // Gives every field the working store's value and the persisted burner choice.
    void fillFields();
    // Shows the window modally on its first page, centred on the screen.
    int showPreferences();

    // 0 "Windows XP / Vista", 1 "BurnAware", 2 "Third Party Utility (ie: Nero)".
    int burner() const { return m_burner; }

signals:
    // The window is about to be shown: added pages read what they show.
    void aboutToShow();

public slots:
    void save();
    void cancel();
    void browse();
    // Every way of leaving without "&Save" (Cancel, the close box, Escape) drops the edits.
    void reject() override;

private:
    void fillTextFields();
    void fillBurner();
    void storeTextFields();
    // False, after telling the person, when the fee is not an amount of money.
    bool amountsRead();
    void chooseBurner(int burner);
    void temperatureUnitChosen(bool celsius);
    QRadioButton* burnerButton(int burner) const;
    void setUpUpdatePage();
    void enableUpdateFields();
    void fillUpdateFields();
    void storeUpdateFields();
    QVariant valueOr(const QString& name, const QVariant& fallback) const;
    // 0 the system's proxy settings, 1 direct, 2 the named proxy.
    QRadioButton* accessButton(int access) const;

    std::unique_ptr<Ui::TfrmConfigure> ui;
    TzvConfig& m_store;
    TAppValues& m_values;
    Prompter& m_prompter;
    ReportHooks m_hooks;
    QString m_configFile;
    QString m_programFolder;
    int m_burner = 0;
    bool m_unitChosen = true; // the unit the buttons last showed: true Celsius
};

} // namespace tavistra
