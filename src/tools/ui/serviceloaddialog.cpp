/*
 * Collects the figures for a house's electrical load and shows the calculated result in a message.
 * The constructor builds three groups, whose methods also set the member pointers that inputs()
 * reads later. calculate() passes these inputs to serviceLoadAmps() and the result to
 * serviceLoadMessage(). Numbers stay text throughout this window: a key filter watches the typing
 * and eventFilter() fills emptied fields, but nothing is converted here.
 */
#include "tools/ui/serviceloaddialog.h"

#include "support/command.h"
#include "support/prompter.h"
#include "support/ui/keyfilters.h"
#include "tools/serviceload.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavistra {

namespace {

// The box comes back without a parent; adding it to the dialog's layout gives it one. The fields
// layout passes to the box in the same way, so callers delete neither.
QGroupBox* group(const QString& heading, const QString& explanation, QLayout* fields) {
    auto* box = new QGroupBox(heading);
    auto* layout = new QVBoxLayout(box);
    auto* text = new QLabel(explanation);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addLayout(fields);
    return box;
}

} // namespace

TfrmServiceLoad::TfrmServiceLoad(Prompter& prompter, Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_desktop(desktop) {
    setObjectName(QStringLiteral("frmServiceLoad"));
    setWindowTitle(QStringLiteral("Service Load Calculator"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* calculateButton = new QPushButton(QStringLiteral("Calculate &Load"));
    calculateButton->setObjectName(QStringLiteral("btnCalculate"));
    calculateButton->setDefault(true);
    connect(calculateButton, &QPushButton::clicked, this, &TfrmServiceLoad::calculate);
    auto* closeButton = new QPushButton(QStringLiteral("&Close"));
    closeButton->setObjectName(QStringLiteral("btnClose"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(calculateButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(basicLoadGroup());
    layout->addWidget(appliancesGroup());
    layout->addWidget(specialLoadsGroup());
    layout->addLayout(buttons);
    setFixedWidth(440);
    // Ties the dialog to the size its layout asks for, so it can't be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Every number field must be made here. Installing the dialog as event filter is what lets
// eventFilter() see the field lose focus; without it an emptied field would stay empty.
QLineEdit* TfrmServiceLoad::numberEdit(const QString& name, const QString& initial) {
    auto* edit = new QLineEdit(initial);
    edit->setObjectName(name);
    edit->setMaximumWidth(90);
    KeyFilter::install(edit, KeyFilter::NumberBeep, nullptr, &m_desktop);
    edit->installEventFilter(this);
    return edit;
}

// The person works out the basement share, as nothing in this window applies the 75%: 1000 square
// feet plus a basement of 400 is entered as 1300.
QWidget* TfrmServiceLoad::basicLoadGroup() {
    m_squareFootage = numberEdit(QStringLiteral("edtSquareFootage"), QStringLiteral("1000"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Square Footage:"), m_squareFootage);
    return group(QStringLiteral("Basic Load"),
                 QStringLiteral("Calculate the interior floor space. Estimate or measure the house square "
                                "footage and include 75% of any basement floor area."),
                 fields);
}

QWidget* TfrmServiceLoad::appliancesGroup() {
    m_stove = new QCheckBox(QStringLiteral("Stove"));
    m_stove->setObjectName(QStringLiteral("edtStove"));
    m_dryer = new QCheckBox(QStringLiteral("Dryer"));
    m_dryer->setObjectName(QStringLiteral("edtDryer"));
    m_water = new QCheckBox(QStringLiteral("Water Heater"));
    m_water->setObjectName(QStringLiteral("edtWater"));
    // Independent of the "Stove" box: the count is handed over even when that box is clear.
    m_addStoves = numberEdit(QStringLiteral("edtAddStoves"), QStringLiteral("0"));
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_stove);
    boxes->addWidget(m_dryer);
    boxes->addWidget(m_water);
    boxes->addStretch();
    auto* fields = new QFormLayout;
    fields->addRow(boxes);
    fields->addRow(QStringLiteral("Number of additional stoves: "), m_addStoves);
    return group(
        QStringLiteral("Large Appliances"),
        QStringLiteral("A typical house has a electric stove and dryer, and an electric water heater. "
                       "Even if gas is currently used, you may want to include these appliances "
                       "anyway as they may be used in the future."),
        fields);
}

// Appends to m_special, so it must run once per window; a second call would leave twelve fields
// for the six targets in inputs().
QWidget* TfrmServiceLoad::specialLoadsGroup() {
    // The order is a contract with the pointer array in inputs(), which matches fields by position
    // and not by name. A row added, removed or moved here needs the same change there.
    const std::pair<const char*, const char*> loads[] = {
        {"edtSauna", "Sauna:"},
        {"edtFurnace", "Electric Furnace:"},
        {"edtBaseboard", "Baseboard Heaters:"},
        {"edtAir", "Air Conditioning:"},
        {"edtKiln", "Kiln:"},
        {"edtOther", "Other (sum):"},
    };
    auto* fields = new QFormLayout;
    for (const auto& [name, label] : loads) {
        m_special << numberEdit(QString::fromLatin1(name), QStringLiteral("0"));
        fields->addRow(QString::fromLatin1(label), m_special.last());
    }
    return group(
        QStringLiteral("Special Loads"),
        QStringLiteral("The house may have some special heavy loads. Read the amps off the data plate "
                       "of each electrical appliance and enter them here."),
        fields);
}

// Texts are returned as they stand in the fields, so a caller must expect input that is not a
// number.
ServiceLoadInputs TfrmServiceLoad::inputs() const {
    ServiceLoadInputs in;
    in.squareFootage = m_squareFootage->text();
    in.stove = m_stove->isChecked();
    in.dryer = m_dryer->isChecked();
    in.waterHeater = m_water->isChecked();
    in.additionalStoves = m_addStoves->text();
    // Pairs the fields with their members by index: m_special[2], made as "edtBaseboard", fills
    // in.baseboard. The loop runs over m_special, so this array must have at least as many
    // entries.
    QString* special[] = {&in.sauna, &in.furnace, &in.baseboard, &in.air, &in.kiln, &in.other};
    for (int i = 0; i < m_special.size(); ++i)
        *special[i] = m_special[i]->text();
    return in;
}

void TfrmServiceLoad::calculate() {
    // If the calculation throws, the lambda is left before info() is called and no total appears.
    runCommand(m_prompter, [this] {
        m_prompter.info(QStringLiteral("Tavistra"), serviceLoadMessage(serviceLoadAmps(inputs())));
    });
}

bool TfrmServiceLoad::eventFilter(QObject* watched, QEvent* event) {
    // Leaving an empty field puts "0" into it.
    if (event->type() == QEvent::FocusOut) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
    }
    // The event is passed on, not consumed, so that the field still does its own work on losing
    // focus.
    return QDialog::eventFilter(watched, event);
}

} // namespace tavistra
