/*
 * Builds the report as a list of rich-text lines in m_html and hands it, cut into parts, to the
 * page writer. The part writers append to that list, and every part but the cover opens with
 * beginPart, which records where it starts. Index rows are gathered aside until save puts them in
 * their reserved line, because parts written after the index keep adding to them. The observation
 * parts fill the severity counts in the same way, so the summary has to follow the sections. Page
 * numbers are unknown all this while and stand as marks that the layout fills in.
 */
#include "output/pdfreport.h"

#include "output/pdfrun.h"
#include "output/reportcontent.h"
#include "output/textescape.h"
#include "store/generalvalues.h"
#include "store/preferences.h"
#include "support/desktop.h"

#include <QDir>
#include <algorithm>

namespace tavistra {

namespace {

const QString kReportFile = QStringLiteral("report.pdf");
constexpr int kTextWidth = 720;
constexpr int kGeneralLabelWidth = 190;
// An observation's photo stands indented by 48 units in the text's 720; a portrait one stays short enough
// to share its page with the part's banner, the observation's rows and its caption.
constexpr int kPhotoColumnWidth = kTextWidth - 48;
constexpr int kPhotoMaxHeight = 600;
// Sets the smallest width a photo's pixels may be spread over: one with too few pixels for the
// column is shown narrower instead of stretched.
constexpr int kDisplayCopyMinDpi = 150;

// Both arguments go in as they are, so callers escape plain text first. The style comes after
// margin:0, so a margin-top given in it wins over the zero; the cover spaces its lines this way.
QString centered(const QString& content, const QString& style = {}) {
    return QStringLiteral("<p align=\"center\" style=\"margin:0; %1\">%2</p>").arg(style, content);
}

} // namespace

// ---- the generator ------------------------------------------------------------------------------------

QString PdfReportGenerator::caption() const {
    return QStringLiteral("Generating PDF Report...");
}

// PdfRun keeps references to m_sources and runProgress rather than copies; both outlive the
// temporary made in the lambda.
GenerationResult PdfReportGenerator::run(const ProgressCallback& progress) {
    RunProgress runProgress(progress);
    return runGuarded(runProgress, m_sources.preferences, [&] { PdfRun(m_sources, runProgress).generate(); });
}

// Puts the path together from the same folder and file name that save writes to, so the two must
// change together.
QString PdfReportGenerator::resultFile() const {
    return OutputFolder(m_sources.reportFolder).filePath(kReportFile);
}

void PdfReportGenerator::openResult(Desktop& desktop) const {
    desktop.openFile(resultFile());
}

// ---- shared pieces ----------------------------------------------------------------------------------------

namespace {

// Qt lays a paragraph out in time that grows with the square of its longest word, and keeps every line it
// laid out: a text is cut after kPdfTextLimit characters, with a note where, and a run of characters
// without a blank gets a place to break (an invisible zero-width space) every kUnbrokenRun characters.
constexpr qsizetype kPdfTextLimit = 100000;
constexpr qsizetype kUnbrokenRun = 200;

// Sizes are in UTF-16 units: a text of 100250 keeps its first 100000, and the note reports 250
// left out.
QString cutToLimit(const QString& text) {
    if (text.size() <= kPdfTextLimit)
        return text;
    // When the last unit to keep is the first half of a surrogate pair, one less is kept, so that
    // no half character remains; the note's count follows from `kept` and includes it.
    const qsizetype kept = text[kPdfTextLimit - 1].isHighSurrogate() ? kPdfTextLimit - 1 : kPdfTextLimit;
    return text.left(kept) +
           QStringLiteral(" [%1 more characters of this text are left out of the PDF report.]")
               .arg(text.size() - kept);
}

// A run of 450 letters gets a break before its 201st and its 401st, two in all, which is also what
// the reserved size allows for. Any white space starts the count again, so ordinary prose comes
// out unchanged.
QString withBreakOpportunities(const QString& text) {
    if (text.size() <= kUnbrokenRun)
        return text;
    QString result;
    result.reserve(text.size() + text.size() / kUnbrokenRun);
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        // A break in front of a low surrogate would tear a pair apart. The count then simply goes
        // past the limit, and the break lands before the next unit that can take it.
        if (run > kUnbrokenRun && !c.isLowSurrogate()) {
            result += QChar(0x200B);
            // The character about to be added is the first of the new run, hence 1 and not 0.
            run = 1;
        }
        result += c;
    }
    return result;
}

} // namespace

// The order of the steps matters. The cut comes first, so that its note counts the text's own
// characters and not added breaks; breaks go in before escaping, so that they cannot split an
// entity such as &amp;; line breaks become tags last, as escaping would turn those tags into
// visible text.
QString pdfStyled(const QString& text, int style) {
    QString open;
    QString close;
    // Closing tags are put in front of the earlier ones to keep the nesting right: style 5 gives
    // bold around underline, closed underline first and then bold.
    const std::array<std::pair<int, const char*>, 3> tags = {{{1, "b"}, {2, "i"}, {4, "u"}}};
    for (const auto& [bit, tag] : tags) {
        if (style & bit) {
            open += QStringLiteral("<%1>").arg(QLatin1String(tag));
            close.prepend(QStringLiteral("</%1>").arg(QLatin1String(tag)));
        }
    }
    return open + convertLineBreaks(pdfText(withBreakOpportunities(cutToLimit(text))), u"<br>") + close;
}

// All values are filled in by a single arg call, so a "%1" typed in a report text is not taken for
// a placeholder. Top alignment keeps the label beside the first line of a long value.
QString pdfRow(const QString& label, const QString& value, int labelWidth) {
    return QStringLiteral("<tr><td valign=\"top\" width=\"%1\">%2</td><td valign=\"top\">%3</td></tr>")
        .arg(QString::number(labelWidth), label, value);
}

// ---- the run ------------------------------------------------------------------------------------------

PdfRun::PdfRun(const ReportSources& sources, RunProgress& progress)
    : m_sources(sources), m_progress(progress), m_output(sources.reportFolder),
      m_general(sources.documents.general()) {}

// The images folder is prepared before any part is written, because the writers copy pictures into
// it and read their sizes at once. Saving waits for the last part, since only then are the index
// rows complete.
void PdfRun::generate() {
    m_output.prepareImages(m_sources.imagesFolder);
    writeReportParts(m_progress, m_sources.documents, *this);
    m_progress.showAndHold(QStringLiteral("Saving report..."));
    save();
    m_progress.beginStep(QStringLiteral("Opening report..."));
    m_progress.advance();
}

void PdfRun::save() {
    // m_indexAt is still -1 when no index was written. The joined rows replace exactly one line,
    // so the part starts recorded behind it stay right.
    if (m_indexAt >= 0)
        m_html[m_indexAt] = m_indexRows.join(QString());
    QStringList parts;
    for (qsizetype i = 0; i < m_partStarts.size(); ++i) {
        // A part runs up to the start of the next one, the last to the end of the list: with
        // starts 0, 17 and 30 in 50 lines the parts are 0 to 16, 17 to 29 and 30 to 49.
        const qsizetype end = i + 1 < m_partStarts.size() ? m_partStarts[i + 1] : m_html.size();
        parts << m_html.sliced(m_partStarts[i], end - m_partStarts[i]).join(QLatin1Char('\n'));
    }
    const PdfPageFrame frame{preference(Pref::FirstPageFooter),
                             addressLines(m_general.siteAddress()).joined(),
                             preference(Pref::AllPagesFooter)};
    m_pages.write(m_output.filePath(kReportFile), parts, frame,
                  QStringLiteral("Inspection Report ") + m_general.reportNo());
}

QString PdfRun::preference(Pref key) const {
    return m_texts.text(key);
}

// Numbers are not used twice within a run, and the "part" prefix keeps them apart from the fixed
// anchors "general", "summary" and "reading".
QString PdfRun::nextAnchor() {
    return QStringLiteral("part%1").arg(++m_anchors);
}

// The start is taken before the title is added, so the title belongs to the new part. Without an
// anchor the title's link element has no name, and no page mark can refer to it.
void PdfRun::beginPart(const QString& title, const QString& anchor) {
    const QString name = anchor.isEmpty() ? QString() : QStringLiteral(" name=\"%1\"").arg(anchor);
    m_partStarts << m_html.size();
    m_html << QStringLiteral("<p align=\"center\" style=\"margin-top:0; "
                             "margin-bottom:12px; font-size:15pt; font-weight:bold; "
                             "background-color:#e6e6e6\"><a%1>%2</a></p>")
                  .arg(name, pdfText(title));
}

// Rows appear in the order of these calls. The anchor must be one that a part's beginPart also
// receives, as the layout finds the page number through it.
void PdfRun::addIndexEntry(const QString& name, const QString& anchor) {
    m_indexRows << QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>")
                       .arg(pdfText(name), pageMark(anchor));
}

// The file must already be in the images folder, as its size is read here. An empty result still
// leaves the caller's surrounding paragraph in place.
QString PdfRun::picture(const QString& fileName, int height) {
    if (fileName.isEmpty())
        return {};
    const QString key = QStringLiteral("picture:") + fileName;
    QSizeF size = m_pages.pictures().add(key, QDir(m_output.imagesPath()).filePath(fileName));
    if (!size.isValid())
        return {};
    // The width follows the height in proportion, and a lower picture is enlarged to it.
    if (height > 0)
        size = QSizeF(size.width() * height / size.height(), height);
    // This comes after the height is applied and may lower it again: 2400 by 800 pixels at height
    // 280 become 840 by 280, then 720 by 240.
    if (size.width() > kTextWidth)
        size = QSizeF(kTextWidth, size.height() * kTextWidth / size.width());
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
        .arg(pdfText(key), QString::number(qRound(size.width())), QString::number(qRound(size.height())));
}

QString PdfRun::displayCopy(const QString& fileName) {
    if (fileName.isEmpty())
        return {};
    const QString key = QStringLiteral("picture:") + fileName;
    const QSize pixels = m_pages.pictures().add(key, QDir(m_output.imagesPath()).filePath(fileName));
    // A size with a zero side counts as valid but empty; it is turned away too because the width
    // is a divisor below.
    if (!pixels.isValid() || pixels.isEmpty())
        return {};
    // Page units are 96 to the inch: a picture at 150 to the inch takes 96/150 of a unit for a pixel.
    const qreal sharpWidth = pixels.width() * 96.0 / kDisplayCopyMinDpi;
    // A photo 4000 pixels wide could fill 2560 units and is held to the column's 672; one of 600
    // pixels gets only 384.
    QSizeF size(std::min<qreal>(kPhotoColumnWidth, sharpWidth), 0);
    size.setHeight(size.width() * pixels.height() / pixels.width());
    // A portrait photo of 3000 by 4000 pixels comes here as 672 by 896 and leaves as 450 by 600,
    // its proportions kept.
    if (size.height() > kPhotoMaxHeight)
        size = QSizeF(size.width() * kPhotoMaxHeight / size.height(), kPhotoMaxHeight);
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
        .arg(pdfText(key), QString::number(qRound(size.width())), QString::number(qRound(size.height())));
}

// There is no beginPart here: m_partStarts already holds 0 for the cover, so these lines must be
// the first in m_html.
void PdfRun::writeCover() {
    const AddressLines address = addressLines(m_general.siteAddress());
    // The photo is copied before picture is called further down, which reads its size from the
    // copy.
    const QString photo = m_output.copyPicture(m_general.site(QStringLiteral("Photo")), false);
    const QString email = preference(Pref::Email);
    m_html << centered(QStringLiteral("<b>Inspection Report</b>"),
                       QStringLiteral("font-size:24pt; margin-top:90px"))
           << centered(QStringLiteral("Prepared Exclusively For"),
                       QStringLiteral("font-size:10pt; margin-top:36px"))
           << centered(QStringLiteral("<b>%1</b>").arg(pdfText(clientsLine(m_general))),
                       QStringLiteral("font-size:12pt"))
           << centered(picture(photo, 280), QStringLiteral("margin-top:36px"))
           << centered(QStringLiteral("Property Located At:"),
                       QStringLiteral("font-size:10pt; margin-top:36px"))
           << centered(QStringLiteral("<b>%1</b>").arg(pdfText(address.line1)),
                       QStringLiteral("font-size:12pt"))
           << centered(pdfText(address.line2)) << centered(pdfText(address.line3))
           << centered(QStringLiteral("Inspection Date: %1").arg(pdfText(m_general.inspectionDate())),
                       QStringLiteral("margin-top:36px"))
           << centered(QStringLiteral("Inspected By: %1")
                           .arg(pdfText(m_general.inspector(QStringLiteral("InspectorName")))))
           << centered(QStringLiteral("Report No.: %1").arg(pdfText(m_general.reportNo())))
           << centered(QStringLiteral("<b>%1</b>").arg(pdfText(preference(Pref::CompanyName))),
                       QStringLiteral("margin-top:36px"))
           << centered(pdfText(m_texts.cityLine()), QStringLiteral("font-size:10pt"))
           << centered(pdfText(preference(Pref::Phone)), QStringLiteral("font-size:10pt"))
           << centered(pdfText(preference(Pref::Website)), QStringLiteral("font-size:10pt"))
           << centered(QStringLiteral("<a href=\"mailto:%1\">%2</a>")
                           .arg(pdfText(urlFromTyped(email)), pdfText(email)),
                       QStringLiteral("font-size:10pt"));
    m_progress.advance();
}

// The cover and the index have their page numbers written outright, which relies on the cover
// filling one page and the index following it. The other numbers come from page marks.
void PdfRun::writeIndex() {
    beginPart(QStringLiteral("Report Index"));
    m_html << QStringLiteral("<table width=\"100%\" cellpadding=\"2\">")
           << QStringLiteral("<tr><td>Cover Page</td><td align=\"right\">1</td></tr>")
           << QStringLiteral("<tr><td>Index</td><td align=\"right\">2</td></tr>");
    // This row goes to m_indexRows and not into the table here; being the first one added, it
    // stands ahead of the sections' rows.
    addIndexEntry(QStringLiteral("General Information"), QStringLiteral("general"));
    // Taken just before the empty line is appended, so it points at that line.
    m_indexAt = m_html.size();
    m_html << QString() << QStringLiteral("</table>")
           << QStringLiteral("<p style=\"margin-top:36px\"><b>%1</b></p>").arg(kHowToReadTitle)
           << QStringLiteral("<p>%1</p>").arg(pdfText(howToReadText()));
    for (const GuideTerm& guide : guideTerms())
        m_html << QStringLiteral("<p><b>%1</b> - %2</p>").arg(pdfText(guide.term), pdfText(guide.meaning));
    m_progress.advance();
}

// Labels and short values are only escaped, while a Text row goes through pdfStyled for its length
// limit, break places and line breaks.
void PdfRun::writeGeneral() {
    beginPart(QStringLiteral("General Information"), QStringLiteral("general"));
    m_html << QStringLiteral("<table cellpadding=\"1\">");
    for (const InfoRow& row : generalInformationRows(m_general, m_sources.preferences)) {
        switch (row.kind) {
        case InfoRow::Kind::Blank:
            // The non-breaking space gives the otherwise empty row the height of a line.
            m_html << pdfRow(QStringLiteral("&nbsp;"), {}, kGeneralLabelWidth);
            break;
        case InfoRow::Kind::Heading:
            m_html << QStringLiteral("<tr><td colspan=\"2\"><b>%1</b></td></tr>").arg(pdfText(row.label));
            break;
        case InfoRow::Kind::Field:
            m_html << pdfRow(pdfText(row.label) + QStringLiteral(" :"), pdfText(row.value),
                             kGeneralLabelWidth);
            break;
        case InfoRow::Kind::Pair:
            m_html << pdfRow(pdfText(row.label), pdfText(row.value), kGeneralLabelWidth);
            break;
        case InfoRow::Kind::Continuation:
            // The empty label cell keeps this value lined up below the one it continues.
            m_html << pdfRow({}, pdfText(row.value), kGeneralLabelWidth);
            break;
        case InfoRow::Kind::Text:
            m_html << QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>").arg(pdfStyled(row.value, 0));
            break;
        }
    }
    m_html << QStringLiteral("</table>");
    m_progress.advance();
}

void PdfRun::writeSeverityCounts() {
    if (m_counts.isEmpty())
        return;
    m_html << QStringLiteral("<p style=\"margin-top:12px\"><b>Findings by Severity</b></p>")
           << QStringLiteral("<table cellpadding=\"3\">");
    // Each severity gets its row even when it has no findings; it then shows 0 and an empty list.
    for (const Severity severity : kSeverities) {
        const QList<CountedFinding>& findings = m_counts.findings(severity);
        QStringList pages;
        for (const CountedFinding& finding : findings)
            pages << QStringLiteral("%1 (%2, page %3)")
                         .arg(pdfText(finding.name), pdfText(finding.section), pageMark(finding.target));
        m_html << QStringLiteral("<tr><td>%1</td><td align=\"right\"><b>%2</b></td><td>%3</td></tr>")
                      .arg(severityLabelHtml(severity))
                      .arg(findings.size())
                      .arg(pages.join(QStringLiteral(", ")));
    }
    m_html << QStringLiteral("</table>");
}

// Works in two passes, because whether headings are needed is known only after every section has
// been looked at. The second pass goes by group first and by section within it, so a section with
// items in two groups is named under both.
void PdfRun::writeSummaryItems() {
    std::array<SummaryGroups, ReportDocuments::kSectionCount> sections;
    bool grouped = false;
    for (int number = 1; number <= ReportDocuments::kSectionCount; ++number) {
        const QList<Narrative> items = summaryNarratives(m_sources.documents.section(number));
        // Section numbers start at 1 and the array at 0: section 3 is kept at index 2.
        sections[static_cast<size_t>(number - 1)] = summaryGroupsOf(items);
        grouped = grouped || anyHasSeverity(items);
    }
    // The same index picks the group's severity and its list in each section, so both must keep
    // the same order.
    for (size_t index = 0; index < kSummaryGroups.size(); ++index) {
        const Severity group = kSummaryGroups[index];
        QStringList lines;
        for (int number = 1; number <= ReportDocuments::kSectionCount; ++number) {
            const QList<Narrative>& items = sections[static_cast<size_t>(number - 1)][index];
            if (items.isEmpty())
                continue;
            lines << QStringLiteral("<p style=\"margin-top:12px\"><b>%1</b></p>")
                         .arg(pdfText(sectionName(m_sources.documents.section(number))));
            for (const Narrative& item : items)
                lines << QStringLiteral("<p>%1</p>").arg(pdfStyled(item.text(), 0));
        }
        // The lines are gathered first so that a group without items gets no heading. When no item
        // in the whole report has a severity, the headings are left out altogether.
        if (grouped && !lines.isEmpty())
            m_html << QStringLiteral("<p style=\"margin-top:18px\">%1</p>")
                          .arg(group == Severity::None
                                   ? QStringLiteral("<b>%1</b>").arg(summaryGroupHeading(group))
                                   : severityLabelHtml(group));
        m_html << lines;
    }
}

void PdfRun::writeSummary() {
    beginPart(QStringLiteral("Report Summary"), QStringLiteral("summary"));
    addIndexEntry(QStringLiteral("Summary"), QStringLiteral("summary"));
    m_html << QStringLiteral("<p>%1</p>").arg(pdfStyled(preference(Pref::TopSectionSummary), 0));
    writeSeverityCounts();
    writeSummaryItems();
    // The rating block is left out when the element is absent. Its picture is not copied here,
    // unlike the cover photo, so it must already be in the images folder to show.
    if (const XmlElement rating = m_general.overallRating(); rating) {
        m_html << QStringLiteral("<p style=\"margin-top:24px\"><b>Overall Rating</b></p>")
               << QStringLiteral("<p>%1</p>").arg(pdfStyled(ratingExplanation(m_sources.preferences), 0))
               << QStringLiteral("<p style=\"margin-left:48px\">%1</p>")
                      .arg(picture(ratingPicture(rating.value())));
    }
    m_html << QStringLiteral("<p style=\"margin-top:24px\"><b>Comments</b></p>")
           << QStringLiteral("<p>%1</p>")
                  .arg(pdfStyled(m_general.summary().childValue(QStringLiteral("Comments")), 0));
    m_progress.advance();
}

} // namespace tavistra
