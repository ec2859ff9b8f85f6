/*
 * Edits the preferences in a tabbed window that works on two stores: m_store holds the report and
 * company preferences, m_values the burner and update settings. showPreferences fills every field
 * from both stores and runs the window. Only save copies the fields back, after checking the fee,
 * while reject refills them so that no edit is left behind. The temperature unit is the exception:
 * choosing it calls the owner's hook at once, before any save.
 */
#include "tools/ui/configuredialog.h"

#include "store/mainvalues.h"
#include "store/preferences.h"
#include "store/sharedfiles.h"
#include "store/vocabularies.h"
#include "support/command.h"
#include "support/money.h"
#include "support/prompter.h"
#include "support/ui/datetimetyping.h"
#include "support/ui/keyfilters.h"
#include "support/ui/listtext.h"
#include "support/ui/zvcontrols.h"
#include "support/zvwinrestore.h"
#include "ui_configuredialog.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSignalBlocker>
#include <QTime>
#include <algorithm>

namespace tavistra {

namespace {

// The preferences that fields show, by the field's objectName.
struct TextField {
    // The name of an item in the store for kTextFields, and of one of the main window's values for
    // kUpdateTextFields.
    const char* preference;
    const char* field;
};

// Fields are found by these names at run time, so a renamed control must be renamed here too. Mind
// the close pairs: edtState is the company's own province and edtProvince the default one, and
// edtCountry and edtCountry1 differ in the same way.
constexpr TextField kTextFields[] = {
    {"CompanyName", "edtCompany"},
    {"Address1", "edtAddr1"},
    {"Address2", "edtAddr2"},
    {"City", "edtCity"},
    {"Province", "edtState"},
    {"Zip", "edtZip"},
    {"Country", "edtCountry"},
    {"Phone", "edtPhone"},
    {"Fax", "edtFax"},
    {"Email", "edtEmail"},
    {"Website", "edtWebsite"},
    {"Inspector", "edtInspector"},
    {"GeneralPageHeader", "edtHeader1"},
    {"FirstPageFooter", "edtFooter1"},
    {"AllPagesFooter", "edtFooter2"},
    {"TopSectionSummary", "edtSummary1"},
    {"SummaryAmount", "edtSummaryAmount"},
    {"OverallRating", "edtSummary2"},
    {"ReportPrefix", "edtReportPrefix"},
    {"DefaultProvince", "edtProvince"},
    {"DefaultCountry", "edtCountry1"},
    {"InspectionFee", "edtFee"},
    {"InspectionTaxRate", "edtTaxRate"},
    {"PaymentMethod", "edtPaymentMethod"},
    {"PaymentStatus", "edtPaymentStatus"},
    {"RecommendedReading", "edtRecommendedReading"},
    {"EmailSubject", "edtEmailSubject"},
    {"EmailBody", "edtEmailBody"},
};

// The update settings' text fields, kept among the main window's values.
constexpr TextField kUpdateTextFields[] = {
    {"UpdateURL", "edtUpdateURL"},         {"ProxyServer", "edtProxyServer"},
    {"ProxyBypass", "edtProxyBypass"},     {"ProxyUsername", "edtProxyUsername"},
    {"ProxyPassword", "edtProxyPassword"},
};

// The schedule list shows "never" first; the stored value is the schedule's own position.
constexpr int kNeverChecks = 3;
// storeUpdateFields writes the check time in this form, and storedTime tries it first.
const QString kCheckTimeFormat = QStringLiteral("h:mm:ss AP");

// Tries the formats in turn and takes the first that fits: "14:30" has neither seconds nor AM or
// PM, so only the last one reads it. The C locale keeps the reading independent of the system's
// language. An empty or unreadable text gives 2:00 in the morning.
QTime storedTime(const QString& text) {
    for (const QString& format :
         {kCheckTimeFormat, QStringLiteral("h:mm AP"), QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QLocale::c().toTime(text.trimmed(), format);
        if (time.isValid())
            return time;
    }
    return QTime(2, 0);
}

// The first two names are items of m_store, the two burner names are values of m_values. They
// stand apart from the tables because their controls are not plain text fields or need extra
// steps.
const QString kAutoSave = QStringLiteral("AutoSave");
const QString kUseMetric = QStringLiteral("UseMetric");
const QString kBurnApp = QStringLiteral("BurnApp");
const QString kBurnAppPath = QStringLiteral("BurnAppPath");

QString fieldText(const QWidget* field) {
    if (auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (auto* memo = qobject_cast<const TzvMemo*>(field))
        return memo->linesText(); // CR LF line ends, as the report texts keep them
    if (auto* list = qobject_cast<const QComboBox*>(field))
        return list->currentText();
    return {};
}

// The counterpart of fieldText. The list declared in the third condition is still in scope in the
// last branch, which therefore handles lists that cannot be typed into: there an entry has to be
// selected.
void setFieldText(QWidget* field, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(text);
    else if (auto* memo = qobject_cast<TzvMemo*>(field))
        memo->setLinesText(text);
    else if (auto* list = qobject_cast<QComboBox*>(field); list && list->isEditable())
        list->setEditText(text);
    else if (list)
        selectListText(list, text);
}

} // namespace

TfrmConfigure::TfrmConfigure(TzvConfig& store, TAppValues& values, Prompter& prompter, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmConfigure>()), m_store(store), m_values(values),
      m_prompter(prompter) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->edtProvince->addItems(stateList());
    ui->edtCountry1->addItems(countryList());
    ui->edtPaymentMethod->addItems(paymentMethods());
    ui->edtPaymentStatus->addItems({"Awaiting closing", "Invoice sent", "Paid",
                                    "Collect at time of inspection"}); // the preferences' wording
    KeyFilter::install(ui->edtPhone, KeyFilter::PhoneSilent);
    KeyFilter::install(ui->edtZip, KeyFilter::Capitals);

    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmConfigure::save);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmConfigure::cancel);
    connect(ui->btnBrowse, &QPushButton::clicked, this, &TfrmConfigure::browse);
    connect(ui->edtCelcius, &QRadioButton::toggled, this,
            [this](bool celsius) { temperatureUnitChosen(celsius); });
    // clicked comes only from the user, not from setChecked, which is why fillBurner calls
    // chooseBurner itself.
    for (int burner = 0; burner < 3; ++burner) {
        connect(burnerButton(burner), &QRadioButton::clicked, this, [this, burner] { chooseBurner(burner); });
    }
    chooseBurner(0);
    setUpUpdatePage();
}

// Each schedule entry carries its stored value as data, because the order on screen differs: index
// 0 stands for 3 and index 3 for 2. Read the choice with currentData, not with the index.
void TfrmConfigure::setUpUpdatePage() {
    ui->cbSchedule->addItem(QStringLiteral("Only when I ask"), kNeverChecks);
    ui->cbSchedule->addItem(QStringLiteral("When the program starts"), 0);
    ui->cbSchedule->addItem(QStringLiteral("Every day"), 1);
    ui->cbSchedule->addItem(QStringLiteral("Every week"), 2);
    ui->cbCheckDay->addItems({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"});
    ui->edtCheckTime->setDisplayFormat(QStringLiteral("h:mm AP"));
    DateTimeTyping::install(ui->edtCheckTime);
    connect(ui->cbSchedule, &QComboBox::currentIndexChanged, this, [this] { enableUpdateFields(); });
    // toggled is sent both when the proxy is chosen and when it is left, so the other access
    // buttons need no connection.
    connect(ui->rbAccessProxy, &QRadioButton::toggled, this, [this] { enableUpdateFields(); });
    enableUpdateFields();
}

// The weekday matters only for the weekly schedule (2), the time for the daily (1) and the weekly
// one.
void TfrmConfigure::enableUpdateFields() {
    const int schedule = ui->cbSchedule->currentData().toInt();
    ui->cbCheckDay->setEnabled(schedule == 2);
    ui->edtCheckTime->setEnabled(schedule == 1 || schedule == 2);
    const bool proxy = ui->rbAccessProxy->isChecked();
    for (QWidget* field :
         {static_cast<QWidget*>(ui->edtProxyServer), static_cast<QWidget*>(ui->edtProxyPort),
          static_cast<QWidget*>(ui->edtProxyBypass), static_cast<QWidget*>(ui->edtProxyUsername),
          static_cast<QWidget*>(ui->edtProxyPassword)})
        field->setEnabled(proxy);
}

// 0 and any unknown number give the preconfigured access. storeUpdateFields turns the buttons back
// into the same numbers.
QRadioButton* TfrmConfigure::accessButton(int access) const {
    switch (access) {
    case 1:
        return ui->rbAccessDirect;
    case 2:
        return ui->rbAccessProxy;
    default:
        return ui->rbAccessPreconfig;
    }
}

// Tells a missing value from a stored 0. Without it a missing schedule would read as 0, which
// means a check at every program start.
QVariant TfrmConfigure::valueOr(const QString& name, const QVariant& fallback) const {
    const QVariant value = m_values.value(name);
    return value.isNull() ? fallback : value;
}

void TfrmConfigure::fillUpdateFields() {
    for (const auto& field : kUpdateTextFields)
        setFieldText(findChild<QWidget*>(QLatin1String(field.field)),
                     m_values.value(QLatin1String(field.preference)).toString());
    const int schedule = ui->cbSchedule->findData(valueOr(UpdateValue::Schedule, kNeverChecks).toInt());
    ui->cbSchedule->setCurrentIndex(schedule < 0 ? 0 : schedule);
    // Keeps a damaged value inside the week: 9 becomes 6, Saturday, and a missing value gives 0,
    // Sunday.
    ui->cbCheckDay->setCurrentIndex(std::clamp(m_values.value(UpdateValue::CheckDay).toInt(), 0, 6));
    ui->edtCheckTime->setTime(storedTime(m_values.value(UpdateValue::CheckTime).toString()));
    accessButton(m_values.value(UpdateValue::AccessType).toInt())->setChecked(true);
    ui->edtProxyPort->setValue(valueOr(UpdateValue::ProxyPort, 8080).toInt());
    ui->chkCreateBackup->setChecked(m_values.value(UpdateValue::CreateBackup).toBool());
    // Setting an index or button to what it already is sends no signal, so the enabled state is
    // worked out once more here.
    enableUpdateFields();
}

void TfrmConfigure::storeUpdateFields() {
    for (const auto& field : kUpdateTextFields)
        m_values.setValue(QLatin1String(field.preference),
                          fieldText(findChild<QWidget*>(QLatin1String(field.field))).trimmed());
    m_values.setValue(UpdateValue::Schedule, ui->cbSchedule->currentData().toInt());
    m_values.setValue(UpdateValue::CheckDay, ui->cbCheckDay->currentIndex());
    m_values.setValue(UpdateValue::CheckTime,
                      QLocale::c().toString(ui->edtCheckTime->time(), kCheckTimeFormat));
    const int access = ui->rbAccessProxy->isChecked() ? 2 : ui->rbAccessDirect->isChecked() ? 1 : 0;
    m_values.setValue(UpdateValue::AccessType, access);
    m_values.setValue(UpdateValue::ProxyPort, ui->edtProxyPort->value());
    m_values.setValue(UpdateValue::CreateBackup, ui->chkCreateBackup->isChecked());
}

// Defined here because unique_ptr needs the complete Ui::TfrmConfigure to delete it, and that type
// comes from the generated header included above.
TfrmConfigure::~TfrmConfigure() = default;

QRadioButton* TfrmConfigure::burnerButton(int burner) const {
    switch (burner) {
    case 0:
        return ui->edtBurnWindows;
    case 1:
        return ui->edtBurnAware;
    default:
        return ui->edtBurnOther;
    }
}

void TfrmConfigure::fillFields() {
    fillTextFields();
    fillBurner();
    fillUpdateFields();
}

// Goes by the store's items, so a field whose preference has no item in the store keeps what it
// shows.
void TfrmConfigure::fillTextFields() {
    for (const auto& item : m_store.Items) {
        for (const auto& field : kTextFields) {
            if (item.Name == QLatin1String(field.preference))
                setFieldText(findChild<QWidget*>(QLatin1String(field.field)), item.text());
        }
        if (item.Name == kAutoSave)
            ui->edtAutoSave->setChecked(item.flag());
        if (item.Name == kUseMetric) {
            const bool celsius = item.flag();
            // A change here sends toggled, so temperatureUnitChosen runs when the fields are
            // filled too, not only on a click.
            ui->edtCelcius->setChecked(celsius);
            ui->edtFarenhait->setChecked(!celsius);
        }
    }
}

void TfrmConfigure::fillBurner() {
    const int burner = m_values.value(kBurnApp).toInt();
    // A missing value reads as 0, the Windows burner. A number outside 0 to 2 leaves the present
    // choice alone.
    if (burner >= 0 && burner <= 2) {
        burnerButton(burner)->setChecked(true);
        chooseBurner(burner);
    }
    ui->edtNeroPath->setText(m_values.value(kBurnAppPath).toString());
}

// Keeps the choice in m_burner, which save stores. The path and its browse button are usable only
// for the other program, 2.
void TfrmConfigure::chooseBurner(int burner) {
    m_burner = burner;
    const bool other = burner == 2;
    ui->edtNeroPath->setEnabled(other);
    ui->btnBrowse->setEnabled(other);
}

void TfrmConfigure::temperatureUnitChosen(bool celsius) {
    // Stops a repeated signal for the same unit. The unit is noted before the question is asked,
    // so a "no" is not followed by the same question for that unit.
    if (celsius == m_unitChosen)
        return;
    m_unitChosen = celsius;
    // Either hook may be empty. With no report open the unit is passed on without a question.
    const bool reportOpen = m_hooks.reportOpen && m_hooks.reportOpen();
    if (reportOpen && !m_prompter.askYes(QStringLiteral("Tavistra"),
                                         QStringLiteral("Do you want to update the current report?")))
        return;
    if (m_hooks.setTemperatureUnit)
        m_hooks.setTemperatureUnit(celsius);
}

void TfrmConfigure::addPage(QWidget* page, const QString& title) {
    ui->tabs->addTab(page, title);
}

int TfrmConfigure::showPreferences() {
    // The stored values may have changed since the window was built (they are restored after it, and
    // other windows change the burner and update settings): the fields show them as they are now.
    fillFields();
    emit aboutToShow();
    ui->tabs->setCurrentIndex(0);
    adjustSize();
    // The size is settled by adjustSize first, because centring uses it: a window of 800 by 600 on
    // a free area of 1920 by 1040 at the origin goes to 560, 220.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    return exec();
}

// The reverse of fillTextFields. It changes only items that the store already has and adds none.
void TfrmConfigure::storeTextFields() {
    for (auto& item : m_store.Items) {
        for (const auto& field : kTextFields) {
            if (item.Name == QLatin1String(field.preference))
                item.Value = fieldText(findChild<QWidget*>(QLatin1String(field.field)));
        }
        if (item.Name == kAutoSave)
            item.Value = ui->edtAutoSave->isChecked();
        if (item.Name == kUseMetric)
            item.Value = ui->edtCelcius->isChecked();
    }
}

// An empty fee is accepted. Otherwise the text must read as money; if it does not, the fee's page
// and field are brought forward before the message, so the user returns to the right place.
bool TfrmConfigure::amountsRead() {
    const QString fee = ui->edtFee->text().trimmed();
    if (fee.isEmpty() || readMoney(fee))
        return true;
    ui->tabs->setCurrentWidget(ui->tsDefaults);
    ui->edtFee->setFocus();
    m_prompter.error(windowTitle(), QStringLiteral("The inspection fee \"%1\" is not an amount of money. "
                                                   "Type it as a number, for example 275.00.")
                                        .arg(fee));
    return false;
}

void TfrmConfigure::save() {
    // Checked before anything is stored, so a refused fee leaves both stores as they were and the
    // window open.
    if (!amountsRead())
        return;
    storeTextFields();
    m_values.setValue(kBurnApp, m_burner);
    m_values.setValue(kBurnAppPath, ui->edtNeroPath->text());
    storeUpdateFields();
    // With no file name set, the preferences change in memory only.
    if (!m_configFile.isEmpty())
        runCommand(m_prompter, [this] { savePreferencesFile(m_store, m_configFile); });
    accept();
}

void TfrmConfigure::cancel() {
    reject();
}

// Escape and the close box come here as well as cancel. save ends in accept, which does not pass
// through here, so its values are not refilled.
void TfrmConfigure::reject() {
    fillFields(); // every way of leaving without "&Save" drops the edits
    QDialog::reject();
}

void TfrmConfigure::browse() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open CD Burn Utility"),
                                                      m_programFolder, QStringLiteral("Programs (*)"));
    // Closing the file dialog without a choice gives an empty path, and the old one stays. The new
    // path reaches m_values only through save.
    if (!path.isEmpty())
        ui->edtNeroPath->setText(path);
}

} // namespace tavistra
