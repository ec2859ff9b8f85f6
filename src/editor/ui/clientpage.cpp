/*
 * Fills a booking form from the general document and lets three of its fields write back.
 * showGeneral() clears the page, copies plain text into labels and memos, and binds the payment
 * method, payment status and general comments to their elements. Changes in these bound fields
 * travel through the shared BoundFields object, which raises generalChanged(). The other fields
 * hold copied text with no way back into the document.
 */
#include "editor/ui/clientpage.h"

#include "editor/generalinfo.h"
#include "editor/inspectionsetup.h"
#include "editor/ui/boundfields.h"
#include "store/generalvalues.h"
#include "store/reportdocuments.h"
#include "ui_clientpage.h"

namespace tavistra {

namespace {

// A document that lacks the parent section gives an empty text instead of a lookup on a null
// element.
QString valueOf(const XmlElement& parent, const char* tag) {
    return parent.isNull() ? QString() : parent.childValue(QString::fromLatin1(tag));
}

} // namespace

ClientPage::ClientPage(Prompter& prompter, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ClientPage>()), m_fields(new BoundFields(prompter, this)) {
    ui->setupUi(this);
    ui->edtPaymentMethod->addItems(paymentMethods());
    ui->edtPaymentStatus->addItems(paymentStatuses());
    m_fields->add(ui->edtPaymentMethod, WriteBackOn::Change);
    m_fields->add(ui->edtPaymentStatus, WriteBackOn::Change);
    // The combo boxes write at each change, but this text waits until the focus leaves it, so
    // commitEdits() matters for this field alone.
    m_fields->add(ui->edtGeneralComments, WriteBackOn::Exit);
    connect(m_fields, &BoundFields::elementChanged, this, &ClientPage::generalChanged);
    connect(ui->modifyButton, &QPushButton::clicked, this, &ClientPage::modifyRequested);
    clear();
}

// Defined here because the unique_ptr needs the complete Ui::ClientPage to delete it, and the
// header only declares that type.
ClientPage::~ClientPage() = default;

QString ClientPage::paymentMethod() const {
    return ui->edtPaymentMethod->currentText();
}

QString ClientPage::paymentStatus() const {
    return ui->edtPaymentStatus->currentText();
}

void ClientPage::commitEdits() {
    m_fields->commitEdits();
}

void ClientPage::clear() {
    m_fields->clear();
    // The object name decides: a label ending in "Caption" is fixed wording and stays, any other
    // is emptied. A new fixed label needs that ending, or its text is gone as soon as the
    // constructor has run.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!label->objectName().endsWith(QLatin1String("Caption")))
            label->clear();
    }
    ui->PaymentMemo->clear();
    ui->InspectorMemo->clear();
}

void ClientPage::showGeneral(const GeneralInfo& general) {
    clear();
    ui->lblReportNo1->setText(general.reportNo());
    ui->lblInspectionDate1->setText(general.inspectionDate());
    ui->lblInspectionTime1->setText(general.inspectionTime());

    ui->lblClient1->setText(clientNameLine(general.client(1), 1));
    ui->lblClient2->setText(clientNameLine(general.client(2), 2));
    const XmlElement info = general.clientInformation();
    const AddressLines address = addressLines(general.clientAddress());
    ui->lblAddr->setText(address.line1);
    ui->lblCityProv->setText(address.line2);
    ui->lblPostalCountry->setText(address.line3);
    ui->lblPhone->setText(valueOf(info, "Phone"));
    ui->lblCellPhone->setText(valueOf(info, "Moblile"));
    ui->lblEmailAddress->setText(valueOf(info, "EmailAddress"));
    ui->lblSellerAgent->setText(valueOf(info, "Seller_Agent"));
    ui->lblBuyerAgent->setText(valueOf(info, "Buyer_Agent"));
    ui->lblReferredBy->setText(valueOf(info, "Referred_By"));
    ui->lblBookedBy->setText(valueOf(info, "Booked_By"));

    const XmlElement inspector = general.inspectorInfo();
    ui->lblInspector1->setText(valueOf(inspector, "InspectorName"));
    ui->lblFee->setText(valueOf(inspector, "InspectionFee"));
    ui->lblTaxes->setText(valueOf(inspector, "InspectionTaxes"));
    // Reads the fee and taxes back from their labels, so both must be filled before this line.
    ui->lblTotal->setText(bookingTotal(ui->lblFee->text(), ui->lblTaxes->text()));
    // Without inspector data a null element is passed, which leaves the combo box unbound with
    // nothing to write to.
    BoundFields::bind(ui->edtPaymentMethod,
                      inspector.isNull() ? XmlElement() : inspector.findChild("PaymentMethod"));
    BoundFields::bind(ui->edtPaymentStatus,
                      inspector.isNull() ? XmlElement() : inspector.findChild("PaymentStatus"));
    ui->PaymentMemo->setLinesText(valueOf(inspector, "PaymentNote"));
    ui->InspectorMemo->setLinesText(valueOf(inspector, "InspectorNote"));

    const XmlElement site = general.siteInformation();
    BoundFields::bind(ui->edtGeneralComments, site.isNull() ? XmlElement() : site.findChild("Comments"));
}

} // namespace tavistra
