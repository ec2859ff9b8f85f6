#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace tavistra {

class Desktop;
class Prompter;
struct ServiceLoadInputs;

// "Service Load Calculator": estimates a house's electrical load in amperes. Created once, so its
// inputs keep their values between openings.
class TfrmServiceLoad : public QDialog {
    Q_OBJECT
public:
    TfrmServiceLoad(Prompter& prompter, Desktop& desktop, QWidget* parent = nullptr);

    ServiceLoadInputs inputs() const;

public slots:
    // "Calculate &Load": shows the total, or the error of a square footage or stove count that is not
    // a whole number.
    void calculate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* basicLoadGroup();
    QWidget* appliancesGroup();
    QWidget* specialLoadsGroup();
    QLineEdit* numberEdit(const QString& name, const QString& initial);

    Prompter& m_prompter;
    Desktop& m_desktop;
    QLineEdit* m_squareFootage;
    QCheckBox* m_stove;
    QCheckBox* m_dryer;
    QCheckBox* m_water;
    QLineEdit* m_addStoves;
    QList<QLineEdit*> m_special; // sauna, furnace, baseboard, air, kiln, other
};

} // namespace tavistra
