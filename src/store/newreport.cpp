/*
 * Takes a report from the setup dialog's record to its first documents: checks and trims the
 * record, loads the templates and stamps the report number, readies the photo folder, and writes
 * the record into the general document. Filling is driven by the elements found in that document,
 * so it has to be loaded first. Failures are raised as Error, apart from a failed copy of the
 * house photo. No state is kept between the calls.
 */
#include "store/newreport.h"

#include "store/reportdocuments.h"
#include "store/xmldocument.h"
#include "support/datetext.h"
#include "support/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace tavistra {

using TItem = TInspections::TItem;

// ---- dates and times ---------------------------------------------------------------------------------

QString userDateText(const QDate& date) {
    // The text depends on the default locale at the time of the call, so one date can be written
    // differently under another locale.
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString userTimeText(const QTime& time) {
    return QLocale().toString(time, QLocale::ShortFormat);
}

std::optional<QDate> readUserDate(const QString& text) {
    return readDateText(text);
}

std::optional<QTime> readUserTime(const QString& text) {
    return readTimeText(text);
}

QString inspectionEndTime(const QString& inspectTime) {
    const std::optional<QTime> start = readUserTime(inspectTime);
    if (!start)
        throw Error(QLatin1Char('\'') + inspectTime + QStringLiteral("' is not a valid time"));
    // The sum is 9000 seconds, so a start at 22:00 gives 00:30.
    return userTimeText(start->addSecs(2 * 3600 + 30 * 60)); // QTime wraps past midnight
}

// ---- the setup record ------------------------------------------------------------------------------------

QString recordSetupCaption() {
    return QStringLiteral("Record Setup");
}

QStringList setupRecordProblems(const TItem& record, bool dateSet, bool timeSet) {
    // The order here is the order of the messages. The second client, the mobile phone and the
    // current address are not required.
    const std::pair<bool, const char*> checks[] = {
        {!dateSet, "Inspection date"},
        {!timeSet, "Inspection time"},
        {record.FirstName1.isEmpty(), "First name"},
        {record.LastName1.isEmpty(), "Last name"},
        {record.HomePhone.isEmpty(), "Phone number"},
        {record.InspectionAddr1.isEmpty(), "Site address"},
        {record.InspectionCity.isEmpty(), "Site city"},
    };
    QStringList problems;
    for (const auto& [missing, name] : checks) {
        if (missing)
            problems << QString::fromLatin1(name) + QStringLiteral(" cannot be an empty value (blank).");
    }
    return problems;
}

// Two indexes close in from both ends over code units up to U+0020, so tabs and line breaks go but
// a no-break space stays. "  A b " has size 6; first stops at 2 and last at 5, which leaves "A b".
// The test of first against last keeps an all-blank text in range and makes it empty.
QString trimSetupText(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

// Works through the field table, so a text field added to that table is trimmed with no change
// here.
void finishSetupRecord(TItem& record) {
    for (const auto& field : TItem::textFields())
        record.*field.member = trimSetupText(record.*field.member);
    record.clearForSetup();
}

// ---- master templates ------------------------------------------------------------------------------------

QString defaultHousePhoto() {
    return QStringLiteral("generichouse.bmp");
}

void loadMasterTemplates(ReportDocuments& documents, const QString& templatesFolder,
                         const QString& reportNo) {
    // A path that names a file instead of a folder is refused too.
    if (templatesFolder.isEmpty() || !QFileInfo(templatesFolder).isDir())
        throw Error(QStringLiteral("Master template directory could not be found."));
    documents.loadFolder(templatesFolder);
    // The general document is passed over because it gets the number through its ReportNo element
    // when it is filled.
    for (int i = ReportDocuments::kFirstSection; i < ReportDocuments::kCount; ++i)
        documents.document(i).documentElement().setAttribute(QStringLiteral("reportno"), reportNo);
}

QString ensureImagesFolder(const QString& reportFolder) {
    const QString images = QDir(reportFolder).filePath(QStringLiteral("Images"));
    // mkpath also succeeds when the folder already exists, so calling this again for the same
    // report does no harm.
    if (!QDir().mkpath(images))
        throw Error(QStringLiteral("Could not create image directory: ") + images);
    return images;
}

void prepareHousePhoto(const QString& reportFolder, const QString& imagesFolder) {
    // Must come before the copy, since QFile::copy does not create missing folders. `images` is
    // the report's own folder, while `imagesFolder` is where the default photo comes from.
    const QString images = ensureImagesFolder(reportFolder);
    const QString target = QDir(images).filePath(defaultHousePhoto());
    // A file already there under this name is kept, whatever picture it holds.
    if (!QFileInfo::exists(target))
        QFile::copy(QDir(imagesFolder).filePath(defaultHousePhoto()), target); // a failed copy is ignored
}

// ---- filling the general document ---------------------------------------------------------------------

namespace {

// Writes an index record into the general document, walking its elements by tag: the groups are
// entered, the people and the two addresses are filled as a whole, and every other known tag takes
// its field. Elements it does not know keep their values.
class GeneralFiller {
public:
    GeneralFiller(const TItem& record, const GeneralFill& fill) : m_record(record), m_fill(fill) {}

    // Calls fillElement for each child, which calls back here for group tags only. A known tag
    // nested inside an unknown element is therefore not reached.
    void walk(const XmlElement& parent) const {
        for (XmlElement element = parent.firstChild(); element; element = element.nextSibling())
            fillElement(element);
    }

private:
    void fillElement(const XmlElement& element) const {
        const QString tag = element.name();
        if (tag == QLatin1String("Client1")) {
            fillPerson(element, m_record.Salute1, m_record.FirstName1, m_record.LastName1);
        } else if (tag == QLatin1String("Client2")) {
            fillPerson(element, m_record.Salute2, m_record.FirstName2, m_record.LastName2);
        } else if (tag == QLatin1String("Address")) {
            // The same tag serves both addresses, so the parent decides: under Site_Information it
            // takes the inspection address, under any other parent the current one.
            fillAddress(element, element.parent().name() == QLatin1String("Site_Information"));
        } else if (isGroup(tag)) {
            walk(element);
        } else if (const std::optional<QString> value = leafValue(element, tag)) {
            element.setValue(*value);
        }
    }

    static bool isGroup(const QString& tag) {
        return tag == QLatin1String("Client_Information") || tag == QLatin1String("InspectorInfo") ||
               tag == QLatin1String("Site_Information") || tag == QLatin1String("Summary");
    }

    static void fillPerson(const XmlElement& person, const QString& salutation, const QString& first,
                           const QString& last) {
        person.setChildValue(QStringLiteral("Salutation"), salutation);
        person.setChildValue(QStringLiteral("Firstname"), first);
        person.setChildValue(QStringLiteral("Lastname"), last);
    }

    void fillAddress(const XmlElement& address, bool site) const {
        const TItem& r = m_record;
        const QString values[] = {
            site ? r.InspectionAddr1 : r.CurrentAddr1, site ? r.InspectionAddr2 : r.CurrentAddr2,
            site ? r.InspectionCity : r.CurrentCity,   site ? r.InspectionState : r.CurrentState,
            site ? r.InspectionZip : r.CurrentZip,     site ? r.InspectionCountry : r.CurrentCountry,
        };
        // Paired with the values above by index, so both arrays must keep the same order and
        // length.
        const char* tags[] = {"Addr1", "Addr2", "City", "State", "Zip", "Country"};
        for (int i = 0; i < 6; ++i)
            address.setChildValue(QString::fromLatin1(tags[i]), values[i]);
    }

    // Gives the text for a single element. An empty record field is still a value and overwrites
    // what the template held; only nullopt leaves the element alone.
    std::optional<QString> leafValue(const XmlElement& element, const QString& tag) const {
        const TItem& r = m_record;
        // Holds member pointers, not texts, so one static table serves every record. Matching is
        // exact and case-sensitive: a tag changed here no longer matches elements that keep the
        // old one.
        static const std::pair<const char*, QString TItem::*> fields[] = {
            {"ReportNo", &TItem::ReportNo},
            {"Inspection_Date", &TItem::InspectDate},
            {"Inspection_Time", &TItem::InspectTime},
            {"Phone", &TItem::HomePhone},
            {"Moblile", &TItem::MobilePhone},
            {"EmailAddress", &TItem::EmailAddress},
            {"Seller_Agent", &TItem::SellerAgent},
            {"Buyer_Agent", &TItem::BuyerAgent},
            {"Referred_By", &TItem::ReferredBy},
            {"Booked_By", &TItem::BookedBy},
            {"InspectorName", &TItem::Inspector},
            {"InspectionFee", &TItem::Fee},
            {"InspectionTaxes", &TItem::Taxes},
            {"PaymentMethod", &TItem::PaymentMethod},
            {"PaymentStatus", &TItem::PaymentStatus},
            {"PaymentNote", &TItem::PaymentNote},
            {"InspectorNote", &TItem::Notes},
            {"Occupied", &TItem::Occupied},
            {"HouseSize", &TItem::HouseSize},
            {"YearBuilt", &TItem::YearBuilt},
            {"MLS", &TItem::MLS},
        };
        for (const auto& [name, member] : fields) {
            if (tag == QLatin1String(name))
                return r.*member;
        }
        // Set to "No" whatever the record's own completed flag says.
        if (tag == QLatin1String("Completed"))
            return QStringLiteral("No");
        // Both scales come from the one preference, so they are always opposite.
        if (tag == QLatin1String("Celcius"))
            return generalYesNo(m_fill.useMetric);
        if (tag == QLatin1String("Fahrenheit"))
            return generalYesNo(!m_fill.useMetric);
        // Times already in the document survive when it is filled again from a changed record.
        if (tag == QLatin1String("StartTime") && element.value().isEmpty())
            return r.InspectTime;
        // An EndTime with text skips the calculation. Otherwise a start time that cannot be read
        // throws here and ends the walk, with the elements before this one already filled.
        if (tag == QLatin1String("EndTime") && element.value().isEmpty())
            return inspectionEndTime(r.InspectTime);
        // When an existing report is filled again, this and the rating fall through to nullopt, so
        // the chosen photo and rating stay.
        if (tag == QLatin1String("Photo") && m_fill.newReport)
            return defaultHousePhoto();
        if (tag == QLatin1String("OverallRating") && m_fill.newReport)
            return QStringLiteral("7");
        return std::nullopt;
    }

    // Held by reference, so the record must outlive the filler; the options are copied.
    const TItem& m_record;
    GeneralFill m_fill;
};

} // namespace

void fillGeneralFromRecord(XmlDocument& general, const TItem& record, const GeneralFill& fill) {
    // Begins with the root's children; the root element itself is not matched against the tags.
    GeneralFiller(record, fill).walk(general.documentElement());
}

void fillGeneralFromIndex(XmlDocument& general, const TInspections& index, const QString& reportNo,
                          const GeneralFill& fill) {
    // Looked up before anything is written, so a missing record leaves the document untouched.
    const TItem* record = index.find(reportNo);
    if (!record)
        throw Error(QStringLiteral("Could not find inspection record to update."));
    fillGeneralFromRecord(general, *record, fill);
}

} // namespace tavistra
