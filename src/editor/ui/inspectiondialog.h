#pragma once

#include "editor/inspectionsetup.h"

#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;

namespace Ui {
class TfrmInspection;
}

namespace tavistra {

class Desktop;
class Prompter;
class TzvConfig;
class TzvContacts;

// The report setup dialog ("Report Setup"): books a new inspection or modifies the open report's booking,
// on three pages without tabs walked with Next and Previous.
class TfrmInspection : public QDialog {
    Q_OBJECT
public:
    TfrmInspection(Prompter& prompter, Desktop& desktop, QWidget* parent = nullptr);
    ~TfrmInspection() override;

    // The preferences read for the defaults and the fee computation, and the address book that fills the
    // agent, inspector and referral lists (none: those lists stay empty).
    void setSources(const TzvConfig* preferences, const TzvContacts* contacts);

    // Shows the dialog modally in new-report mode; the finished record on OK.
    std::optional<TInspections::TItem> runNewReport(const QString& proposedReportNo);
    // Shows the dialog modally in edit mode for the open report's record; the finished record on OK (the
    // caller stores it). Throws Error when the record is missing or its date or time cannot be read.
    std::optional<TInspections::TItem> runEdit(const TInspections& index, const QString& reportNo,
                                               const MainWindowValues& mainWindow);

    // The two preparations the run functions do before showing the dialog.
    void prepareNewReport(const QString& proposedReportNo);
    void prepareEdit(const TInspections& index, const QString& reportNo, const MainWindowValues& mainWindow);

    SetupMode mode() const { return m_mode; }
    // The record Finish took; empty until Finish succeeds.
    const std::optional<TInspections::TItem>& record() const { return m_record; }
    SetupFields fields() const;
    void setFields(const SetupFields& fields);
    int currentPage() const;

public slots:
    void nextPage();
    void previousPage();
    void finish();
    // The Cancel button: asks first.
    void cancelSetup();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillLists();
    void fillContactLists();
    void showFirstPage();
    void setPage(int page);
    void showFees(const FeeDisplay& fees);
    void onFeeEdited(const QString& text);
    void onTaxesEdited(const QString& text);
    QString preferenceText(const char* name) const;

    std::unique_ptr<Ui::TfrmInspection> ui;
    Prompter& m_prompter;
    Desktop& m_desktop;
    const TzvConfig* m_preferences = nullptr;
    const TzvContacts* m_contacts = nullptr;
    SetupMode m_mode = SetupMode::NewReport;
    std::optional<TInspections::TItem> m_record;
};

} // namespace tavistra
