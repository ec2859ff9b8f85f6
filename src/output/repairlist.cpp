/*
 * Gathers a report's observations that carry a severity or a recommendation and writes them as a
 * CSV and a PDF. repairItems returns one flat list already grouped by severity, and both outputs
 * walk it: the CSV makes a record of each item, and the PDF starts a new table wherever the
 * severity changes, so it depends on that grouping. The PDF is collected as pieces of HTML while
 * its thumbnails are registered with the page writer, and both come together in the last step.
 */
#include "output/repairlist.h"

#include "output/pdfpages.h"
#include "output/pdfrun.h"
#include "output/reportfiles.h"
#include "output/reportgenerator.h"
#include "output/selection.h"
#include "store/companytexts.h"
#include "store/generalvalues.h"
#include "store/narrativephotos.h"
#include "store/reportdocuments.h"
#include "support/error.h"
#include "support/fileops.h"
#include "support/savefile.h"

#include <QDir>
#include <algorithm>
#include <array>

namespace tavistra {

namespace {

// The columns of the PDF's tables with their share of the width in percent. The severity has none of
// its own there: each table is one severity's, named by its heading.
struct PdfColumn {
    const char* heading;
    int percent;
};
// The shares add up to 100, so widening one column means narrowing another. The order must match
// the cells that writeRow builds: the array size ties the two counts together, but nothing checks
// the order.
constexpr std::array<PdfColumn, 9> kPdfColumns = {{
    {"Section", 9},
    {"Component", 11},
    {"Finding", 11},
    {"Comment", 19},
    {"Location", 8},
    {"Recommend", 12},
    {"Priority", 10}, // "Immediate" on one line
    {"Cost", 9},
    {"Photo", 11},
}};

// The largest size of a thumbnail, in pixels at 96 dpi: small enough for the Photo column.
constexpr int kThumbnailWidth = 72;
constexpr int kThumbnailHeight = 54;
// A thumbnail keeps this many pixels on its longer side: sharp in print, small in the file.
constexpr int kThumbnailPixels = 320;
constexpr int kHeaderLabelWidth = 130;

// The heading of the findings without a severity: each of them has a recommendation.
const QString kWithoutSeverityHeading = QStringLiteral("Other Recommendations");
const QString kWithoutSeverityColour = QStringLiteral("#E6E6E6");

// The apostrophe goes in before the test for quotes, so a field can get both: =1,2 becomes '=1,2
// and is then written as "'=1,2". Negative numbers are marked as well: -5 is written as '-5.
QByteArray csvField(QString field) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!field.isEmpty() && formulaStarts.contains(field.front()))
        field.prepend(QLatin1Char('\''));
    static const QString needQuotes = QStringLiteral(",\"\r\n");
    if (std::any_of(field.cbegin(), field.cend(), [](QChar c) { return needQuotes.contains(c); })) {
        // Inner quotes are doubled before the outer pair is added, or that pair would be doubled
        // too: 3" pipe becomes "3"" pipe".
        field.replace(QLatin1Char('"'), QLatin1String("\"\""));
        field = QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field.toUtf8();
}

QByteArray csvRecord(const QStringList& fields) {
    QByteArray record;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += ',';
        record += csvField(fields[i]);
    }
    return record + "\r\n";
}

// The rich text of the list: the property, client and date on top, then a table for each severity.
class RepairListPdf {
public:
    RepairListPdf(const ReportSources& sources, const QList<RepairItem>& items)
        : m_sources(sources), m_items(items), m_general(sources.documents.general()),
          m_photos(QDir(sources.reportFolder).filePath(kReportImagesName)) {}

    void write(const QString& path) {
        writeTop();
        if (m_items.isEmpty())
            m_html << QStringLiteral("<p style=\"margin-top:24px\">%1</p>").arg(pdfText(kNoRepairItems));
        // Each pass takes one run of equal severity, from first up to but not including end.
        // Severities A, A, B give the runs 0 to 2 and 2 to 3. The item at first always matches
        // itself, so a run holds at least one item and the loop moves on. An empty list skips the
        // loop and leaves only the notice above.
        for (qsizetype first = 0; first < m_items.size();) {
            qsizetype end = first;
            while (end < m_items.size() && m_items[end].severity == m_items[first].severity)
                ++end;
            writeGroup(m_items.mid(first, end - first));
            first = end;
        }
        const QString footer = CompanyTexts(m_sources.preferences).text(Pref::AllPagesFooter);
        const PdfPageFrame frame{footer, addressLines(m_general.siteAddress()).joined(), footer};
        // Comes after the groups: by now photoCell has registered with m_pages the thumbnails that
        // the img tags name by key.
        m_pages.write(path, {m_html.join(QLatin1Char('\n'))}, frame,
                      QStringLiteral("Repair List ") + m_general.reportNo());
    }

private:
    void writeTop() {
        const AddressLines address = addressLines(m_general.siteAddress());
        QStringList addressText;
        // Empty address lines are left out so that no bare line break shows. Each line is escaped
        // before the join, because the <br> between them must remain markup.
        for (const QString& line : {address.line1, address.line2, address.line3}) {
            if (!line.isEmpty())
                addressText << pdfText(line);
        }
        m_html << QStringLiteral(
                      "<p align=\"center\" style=\"margin:0; font-size:18pt\"><b>Repair List</b></p>")
               << QStringLiteral("<table cellpadding=\"1\" style=\"margin-top:12px; margin-bottom:6px\">")
               << pdfRow(QStringLiteral("Property :"), addressText.join(QStringLiteral("<br>")),
                         kHeaderLabelWidth)
               << pdfRow(QStringLiteral("Client :"), pdfText(clientsLine(m_general)), kHeaderLabelWidth)
               << pdfRow(QStringLiteral("Inspection Date :"), pdfText(m_general.inspectionDate()),
                         kHeaderLabelWidth)
               << pdfRow(QStringLiteral("Report No. :"), pdfText(m_general.reportNo()), kHeaderLabelWidth)
               << QStringLiteral("</table>");
    }

    // One severity's findings under a heading in its colour, which also names it in words: a greyscale
    // print still tells the groups apart.
    void writeGroup(const QList<RepairItem>& group) {
        // The group is never empty, as write passes runs of at least one item, and all its items
        // share this severity.
        const Severity severity = group.constFirst().severity;
        const bool none = severity == Severity::None;
        m_html << QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\" "
                                 "style=\"margin-top:18px\"><tr><td bgcolor=\"%1\"><font color=\"%2\">"
                                 "<b>%3</b></font></td></tr></table>")
                      .arg(none ? kWithoutSeverityColour : severityColour(severity),
                           severityTextColour(severity),
                           pdfText(none ? kWithoutSeverityHeading : severityLabel(severity)));
        m_html << QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                 "style=\"border-collapse:collapse; font-size:8pt\"><thead><tr>");
        for (const PdfColumn& column : kPdfColumns)
            m_html
                << QStringLiteral(
                       "<th width=\"%1%\" align=\"left\" bgcolor=\"#F2F2F2\" style=\"font-size:7pt\">%2</th>")
                       .arg(QString::number(column.percent), QLatin1String(column.heading));
        m_html << QStringLiteral("</tr></thead>");
        for (const RepairItem& item : group)
            writeRow(item);
        m_html << QStringLiteral("</table>");
    }

    void writeRow(const RepairItem& item) {
        // The cells follow the order of kPdfColumns, which is that of RepairItem::cells without
        // the severity in front.
        const std::array<QString, kPdfColumns.size()> cells = {
            pdfText(item.section),   pdfText(item.component), pdfText(item.finding),
            pdfStyled(item.text, 0), pdfText(item.location),  pdfText(item.recommendation),
            pdfText(item.priority),  pdfText(item.cost),      photoCell(item.photo),
        };
        m_html << QStringLiteral("<tr>");
        for (const QString& cell : cells)
            m_html << QStringLiteral("<td valign=\"top\">%1</td>").arg(cell);
        m_html << QStringLiteral("</tr>");
    }

    // The photo's thumbnail over its file name; the name alone when the file cannot be read as a picture.
    QString photoCell(const QString& photo) {
        if (photo.isEmpty())
            return {};
        const QString name = pdfText(photo);
        // The key is built from the file name alone, so findings that show the same photo also
        // share its key.
        const QString key = QStringLiteral("photo:") + photo;
        const QSizeF size =
            m_pages.pictures().add(key, m_photos + QLatin1Char('/') + photo, kThumbnailPixels);
        if (!size.isValid() || size.isEmpty())
            return name;
        // Fits the picture into 72 x 54 with its proportions kept: 320 x 240 is shown as 72 x 54,
        // and 240 x 320 as 41 x 54 after rounding. A picture smaller than the box is enlarged. A
        // strip of 320 x 1 would round to height 0, which the qMax below raises to 1.
        const QSizeF shown = size.scaled(QSizeF(kThumbnailWidth, kThumbnailHeight), Qt::KeepAspectRatio);
        // All four values go in with one arg call, so a file name that contains something like %2
        // is not itself taken for a place to fill.
        return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\"><br><span style=\"font-size:7pt\">"
                              "%4</span>")
            .arg(pdfText(key), QString::number(qMax(1, qRound(shown.width()))),
                 QString::number(qMax(1, qRound(shown.height()))), name);
    }

    // This and the item list are held by reference, so both must outlive the object;
    // writeRepairList keeps them for the length of its one call to write.
    const ReportSources& m_sources;
    const QList<RepairItem>& m_items;
    const GeneralInfo m_general;
    const QString m_photos; // the report folder's Images/
    // The pieces in page order. Nothing empties the list, so an object serves one write: a second
    // would add its pages after those of the first.
    QStringList m_html;
    PdfPages m_pages;
};

} // namespace

QStringList RepairItem::cells() const {
    return {severity == Severity::None ? QString() : severityLabel(severity),
            section,
            component,
            finding,
            text,
            location,
            recommendation,
            priority,
            cost,
            photo};
}

// Must stay in step with RepairItem::cells: repairListCsv puts these headings over those cells by
// position alone.
QStringList repairListColumns() {
    return {QStringLiteral("Severity"),       QStringLiteral("Section"),  QStringLiteral("Component"),
            QStringLiteral("Finding"),        QStringLiteral("Comment"),  QStringLiteral("Location"),
            QStringLiteral("Recommendation"), QStringLiteral("Priority"), QStringLiteral("Cost"),
            QStringLiteral("Photo")};
}

namespace {

// The finding's first photo, wherever it is stored: an emptied first place leaves the next one first.
QString firstPhoto(const Narrative& narrative) {
    const QList<NarrativePhoto> photos = narrativePhotos(narrative);
    return photos.isEmpty() ? QString() : photos.first().file;
}

} // namespace

QList<RepairItem> repairItems(const ReportDocuments& documents) {
    // One list per severity, None last, each filled in report order.
    std::array<QList<RepairItem>, kSeverities.size() + 1> groups;
    for (int number = 1; number <= ReportDocuments::kSectionCount; ++number) {
        const XmlDocument& section = documents.section(number);
        const QString name = sectionName(section);
        forEachObservation(section, [&](const XmlElement& component, const Narrative& narrative) {
            const ObservationFields fields(narrative);
            const Severity severity = fields.severity();
            // Only a finding with neither is dropped. One with a severity stays even without a
            // recommendation, and one with a recommendation alone goes into the None group.
            if (severity == Severity::None && !fields.has(ObservationFields::Advise))
                return;
            // The enumerator's value is the index, so the order of the list is the order in which
            // Severity declares its values. A new severity must also be counted in kSeverities,
            // which sizes the array.
            groups[static_cast<size_t>(severity)].append(
                {severity, name, componentName(component), narrative.name(), narrative.text(),
                 fields.text(ObservationFields::Location), fields.text(ObservationFields::Advise),
                 fields.text(ObservationFields::Priority), fields.text(ObservationFields::Cost),
                 bareFileName(firstPhoto(narrative))});
        });
    }
    QList<RepairItem> items;
    for (const QList<RepairItem>& group : groups)
        items += group;
    return items;
}

// An empty list still gives the byte order mark and the record of headings.
QByteArray repairListCsv(const QList<RepairItem>& items) {
    QByteArray csv = "\xEF\xBB\xBF" + csvRecord(repairListColumns());
    for (const RepairItem& item : items)
        csv += csvRecord(item.cells());
    return csv;
}

// Both files are made from one list, so they hold the same findings in the same order. A CSV
// already written stays in place if creating the folder or the PDF then fails.
QString writeRepairList(const ReportSources& sources, const QString& csvPath) {
    const QList<RepairItem> items = repairItems(sources.documents);
    // The CSV first: it takes a moment, where laying out the PDF takes a while.
    if (!csvPath.isEmpty())
        writeFileAtomically(csvPath, repairListCsv(items));
    const OutputFolder output(sources.reportFolder);
    if (!QDir().mkpath(output.path()))
        throw Error(QStringLiteral("Could not create directory: ") + output.path());
    const QString path = output.filePath(kRepairListFile);
    RepairListPdf(sources, items).write(path);
    return path;
}

} // namespace tavistra
