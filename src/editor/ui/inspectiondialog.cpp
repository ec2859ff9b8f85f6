/*
 * Runs the report setup dialog for a new or an existing booking. A run function prepares the
 * fields, shows the dialog modally and returns the record that finish stored. Preparing fills the
 * lists, then the fields, then the fee display, and goes to the first page; this order matters
 * because filling a list clears its text. While the dialog is open, edits of the fee or the taxes
 * are recomputed and shown through showFees.
 */
#include "editor/ui/inspectiondialog.h"

#include "store/contacts.h"
#include "store/preferences.h"
#include "store/vocabularies.h"
#include "support/ui/datetimetyping.h"
#include "support/ui/keyfilters.h"
#include "support/ui/listtext.h"
#include "ui_inspectiondialog.h"

#include <QKeyEvent>
#include <QSignalBlocker>

namespace tavistra {

namespace {

// Clearing and filling a combo box changes its current text. With its signals blocked, refilling
// the fee list does not set off onFeeEdited.
void setItems(QComboBox* list, const QStringList& entries) {
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(entries);
}

} // namespace

TfrmInspection::TfrmInspection(Prompter& prompter, Desktop& desktop, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmInspection>()), m_prompter(prompter), m_desktop(desktop) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont heading = ui->lblHeading->font();
    heading.setBold(true);
    // A heading of 8 points becomes 10.
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    ui->lblHeading->setFont(heading);
    ui->pnlHeader->setBackgroundRole(QPalette::Base);

    DateTimeTyping::install(ui->edtDate);
    DateTimeTyping::install(ui->edtTime);
    KeyFilter::install(ui->edtPhone, KeyFilter::PhoneBeep, &m_prompter, &m_desktop);
    KeyFilter::install(ui->edtCell, KeyFilter::PhoneBeep, &m_prompter, &m_desktop);
    KeyFilter::install(ui->edtPostal, KeyFilter::Capitals);
    KeyFilter::install(ui->edtSiteZip, KeyFilter::Capitals);

    connect(ui->btnNext, &QPushButton::clicked, this, &TfrmInspection::nextPage);
    connect(ui->btnPrevious, &QPushButton::clicked, this, &TfrmInspection::previousPage);
    connect(ui->btnFinish, &QPushButton::clicked, this, &TfrmInspection::finish);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmInspection::cancelSetup);
    // editTextChanged also reports a fee picked from the list, not just a typed one, so both
    // recompute the taxes.
    connect(ui->edtFee, &QComboBox::editTextChanged, this, &TfrmInspection::onFeeEdited);
    // textEdited reports typing only, so a tax amount set by the code does not come back as the
    // person's own.
    connect(ui->edtTaxes, &QLineEdit::textEdited, this, &TfrmInspection::onTaxesEdited);
}

// Deleting the form needs the complete Ui::TfrmInspection from ui_inspectiondialog.h.
TfrmInspection::~TfrmInspection() = default;

// The dialog keeps the bare pointers and owns neither object. They are read on each preparation,
// and the preferences again on each fee edit, so they must live as long as the dialog is in use.
// Either may be null.
void TfrmInspection::setSources(const TzvConfig* preferences, const TzvContacts* contacts) {
    m_preferences = preferences;
    m_contacts = contacts;
}

void TfrmInspection::fillLists() {
    setItems(ui->edtTitle1, salutations());
    setItems(ui->edtTitle2, salutations());
    for (QComboBox* list : {ui->edtProvince, ui->edtSiteProvince})
        setItems(list, stateList());
    for (QComboBox* list : {ui->edtCountry, ui->edtSiteCountry})
        setItems(list, countryList());
    setItems(ui->edtHouseSize, houseSizes());
    setItems(ui->edtYearBuilt, houseAges());
    setItems(ui->edtFee, feeChoices());
    setItems(ui->edtPaymentMethod, paymentMethods());
    setItems(ui->edtPaymentStatus, paymentStatuses());
}

void TfrmInspection::fillContactLists() {
    // Without an address book the lists are emptied, so names from an earlier setup do not stay
    // behind.
    const ContactLists lists = m_contacts ? contactLists(*m_contacts) : ContactLists{};
    setItems(ui->edtSellerAgent, lists.agents);
    setItems(ui->edtBuyerAgent, lists.agents);
    setItems(ui->edtInspector, lists.inspectors);
    setItems(ui->edtReferredBy, lists.everyone);
    setItems(ui->edtBookedBy, lists.everyone);
}

// Gives an empty text when no preferences are set, so the fee functions can be called either way.
QString TfrmInspection::preferenceText(const char* name) const {
    return m_preferences ? m_preferences->text(QString::fromLatin1(name)) : QString();
}

// Puts the dialog into the state of a fresh setup; prepareEdit builds on it as well.
void TfrmInspection::prepareNewReport(const QString& proposedReportNo) {
    m_mode = SetupMode::NewReport;
    // A record from an earlier run must not be taken for the result of this one.
    m_record.reset();
    const TzvConfig empty;
    const TzvConfig& preferences = m_preferences ? *m_preferences : empty;
    // Every setup starts from the fixed lists: a stored state or country that a list lacks is added
    // for that one setup only.
    fillLists();
    fillContactLists();
    // The lists must be filled by now, since filling them later would clear the texts set here.
    setFields(newReportFields(proposedReportNo, preferences, QDate::currentDate()));
    // Comes after setFields, so the fee and taxes shown are those computed from the preferences.
    showFees(newReportFees(preferenceText("InspectionFee"), preferenceText("InspectionTaxRate")));
    showFirstPage();
}

void TfrmInspection::prepareEdit(const TInspections& index, const QString& reportNo,
                                 const MainWindowValues& mainWindow) {
    prepareNewReport(reportNo); // every field starts from its default, as in a new setup
    // prepareNewReport has just set the mode to NewReport, so this has to follow it.
    m_mode = SetupMode::Edit;
    // An exception thrown here leaves runEdit before exec, so the dialog is not shown.
    const SetupFields stored = storedFields(index, reportNo, mainWindow);
    setFields(stored);
    // Replaces the fee and taxes that setFields just wrote and adds the rate label and the total,
    // which are not part of the fields.
    showFees(storedFees(stored.fee, stored.taxes, preferenceText("InspectionTaxRate")));
    showFirstPage();
}

std::optional<TInspections::TItem> TfrmInspection::runNewReport(const QString& proposedReportNo) {
    prepareNewReport(proposedReportNo);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // finish stores the record before it accepts the dialog, so it is there when OK is returned.
    return m_record;
}

std::optional<TInspections::TItem> TfrmInspection::runEdit(const TInspections& index, const QString& reportNo,
                                                           const MainWindowValues& mainWindow) {
    prepareEdit(index, reportNo, mainWindow);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_record;
}

// Collects what the widgets show at this moment, on all pages. setFields is its counterpart: a
// field added to one must be added to the other, or an edit would lose its stored value.
SetupFields TfrmInspection::fields() const {
    SetupFields f;
    f.reportNo = ui->edtReportNo->text();
    f.date = ui->edtDate->date();
    f.time = ui->edtTime->time();
    f.title1 = ui->edtTitle1->currentText();
    f.title2 = ui->edtTitle2->currentText();
    f.firstName1 = ui->edtFirstName1->text();
    f.lastName1 = ui->edtLastName1->text();
    f.firstName2 = ui->edtFirstName2->text();
    f.lastName2 = ui->edtLastName2->text();
    f.phone = ui->edtPhone->text();
    f.cell = ui->edtCell->text();
    f.email = ui->edtEmailAddress->text();
    f.addr1 = ui->edtAddr1->text();
    f.addr2 = ui->edtAddr2->text();
    f.city = ui->edtCity->text();
    f.province = ui->edtProvince->currentText();
    f.postal = ui->edtPostal->text();
    f.country = ui->edtCountry->currentText();
    f.siteAddr1 = ui->edtSiteAddr1->text();
    f.siteAddr2 = ui->edtSiteAddr2->text();
    f.siteCity = ui->edtSiteCity->text();
    f.siteProvince = ui->edtSiteProvince->currentText();
    f.siteZip = ui->edtSiteZip->text();
    f.siteCountry = ui->edtSiteCountry->currentText();
    // Only the Yes button is read, so with neither button chosen the house counts as not occupied.
    f.occupied = ui->edtOccupiedYes->isChecked();
    f.houseSize = ui->edtHouseSize->currentText();
    f.yearBuilt = ui->edtYearBuilt->currentText();
    f.mls = ui->edtMLS->text();
    f.sellerAgent = ui->edtSellerAgent->currentText();
    f.buyerAgent = ui->edtBuyerAgent->currentText();
    f.referredBy = ui->edtReferredBy->currentText();
    f.bookedBy = ui->edtBookedBy->currentText();
    f.inspector = ui->edtInspector->currentText();
    f.fee = ui->edtFee->currentText();
    f.taxes = ui->edtTaxes->text();
    f.paymentMethod = ui->edtPaymentMethod->currentText();
    f.paymentStatus = ui->edtPaymentStatus->currentText();
    f.paymentNote = ui->edtPaymentNote->linesText();
    f.notes = ui->edtInspectorNotes->linesText();
    return f;
}

// Overwrites every input of the dialog. The combo boxes go through setListText because a stored
// text may be missing from the fixed list.
void TfrmInspection::setFields(const SetupFields& f) {
    ui->edtReportNo->setText(f.reportNo);
    ui->edtDate->setDate(f.date);
    ui->edtTime->setTime(f.time);
    setListText(ui->edtTitle1, f.title1);
    setListText(ui->edtTitle2, f.title2);
    ui->edtFirstName1->setText(f.firstName1);
    ui->edtLastName1->setText(f.lastName1);
    ui->edtFirstName2->setText(f.firstName2);
    ui->edtLastName2->setText(f.lastName2);
    ui->edtPhone->setText(f.phone);
    ui->edtCell->setText(f.cell);
    ui->edtEmailAddress->setText(f.email);
    ui->edtAddr1->setText(f.addr1);
    ui->edtAddr2->setText(f.addr2);
    ui->edtCity->setText(f.city);
    setListText(ui->edtProvince, f.province);
    ui->edtPostal->setText(f.postal);
    setListText(ui->edtCountry, f.country);
    ui->edtSiteAddr1->setText(f.siteAddr1);
    ui->edtSiteAddr2->setText(f.siteAddr2);
    ui->edtSiteCity->setText(f.siteCity);
    setListText(ui->edtSiteProvince, f.siteProvince);
    ui->edtSiteZip->setText(f.siteZip);
    setListText(ui->edtSiteCountry, f.siteCountry);
    ui->edtOccupiedYes->setChecked(f.occupied);
    // Yes and No are both set, so the pair shows one answer whatever the previous setup left.
    ui->edtOccupiedNo->setChecked(!f.occupied);
    setListText(ui->edtHouseSize, f.houseSize);
    setListText(ui->edtYearBuilt, f.yearBuilt);
    ui->edtMLS->setText(f.mls);
    setListText(ui->edtSellerAgent, f.sellerAgent);
    setListText(ui->edtBuyerAgent, f.buyerAgent);
    setListText(ui->edtReferredBy, f.referredBy);
    setListText(ui->edtBookedBy, f.bookedBy);
    setListText(ui->edtInspector, f.inspector);
    setListText(ui->edtFee, f.fee);
    {
        // The taxes are set after the fee, so an amount recomputed in answer to the fee change
        // does not replace the stored one.
        const QSignalBlocker block(ui->edtTaxes);
        ui->edtTaxes->setText(f.taxes);
    }
    setListText(ui->edtPaymentMethod, f.paymentMethod);
    setListText(ui->edtPaymentStatus, f.paymentStatus);
    ui->edtPaymentNote->setLinesText(f.paymentNote);
    ui->edtInspectorNotes->setLinesText(f.notes);
}

// Shows a computed set of fee, taxes, rate label and total. Both edit handlers end here, so it
// also writes to the box the person is typing in.
void TfrmInspection::showFees(const FeeDisplay& fees) {
    setListText(ui->edtFee, fees.fee);
    {
        // Blocked so that writing the result is not reported as another change of the taxes.
        const QSignalBlocker block(ui->edtTaxes);
        ui->edtTaxes->setText(fees.taxes);
    }
    ui->lblTaxes->setText(fees.rateLabel);
    ui->lblTotal->setText(fees.total);
}

void TfrmInspection::onFeeEdited(const QString& text) {
    // A new fee brings new taxes from the preferred rate, which is read again for every edit.
    showFees(feeChanged(text, preferenceText("InspectionTaxRate")));
}

void TfrmInspection::onTaxesEdited(const QString& text) {
    // The rate is not passed on: the taxes typed by hand stand, together with the fee now in the
    // box.
    showFees(taxesChanged(ui->edtFee->currentText(), text));
}

int TfrmInspection::currentPage() const {
    return ui->pages->currentIndex();
}

void TfrmInspection::showFirstPage() {
    // Finish stays hidden until the person has gone on from the second page.
    ui->btnFinish->setVisible(false);
    setPage(0);
}

// Shows a page with its heading and explanation. The index must be valid both for the page stack
// and for setupPages(), whose at() throws on an index beyond its end.
void TfrmInspection::setPage(int page) {
    ui->pages->setCurrentIndex(page);
    ui->btnPrevious->setEnabled(page > 0);
    const SetupPage& info = setupPages().at(static_cast<size_t>(page));
    ui->lblHeading->setText(info.heading);
    ui->lblExplanation->setText(info.explanation);
    // Enter can then walk through the pages.
    ui->btnNext->setFocus();
}

void TfrmInspection::nextPage() {
    const int page = currentPage();
    // Pages count from 0, so this is the step from the second page to the third.
    if (page == 1)
        ui->btnFinish->setVisible(true);
    // With three pages, Next on page 2 tests 3 < 3 and stays where it is.
    if (page + 1 < ui->pages->count())
        setPage(page + 1);
}

void TfrmInspection::previousPage() {
    // Going back from the last page takes Finish away again; Next from page 1 brings it back.
    ui->btnFinish->setVisible(false);
    const int page = currentPage();
    if (page > 0)
        setPage(page - 1);
}

void TfrmInspection::finish() {
    // Without a record the dialog stays open with everything typed, and m_record is left as it
    // was.
    std::optional<TInspections::TItem> record = finishSetup(m_prompter, fields());
    if (!record)
        return;
    m_record = std::move(record);
    accept();
}

void TfrmInspection::cancelSetup() {
    if (confirmCancel(m_prompter))
        reject();
}

void TfrmInspection::keyPressEvent(QKeyEvent* event) {
    // Escape is the Cancel button's key: it asks before the typed booking is dropped.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog's own handling of Escape would reject at once, without the question.
        cancelSetup();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmInspection::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // setPage gave the focus while the dialog was still hidden; it is given again now that the
    // dialog is shown.
    ui->btnNext->setFocus();
}

} // namespace tavistra
