/*
 * Runs the page of on-site notes by binding its fields to elements of the report's general
 * document. The constructor registers each field once with the moment at which it writes back;
 * showGeneral then binds the fields to one report's elements, and clear releases them again.
 * Changes pass from a field through BoundFields to the generalChanged signal. The house photo is
 * the exception: it never writes back by itself, so adding and removing a picture signal and write
 * explicitly.
 */
#include "editor/ui/sitepage.h"

#include "editor/generalinfo.h"
#include "editor/inspectionsetup.h"
#include "editor/photoimport.h"
#include "editor/ui/boundfields.h"
#include "editor/ui/dialogparts.h"
#include "store/generalvalues.h"
#include "store/reportdocuments.h"
#include "support/command.h"
#include "support/desktop.h"
#include "support/dialogfolders.h"
#include "support/picture.h"
#include "ui_sitepage.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavistra {

namespace {

constexpr int kHousePhotoHeight = 220;

QString valueOf(const XmlElement& parent, const char* tag) {
    return parent.childValue(QString::fromLatin1(tag));
}

XmlElement childOf(const XmlElement& parent, const char* tag) {
    return parent.findChild(QString::fromLatin1(tag));
}

} // namespace

// Fills the lists, registers the fields and only then calls clear, so that the page starts empty
// with every field already known to m_fields.
SitePage::SitePage(Prompter& prompter, Desktop& desktop, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::SitePage>()), m_prompter(prompter), m_desktop(desktop),
      m_fields(new BoundFields(prompter, this)) {
    ui->setupUi(this);
    // The date is only a carrier for the time, since the field shows hours and minutes alone: the
    // empty value reads 08:00 AM.
    const QDateTime eightAm(QDate(2000, 1, 1), QTime(8, 0));
    for (TzvDateTime* time : {ui->edtStartTime, ui->edtEndTime}) {
        time->setKind(TzvDateTime::dtkTime);
        time->setDisplayFormat(QStringLiteral("hh:mm AP"));
        time->setEmptyValue(eightAm);
        m_fields->add(time, WriteBackOn::Change);
    }
    // One range serves both units, so switching between the unit buttons needs no change here.
    ui->edtTemperature->setRange(-40, 120);
    ui->edtTemperature->setSingleStep(1);
    ui->edtTemperature->setEmptyValue(25);
    fillLists();

    for (TzvComboBox* list : {ui->edtOccupied, ui->edtHouseSize, ui->edtConstruction, ui->edtFurnished,
                              ui->edtStyle, ui->edtStories, ui->edtFoundation, ui->edtOrientation,
                              ui->edtClimate, ui->edtLastRainSnow, ui->edtHumidity, ui->edtSoilConditions})
        m_fields->add(list, WriteBackOn::Change);
    // Free text is written when the field is left rather than at each keystroke. Text still being
    // typed reaches the document only through commitEdits.
    m_fields->add(ui->edtYearBuilt, WriteBackOn::Exit);
    m_fields->add(ui->edtTemperature, WriteBackOn::Change);
    m_fields->add(ui->edtCelcius, WriteBackOn::Change);
    m_fields->add(ui->edtFahrenheit, WriteBackOn::Change);
    for (TzvCheckBox* person : {ui->edtHomeOwner, ui->edtOwnerSpouse, ui->edtOwnerKids, ui->edtSellerAgent,
                                ui->edtBuyerAgent, ui->edtPurchaser, ui->edtPurchaserSpouse,
                                ui->edtPurchaserKids, ui->edtNeighbourFriends, ui->edtNobody})
        m_fields->add(person, WriteBackOn::Change);
    // Never means that addPhoto and removePhoto have to call writeBack themselves, and emit
    // generalChanged as well.
    m_fields->add(ui->imgHouse, WriteBackOn::Never);
    connect(m_fields, &BoundFields::elementChanged, this, &SitePage::generalChanged);

    connect(ui->mapButton, &QPushButton::clicked, this, &SitePage::getMap);
    connect(ui->addPhotoButton, &QPushButton::clicked, this, &SitePage::addPhoto);
    connect(ui->removePhotoButton, &QPushButton::clicked, this, &SitePage::removePhoto);
    clear();
}

SitePage::~SitePage() = default;

void SitePage::fillLists() {
    const std::pair<TzvComboBox*, const QStringList&> lists[] = {
        {ui->edtOccupied, occupiedChoices()},
        {ui->edtHouseSize, houseSizes()},
        {ui->edtConstruction, constructionTypes()},
        {ui->edtFurnished, furnishedChoices()},
        {ui->edtStyle, houseStyles()},
        {ui->edtStories, storiesChoices()},
        {ui->edtFoundation, foundationTypes()},
        {ui->edtOrientation, orientations()},
        {ui->edtClimate, climates()},
        {ui->edtLastRainSnow, lastRainSnowChoices()},
        {ui->edtHumidity, humidityChoices()},
        {ui->edtSoilConditions, soilConditions()},
    };
    // An entry of "--" is centred to look like a divider, but it stays an ordinary item with its
    // own index.
    for (const auto& [list, entries] : lists) {
        list->addItems(entries);
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i) == QLatin1String("--"))
                list->setItemData(i, Qt::AlignHCenter, Qt::TextAlignmentRole); // a separator still chosen
        }
    }
}

QString SitePage::houseSize() const {
    return ui->edtHouseSize->currentText();
}

QString SitePage::yearBuilt() const {
    return ui->edtYearBuilt->text();
}

// Needed before the document is used while the cursor may still be in the year built, which is
// otherwise written on leaving the field.
void SitePage::commitEdits() {
    m_fields->commitEdits();
}

void SitePage::clear() {
    // Radio buttons of one group cannot all be unchecked while they exclude each other.
    ui->edtCelcius->setAutoExclusive(false);
    ui->edtFahrenheit->setAutoExclusive(false);
    // Unchecks both unit buttons along with the rest, which works only between the two pairs of
    // setAutoExclusive calls.
    m_fields->clear();
    ui->edtCelcius->setAutoExclusive(true);
    ui->edtFahrenheit->setAutoExclusive(true);
    for (QLabel* label : {ui->lblReportNo2, ui->lblInspectionDate2, ui->lblInspectionTime2, ui->lblInspector2,
                          ui->lblSiteAddr, ui->lblSiteCityProv, ui->lblSitePostalCountry, ui->lblMLS})
        label->clear();
    // The folder goes with the report, but m_mapQuery is deliberately not touched, so the map
    // button keeps working after the report is closed.
    m_reportFolder.clear();
    ui->imgHouse->setPictureFolder(QString());
}

// Starts with clear so that no field stays bound to the previous report. Since clear also empties
// the folders, they are set after it, and the picture folder is in place before the house photo is
// bound at the end.
void SitePage::showGeneral(const GeneralInfo& general, const QString& reportFolder) {
    clear();
    m_reportFolder = reportFolder;
    ui->imgHouse->setPictureFolder(QDir(reportFolder).filePath(QStringLiteral("Images")));

    ui->lblReportNo2->setText(general.reportNo());
    ui->lblInspectionDate2->setText(general.inspectionDate());
    ui->lblInspectionTime2->setText(general.inspectionTime());
    ui->lblInspector2->setText(valueOf(general.inspectorInfo(), "InspectorName"));

    const XmlElement site = general.siteInformation();
    const AddressLines address = addressLines(general.siteAddress());
    ui->lblSiteAddr->setText(address.line1);
    ui->lblSiteCityProv->setText(address.line2);
    ui->lblSitePostalCountry->setText(address.line3);
    // The qualified name reaches the free function; inside the class, mapQuery alone would mean
    // the getter.
    m_mapQuery = tavistra::mapQuery(mapServiceAddress(), general.siteAddress());
    ui->lblMLS->setText(valueOf(site, "MLS"));

    BoundFields::bind(ui->edtStartTime, childOf(site, "StartTime"));
    BoundFields::bind(ui->edtEndTime, childOf(site, "EndTime"));
    BoundFields::bind(ui->edtOccupied, childOf(site, "Occupied"));
    BoundFields::bind(ui->edtYearBuilt, childOf(site, "YearBuilt"));
    // Pairs each list with the tag of its element under the site information. A new list needs an
    // entry here, in fillLists and in the constructor's registration.
    const std::pair<TzvComboBox*, const char*> lists[] = {
        {ui->edtHouseSize, "HouseSize"},
        {ui->edtConstruction, "Construction"},
        {ui->edtFurnished, "Furnished"},
        {ui->edtStyle, "Style"},
        {ui->edtStories, "Stories"},
        {ui->edtFoundation, "Foundation"},
        {ui->edtOrientation, "Orientation"},
        {ui->edtClimate, "Climate"},
        {ui->edtLastRainSnow, "LastRainSnow"},
        {ui->edtHumidity, "Humidity"},
        {ui->edtSoilConditions, "SoilConditions"},
    };
    for (const auto& [list, tag] : lists)
        BoundFields::bind(list, childOf(site, tag));
    BoundFields::bind(ui->edtTemperature, childOf(site, "Temperature"));
    bindTemperatureUnit(general);
    bindPeoplePresent(general);
    BoundFields::bind(ui->imgHouse, childOf(site, "Photo"));
}

// Celsius and Fahrenheit have an element each, so the two are bound one after the other. With
// exclusion on, checking the second button would uncheck the first, which is already bound and
// writes on change. Switching exclusion back on does not itself alter what is checked.
void SitePage::bindTemperatureUnit(const GeneralInfo& general) {
    const XmlElement site = general.siteInformation();
    ui->edtCelcius->setAutoExclusive(false);
    ui->edtFahrenheit->setAutoExclusive(false);
    BoundFields::bind(ui->edtCelcius, childOf(site, "Celcius"));
    BoundFields::bind(ui->edtFahrenheit, childOf(site, "Fahrenheit"));
    ui->edtCelcius->setAutoExclusive(true);
    ui->edtFahrenheit->setAutoExclusive(true);
}

// Links each check box to the person element whose name attribute matches. The boxes must stand in
// the same order as peoplePresentNames(), and that list may have no more than ten names, because
// its index is used for the array: the third name, at index 2, goes to edtOwnerKids.
void SitePage::bindPeoplePresent(const GeneralInfo& general) {
    TzvCheckBox* const boxes[] = {ui->edtHomeOwner,       ui->edtOwnerSpouse,   ui->edtOwnerKids,
                                  ui->edtSellerAgent,     ui->edtBuyerAgent,    ui->edtPurchaser,
                                  ui->edtPurchaserSpouse, ui->edtPurchaserKids, ui->edtNeighbourFriends,
                                  ui->edtNobody};
    const QList<XmlElement> people = namedChildren(general.peoplePresent());
    const QStringList& names = peoplePresentNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The first element with the name wins. A name without an element leaves its box unbound,
        // as clear left it.
        for (const XmlElement& person : people) {
            if (person.attribute(QStringLiteral("name")) == names.at(i)) {
                BoundFields::bind(boxes[i], person);
                break;
            }
        }
    }
}

// Only one button is checked here; the exclusion of the pair unchecks the other. The temperature
// number itself is not converted.
void SitePage::setTemperatureUnit(bool celsius) {
    if (celsius)
        ui->edtCelcius->setChecked(true);
    else
        ui->edtFahrenheit->setChecked(true);
}

// A chooser that has been set takes the place of the file dialog.
QString SitePage::choosePicture() {
    if (m_chooser)
        return m_chooser();
    return choosePhotoFile(this, m_lastFolder);
}

// Converts the chosen picture into the report's Images folder, shows it and records it in the
// document. Nothing is stored if no picture was chosen or if the photo field is not bound to a
// report.
void SitePage::addPhoto() {
    const QString source = choosePicture();
    if (source.isEmpty() || !ui->imgHouse->isBound())
        return;
    tavistra::runCommand(m_prompter, [&] {
        const QString images = QDir(m_reportFolder).filePath(QStringLiteral("Images"));
        // The folder is created if the report has none yet; mkpath also succeeds when it already
        // exists.
        QDir().mkpath(images);
        // A free name: a photo of a finding with the picture's name keeps its own file.
        const QString name = freeBitmapName(images, QFileInfo(source).completeBaseName());
        // The base name keeps everything before the last dot, so "house.front.jpg" asks for a free
        // name based on "house.front".
        const QString stored =
            convertPictureTo(m_prompter, source, QDir(images).filePath(name), kHousePhotoHeight);
        // Without a converted file, or if it cannot be loaded, the document keeps its previous
        // photo entry.
        if (stored.isEmpty() || !ui->imgHouse->loadPicture(stored))
            return;
        // The signal goes out before the write, as its declaration says: a listener that wants the
        // new value has to read it later.
        emit generalChanged();
        ui->imgHouse->writeBack();
    });
}

void SitePage::removePhoto() {
    if (!ui->imgHouse->isBound())
        return;
    ui->imgHouse->clearPicture();
    emit generalChanged();
    ui->imgHouse->writeBack(); // the file stays in the folder
}

// Before a first report has been shown the query is empty, and the plain address of the map
// service is opened instead.
void SitePage::getMap() {
    m_desktop.openUrl(m_mapQuery.isEmpty() ? mapServiceAddress() : m_mapQuery);
}

} // namespace tavistra
