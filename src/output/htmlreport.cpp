/*
 * Writes the HTML report page by page, keeping numbers and links consistent while page contents
 * are built in parallel. The cover is written first; then pool tasks build the sections and the
 * summary, and the calling thread takes their results in a fixed order, since a page gets its
 * number when it is saved. Index lines gather in m_index as pages are numbered, which makes the
 * index the last page written although it is page 2. The pool tasks work on members of the run, so
 * its destructor waits for them before those go.
 */
#include "output/htmlreport.h"

#include "output/htmlpage.h"
#include "output/htmlrun.h"
#include "output/reportwriter.h"
#include "output/selection.h"
#include "output/textescape.h"
#include "store/generalvalues.h"
#include "store/preferences.h"
#include "support/desktop.h"
#include "support/pooltask.h"

#include <QStringBuilder>
#include <algorithm>

namespace tavistra {

namespace {

// The people rows of the general page have the same 200 written into their markup; a change has to
// be made there too.
constexpr int kGeneralLabelWidth = 200;

// The cover's link to the company's web site: the address as typed when it names a secure scheme,
// otherwise "http://" in front of the address with every "http://" removed.
QString coverWebsiteLink(const QString& typed) {
    if (typed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return typed;
    // An address typed with the plain scheme and one typed without it give the same link, as the
    // scheme is taken out before it is put in front.
    return QStringLiteral("http://") + QString(typed).remove(QStringLiteral("http://"));
}

// The cover's house photo, linked to the index; nothing without a photo, where an image would show as an
// empty frame.
QStringList coverPhotoLines(const QString& photo) {
    if (photo.isEmpty())
        return {};
    return {QStringLiteral("<a href=\"index-2.html\">"),
            QStringLiteral("<img src=\"images/%1\" border=\"0\" height=\"280\" align=\"absmiddle\"></a>")
                .arg(htmlAttribute(urlPathSegment(photo)))};
}

} // namespace

// ---- the generator ------------------------------------------------------------------------------------

QString HtmlReportGenerator::caption() const {
    return QStringLiteral("Generating HTML Report...");
}

// The HtmlRun is a temporary inside the guarded call, so its destructor, with the wait for pool
// tasks, has finished before the lambda is left, also when generate() throws. The progress object
// is declared outside and outlives it.
GenerationResult HtmlReportGenerator::run(const ProgressCallback& progress) {
    RunProgress runProgress(progress);
    return runGuarded(runProgress, m_sources.preferences,
                      [&] { HtmlRun(m_sources, runProgress).generate(); });
}

QString HtmlReportGenerator::resultFile() const {
    return OutputFolder(m_sources.reportFolder).filePath(htmlPageFile(1));
}

void HtmlReportGenerator::openResult(Desktop& desktop) const {
    desktop.openFile(resultFile());
}

// ---- the run ------------------------------------------------------------------------------------------

HtmlRun::HtmlRun(const ReportSources& sources, RunProgress& progress)
    : m_sources(sources), m_progress(progress), m_output(sources.reportFolder),
      m_general(sources.documents.general()), m_addressLine(addressLines(m_general.siteAddress()).joined()),
      m_foot(m_texts.text(Pref::AllPagesFooter)) {}

HtmlRun::~HtmlRun() {
    // Builders of pages that a cancel or a failure left unwritten finish before the run's data goes.
    m_copier.stop();
    // A future already taken with get() is no longer valid and is passed over. wait() is used
    // because get() would throw a builder's exception again, here in a destructor, and end the
    // program.
    for (std::future<SectionPages>& section : m_sections) {
        if (section.valid())
            section.wait();
    }
    if (m_summary.valid())
        m_summary.wait();
}

// A step whose beginStep() returns false is skipped, but the index page is still written and the
// copier still finished unless something throws.
void HtmlRun::generate() {
    m_copier.copyImageSet(m_sources.imagesFolder);
    // The index page is begun before any other, since the steps below append their entries to it.
    m_index = beginPage(QStringLiteral("Report Index"));
    if (m_progress.beginStep(QStringLiteral("Creating cover...")))
        writeCover();
    // The cover replaces its photo's earlier copy; the builders only add pictures that are missing.
    startBuilding();
    if (m_progress.beginStep(QStringLiteral("Creating general section...")))
        writeGeneralPage();
    // Taken in section order, whichever builder is done first, so the order of the pages does not
    // depend on the pool.
    for (std::future<SectionPages>& section : m_sections)
        writeSection(section);
    if (m_progress.beginStep(QStringLiteral("Creating summary...")))
        writeSummaryPage();
    if (m_progress.beginStep(QStringLiteral("Creating recommend reading...")))
        writeRecommendReadingPage();
    writeIndexPage();
    m_copier.finish();
    m_progress.beginStep(QStringLiteral("Launching browser..."));
    m_progress.advance(false);
}

void HtmlRun::startBuilding() {
    for (int number = 1; number <= ReportDocuments::kSectionCount; ++number) {
        const XmlDocument& section = m_sources.documents.section(number);
        // Each builder gets the list of its own section and no other, so the builders can fill
        // them at the same time without a lock. The list is captured by reference, so
        // m_summaryItems must stay in place until the tasks are done.
        QList<Narrative>& summaryItems = m_summaryItems[static_cast<size_t>(number - 1)];
        m_sections.push_back(startInPool([this, &section, &summaryItems] {
            // Counts down when the lambda is left: after the section is built and its list filled,
            // or when the build throws. Without the second case the summary task would wait
            // forever.
            const CountDownOnExit built(m_sectionsBuilt);
            return buildSection(section, summaryItems);
        }));
    }
    // Started after the sections, whose builders gather its items: it waits for the last of them only.
    m_summary = startInPool([this] {
        // buildSummaryPage() reads the sections' lists without a lock, so it must not start while
        // a builder may still add to one.
        m_sectionsBuilt.wait();
        return buildSummaryPage();
    });
}

// Uses the same line encoder as HtmlFrameFootBytes, so that pages and feet can be joined as bytes.
QByteArray encodeHtmlPage(const QStringList& lines) {
    return encodeReportLines(lines, appendHtmlLine);
}

QString HtmlRun::preference(Pref key) const {
    return m_texts.text(key);
}

QStringList HtmlRun::beginPage(const QString& title) const {
    return htmlFrameHead(title, m_addressLine);
}

// Gives the page its number and returns it for the index. With the counter at 5 it writes
// index-5.html, whose foot links to 6 and 4, returns 5 and leaves 6. Foot, file name and result
// must use the same value, so the counter moves last.
int HtmlRun::savePage(QByteArrayView head, QByteArrayView rows, bool lastPage) {
    const QByteArray foot = m_foot.foot(m_pageCounter, lastPage);
    writeReportPieces(m_output.filePath(htmlPageFile(m_pageCounter)), {head, rows, foot});
    return m_pageCounter++;
}

// After a cancel the entry is dropped, but a number counted up in the caller's argument stays
// used, as it is worked out before the call.
void HtmlRun::addIndexEntry(const QString& name, int page) {
    if (!m_progress.cancelled())
        m_index << htmlIndexEntry(name, page);
}

void HtmlRun::addAttachmentEntry(const QString& title, const QString& linkUrl) {
    if (!m_progress.cancelled())
        m_index << htmlAttachmentEntry(title, linkUrl);
}

// The cover has a layout of its own and is built whole here; a change to the shared frame or its
// styles does not reach it.
void HtmlRun::writeCover() {
    const AddressLines address = addressLines(m_general.siteAddress());
    // The name that comes back, not the stored one, goes into the page; when it is empty,
    // coverPhotoLines() leaves the picture out.
    const QString photo = m_copier.copyPicture(m_general.site(QStringLiteral("Photo")), true);
    const QString website = coverWebsiteLink(preference(Pref::Website));
    const QString email = preference(Pref::Email);
    QStringList page = {
        QStringLiteral("<html>"),
        QStringLiteral("<head><title>Inspection Report - Cover</title>"),
        QStringLiteral("<style TYPE=\"text/css\">"),
        QStringLiteral("<!--"),
        QStringLiteral("body { margin-top:15;margin-left:15;margin-right:15;font-family:Tahoma,Verdana,Arial;"
                       "font-size:12pt; }"),
        QStringLiteral("td { font-family:Tahoma,Verdana,Arial;font-size:12pt; }"),
        QStringLiteral("a { color:#000000;text-decoration:none; }"),
        QStringLiteral("a:hover { color:#000000;text-decoration:underline; }"),
        QStringLiteral("-->"),
        QStringLiteral("</style>"),
        QStringLiteral("<body>"),
        QStringLiteral("<center>"),
        QStringLiteral("<table style=\"border-style:solid;border-width:2px\" border=\"0\" cellpadding=\"8\" "
                       "cellspacing=\"0\" width=\"100%\" height=\"100%\">"),
        QStringLiteral("<tr><td style=\"text-align:center;text-valign:top\">"),
        QStringLiteral("<b style=\"font-size:24pt;\"><div></br></br>Inspection Report</br></br></div></b>"),
        QStringLiteral("<div style=\"font-size:10pt;\">Prepared Exclusively For</div>"),
        QStringLiteral("<div style=\"font-size:12pt;\"><b>%1</b></div>")
            .arg(htmlText(clientsLine(m_general))),
        QStringLiteral("</br></br>"),
    };
    page << coverPhotoLines(photo);
    page << QStringList{
        QStringLiteral("</br></br>"),
        QStringLiteral("<div style=\"font-size:10pt;\">Property Located At:</div>"),
        QStringLiteral("<div style=\"font-size:14pt;\"><b>%1</b></div>").arg(htmlText(address.line1)),
        QStringLiteral("<div>%1</div>").arg(htmlText(address.line2)),
        QStringLiteral("<div>%1</div>").arg(htmlText(address.line3)),
        QStringLiteral("</br></br>"),
        QStringLiteral("<div>Inspection Date: %1</div>").arg(htmlText(m_general.inspectionDate())),
        QStringLiteral("<div>Inspected By: %1</div>")
            .arg(htmlText(m_general.inspector(QStringLiteral("InspectorName")))),
        QStringLiteral("<div>Report No.: %1</div>").arg(htmlText(m_general.reportNo())),
        QStringLiteral("</br></br></br>"),
        QStringLiteral("<div><b>%1</b></div>").arg(htmlText(preference(Pref::CompanyName))),
        QStringLiteral("<div style=\"font-size:10pt;\">%1</div>").arg(htmlText(m_texts.cityLine())),
        QStringLiteral("<div style=\"font-size:10pt;\">%1</div>").arg(htmlText(preference(Pref::Phone))),
        QStringLiteral("<div style=\"font-size:10pt;\"><a href=\"%1\">%2</a></div>")
            .arg(htmlAttribute(urlFromTyped(website)), htmlText(preference(Pref::Website))),
        QStringLiteral("<div style=\"font-size:10pt;\"><a href=\"mailto:%1\">%2</a></div>")
            .arg(htmlAttribute(urlFromTyped(email)), htmlText(email)),
        QStringLiteral("</br>"),
        QStringLiteral("</td></tr>"),
        QStringLiteral("<tr height=\"100%\"><td>&nbsp;</td></tr>"),
        QStringLiteral("<tr><td valign=\"bottom\">"),
        QStringLiteral("<div style=\"text-align:center;font-size:8pt;\">%1</div>")
            .arg(htmlText(preference(Pref::FirstPageFooter))),
        QStringLiteral("</td></tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</center>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    // The counter has to be 1 here: resultFile() opens page 1 and writeIndexPage() writes page 2
    // by fixed number. Counting the index now, before it is written, makes the next saved page
    // number 3, which is where the index page's Next link points.
    writeReportBytes(m_output.filePath(htmlPageFile(m_pageCounter)), encodeHtmlPage(page));
    addIndexEntry(QStringLiteral("Cover Page"), m_pageCounter++);
    addIndexEntry(QStringLiteral("Index"), m_pageCounter++); // page 2, written last
    m_progress.advance();
}

void HtmlRun::writeGeneralPage() {
    const auto row = [](const QString& label, const QString& value) {
        return htmlValueRow(label, value, 0, kGeneralLabelWidth);
    };
    const auto site = [&](const char* tag) { return m_general.site(QString::fromLatin1(tag)); };
    const AddressLines address = addressLines(m_general.siteAddress());

    QStringList page = beginPage(QStringLiteral("General Information"));
    // The marker ends one div and starts the next, so a header of two lines becomes two divs
    // inside the row.
    page << QStringLiteral("<tr><td colspan=\"2\"><div>%1</div></td></tr>")
                .arg(htmlBlock(preference(Pref::GeneralPageHeader), QStringLiteral("</div><div>")))
         << QStringLiteral("<tr><td colspan=\"2\"><div>&nbsp;</div></td></tr>");
    page << htmlHeadingRow(QStringLiteral("Site Information"))
         << row(QStringLiteral("Address"), address.line1) << row({}, address.line2) << row({}, address.line3)
         << kHtmlSpacerRow;
    page << row(QStringLiteral("MLS # :"), site("MLS")) << kHtmlSpacerRow;
    page << row(QStringLiteral("Inspection Start Time :"), reportTimeText(site("StartTime")))
         << row(QStringLiteral("Inspection End Time :"), reportTimeText(site("EndTime"))) << kHtmlSpacerRow;
    page << row(QStringLiteral("Occupied :"), site("Occupied"))
         << row(QStringLiteral("Year Built :"), site("YearBuilt"))
         << row(QStringLiteral("House Size :"), site("HouseSize"))
         << row(QStringLiteral("Construction :"), site("Construction"))
         << row(QStringLiteral("Furnished :"), site("Furnished")) << kHtmlSpacerRow;
    page << htmlHeadingRow(QStringLiteral("Structure Description"))
         << row(QStringLiteral("Style :"), site("Style")) << row(QStringLiteral("Stories :"), site("Stories"))
         << row(QStringLiteral("Foundation :"), site("Foundation"))
         << row(QStringLiteral("Orientation (Front Facing) :"), site("Orientation")) << kHtmlSpacerRow;
    page << htmlHeadingRow(QStringLiteral("Weather At Time Of Inspection"))
         << row(QStringLiteral("Climate :"), site("Climate"))
         << row(QStringLiteral("Last Rain / Snow :"), site("LastRainSnow"))
         << row(QStringLiteral("Temperature :"), temperatureText(site("Temperature")))
         << row(QStringLiteral("Humidity :"), site("Humidity"))
         << row(QStringLiteral("Soil Conditions :"), site("SoilConditions")) << kHtmlSpacerRow;
    page << htmlHeadingRow(QStringLiteral("People Present At Inspection"));
    for (const QString& label : peoplePresentLabels(m_general))
        page << QStringLiteral("<tr><td style=\"width:200\" valign=\"top\">%1</td><td>Yes</td></tr>")
                    .arg(label);
    page << kHtmlSpacerRow;
    const QString comments = site("Comments");
    // Blank comments leave out the heading as well, which would otherwise stand over an empty row.
    if (!trimBlanks(comments).isEmpty())
        page << htmlHeadingRow(QStringLiteral("General Comments"))
             << row(QStringLiteral("Comments :"), comments);
    addIndexEntry(QStringLiteral("General Information"), savePage(encodeHtmlPage(page)));
    m_progress.advance();
}

void HtmlRun::writeSummaryPage() {
    // Blocks until the pool task is done and throws here whatever it threw. get() can be called
    // once and leaves m_summary invalid, so the destructor then skips it.
    const SummaryPage built = m_summary.get();
    // The count table is added between head and body at this point, not in the pool task, so it
    // shows m_counts as it stands after the section loop in generate().
    const QByteArray head = built.head + encodeHtmlPage(severityCountRows());
    addIndexEntry(QStringLiteral("Summary"), savePage(head, built.body));
    m_progress.advance();
}

namespace {

QString oneCell(const QString& html) {
    return u"<tr><td>" % html % u"</td></tr>";
}

} // namespace

QStringList HtmlRun::severityCountRows() const {
    if (m_counts.isEmpty())
        return {};
    QStringList rows{oneCell(QStringLiteral("<b>Findings by Severity</b>")),
                     QStringLiteral("<tr><td><table cellpadding=\"3\" cellspacing=\"0\">")};
    // A severity without findings keeps its row, with a 0 and an empty last cell.
    for (const Severity severity : kSeverities) {
        const QList<CountedFinding>& findings = m_counts.findings(severity);
        QStringList links;
        for (const CountedFinding& finding : findings)
            links << u"<a href=\"" % htmlAttribute(finding.target) % u"\">" % htmlText(finding.name) %
                         u"</a> (" % htmlText(finding.section) % u")";
        rows << u"<tr><td valign=\"top\" nowrap>" % severityLabelHtml(severity) %
                    u"</td><td valign=\"top\" align=\"right\"><b>" % QString::number(findings.size()) %
                    u"</b></td><td valign=\"top\">" % links.join(QStringLiteral(", ")) % u"</td></tr>";
    }
    rows << QStringLiteral("</table></td></tr>") << kHtmlSpacerRowOneColumn;
    return rows;
}

// A section without items gives no rows, not even its name; summaryItemRows() relies on this to
// recognise an empty group.
QStringList HtmlRun::sectionSummaryRows(const QString& name, const QList<Narrative>& items) const {
    if (items.isEmpty())
        return {};
    QStringList rows{oneCell(QStringLiteral("<b>%1</b>").arg(htmlText(name)))};
    for (const Narrative& item : items)
        rows << oneCell(u"<div>" % htmlBlock(item.text(), QStringLiteral("</div><div>")) % u"</div>")
             << kHtmlSpacerRowOneColumn;
    return rows;
}

// Lists the items by severity group first and by section within it, so a section with items in two
// groups has its name printed twice. Empty groups are skipped.
QStringList HtmlRun::summaryItemRows() const {
    const auto name = [this](int number) { return sectionName(m_sources.documents.section(number)); };
    // One narrative with a severity, in whichever section, turns the group headings on for the
    // whole page; without one the rows follow each other with no group headings.
    const bool grouped = std::any_of(m_summaryItems.begin(), m_summaryItems.end(), anyHasSeverity);
    std::array<SummaryGroups, ReportDocuments::kSectionCount> sections;
    for (size_t section = 0; section < sections.size(); ++section)
        sections[section] = summaryGroupsOf(m_summaryItems[section]);
    QStringList rows;
    for (size_t group = 0; group < kSummaryGroups.size(); ++group) {
        QStringList groupRows;
        for (int number = 1; number <= ReportDocuments::kSectionCount; ++number)
            groupRows << sectionSummaryRows(name(number), sections[static_cast<size_t>(number - 1)][group]);
        if (groupRows.isEmpty())
            continue;
        const Severity severity = kSummaryGroups[group];
        if (grouped)
            rows << oneCell(severity == Severity::None ? u"<b>" % summaryGroupHeading(severity) % u"</b>"
                                                       : severityLabelHtml(severity));
        rows << groupRows;
    }
    return rows;
}

// Runs in the pool, so it leaves the page counter, the index and the progress alone and only reads
// the run's data. Head and body are encoded apart because writeSummaryPage() puts the severity
// table between them.
SummaryPage HtmlRun::buildSummaryPage() const {
    const auto cell = oneCell;
    QStringList head = beginPage(QStringLiteral("Report Summary"));
    head << cell(htmlBlock(preference(Pref::TopSectionSummary), QStringLiteral("<br>")))
         << kHtmlSpacerRowOneColumn;
    QStringList page = summaryItemRows();
    page << kHtmlSpacerRowOneColumn << kHtmlSpacerRowOneColumn;
    // An inspection without a rating loses the whole block, heading and picture included.
    if (const XmlElement rating = m_general.overallRating(); rating) {
        page << cell(QStringLiteral("<b>Overall Rating</b>"))
             << cell(htmlBlock(ratingExplanation(m_sources.preferences), QStringLiteral("<br>")))
             << kHtmlSpacerRowOneColumn
             << cell(QStringLiteral("<img src=\"images/%1\" align=\"middle\">")
                         .arg(htmlAttribute(urlPathSegment(ratingPicture(rating.value())))))
             << kHtmlSpacerRowOneColumn << kHtmlSpacerRowOneColumn;
    }
    // Unlike on the general page, this heading stays when the comments are blank.
    page << cell(QStringLiteral("<b>Comments</b>"))
         << cell(
                htmlBlock(m_general.summary().childValue(QStringLiteral("Comments")), QStringLiteral("<br>")))
         << kHtmlSpacerRowOneColumn;
    return {encodeHtmlPage(head), encodeHtmlPage(page)};
}

// Must run after the last entry is in m_index, since it closes their table. The file number is
// fixed at 2, the place that writeCover() kept free.
void HtmlRun::writeIndexPage() {
    m_index << htmlIndexCompletion(preference(Pref::AllPagesFooter));
    writeReportBytes(m_output.filePath(htmlPageFile(2)), encodeHtmlPage(m_index));
    m_progress.advance();
}

} // namespace tavistra
