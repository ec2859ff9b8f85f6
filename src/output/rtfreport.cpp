/*
 * Produces report.rtf by building its slow pieces on pool threads while the calling thread puts
 * the lines together. A run first starts the cover picture, the rating picture and one job per
 * section, then writes the preamble and the parts into one RtfDocument, closes the RTF group and
 * saves. The jobs share a map of pictures already copied, guarded by a mutex, and each section job
 * has its own slot for summary lines. The summary is built only when all section jobs have
 * finished, because it takes those lines over. Jobs hold pointers into the run, so the run waits
 * for them before it goes away.
 */
#include "output/rtfreport.h"

#include "output/picturedecoding.h"
#include "output/reportcontent.h"
#include "output/reportwriter.h"
#include "output/rtfrun.h"
#include "output/textescape.h"
#include "store/generalvalues.h"
#include "store/preferences.h"
#include "support/desktop.h"
#include "support/fileops.h"
#include "support/pooltask.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace tavistra {

namespace {

// Used both by save() and by resultFile(), so the file that is opened is the one that was written.
const QString kReportFile = QStringLiteral("report.rtf");

} // namespace

// ---- the generator ------------------------------------------------------------------------------------

QString RtfReportGenerator::caption() const {
    return QStringLiteral("Generating RTF Report...");
}

GenerationResult RtfReportGenerator::run(const ProgressCallback& progress) {
    RunProgress runProgress(progress);
    // The run is a temporary inside the lambda, so its destructor waits for outstanding jobs
    // before a failure leaves the lambda and reaches runGuarded.
    return runGuarded(runProgress, m_sources.preferences, [&] { RtfRun(m_sources, runProgress).generate(); });
}

QString RtfReportGenerator::resultFile() const {
    return OutputFolder(m_sources.reportFolder).filePath(kReportFile);
}

void RtfReportGenerator::openResult(Desktop& desktop) const {
    const QString program = desktop.openCommand(QStringLiteral(".rtf"));
    // The registered command is used only if it names an existing file; an empty answer or a
    // program that is gone falls back to openFile.
    if (!program.isEmpty() && QFileInfo(program).isFile())
        desktop.startDetached(program, {resultFile()});
    else
        desktop.openFile(resultFile());
}

// ---- the run ------------------------------------------------------------------------------------------

RtfRun::RtfRun(const ReportSources& sources, RunProgress& progress)
    : m_sources(sources), m_progress(progress), m_output(sources.reportFolder),
      m_general(sources.documents.general()), m_addressLine(addressLines(m_general.siteAddress()).joined()) {}

RtfRun::~RtfRun() {
    // Parts that a cancel or a failure left unwritten are still being built from this run's data.
    for (const auto* picture : {&m_coverPicture, &m_ratingPicture}) {
        // A future that was moved into the document is no longer valid, and waiting on it would be
        // undefined. wait() is used rather than get(), so a failure stored in the future is not
        // thrown out of the destructor.
        if (picture->valid())
            picture->wait();
    }
    // The sections come before the pictures' map: builders still running may add entries to
    // m_picturesCopied, so it can be walked without its lock only after they are done.
    for (auto& [section, part] : m_sections) {
        if (part.valid())
            part.wait();
    }
    // The pictures' work, started for the cover and by the builders, which are all done by now.
    for (const auto& [name, field] : m_picturesCopied)
        field.wait();
}

void RtfRun::generate() {
    // The image set is copied on a thread of its own while the parts are built; the summary, whose rating
    // picture is one of its files, and a picture of the same name as one wait for it.
    const QStringList imageSet = m_imageSetCopier.copyImageSet(m_sources.imagesFolder);
    // Filled before startBuilding(), since the picture jobs look names up in this set without a
    // lock.
    m_imageSetNames = QSet<QString>(imageSet.begin(), imageSet.end());
    startBuilding();
    writePreamble();
    writeReportParts(m_progress, m_sources.documents, *this);
    // Closes the group that writePreamble() opens with "{\rtf1"; everything added to the report
    // has to come before it.
    m_document.addLine(QStringLiteral("}"));
    m_progress.showAndHold(QStringLiteral("Saving report..."));
    save();
    m_imageSetCopier.finish();
    m_progress.beginStep(QStringLiteral("Opening report..."));
    m_progress.advance();
}

void RtfRun::startBuilding() {
    // Converting the cover's picture takes longer than building any part, and the rating's picture is a
    // bitmap to convert too: started last, they would be waited for at the end.
    m_coverPicture = pictureLine(m_general.site(QStringLiteral("Photo")));
    // buildSummary() tests the same condition before it takes m_ratingPicture. The two have to
    // agree, or an empty future would be put into the document.
    if (const XmlElement rating = m_general.overallRating(); rating)
        m_ratingPicture = imageSetPictureLine(ratingPicture(rating.value()), "\\tab");
    for (int number = 1; number <= ReportDocuments::kSectionCount; ++number) {
        const XmlDocument& section = m_sources.documents.section(number);
        // Section numbers start at 1 and slots at 0, so section 1 writes slot 0. No two jobs share
        // a slot, which is why the builders need no lock for their summary lines.
        SummaryLines& summaryLines = m_summaryLines[static_cast<size_t>(number - 1)];
        // The map's key is the document's address, so a later lookup has to use the same object
        // and not an equal copy.
        m_sections.emplace(&section, startInPool([this, &section, &summaryLines] {
            // Declared first, so it counts down last, after the section's lines are made, and also
            // when buildSection throws. Otherwise one failed section would leave writeSummary()
            // waiting forever.
            const CountDownOnExit built(m_sectionsBuilt);
            return buildSection(section, sectionName(section), summaryLines);
        }));
    }
}

void RtfRun::save() {
    m_document.writeTo(m_output.filePath(kReportFile));
}

QString RtfRun::preference(Pref key) const {
    // The text is not escaped for RTF. Callers pass it through rtfText or rtfBlock where it is
    // shown, or a brace or backslash in it would be read as markup.
    return m_texts.text(key);
}

// The first use of a name copies the file to the images folder and builds its field on the pool;
// later uses wait for that copy, read it back and build a field of their own, since `before` and
// `narrowed` may differ. If the cover and a section both show a.jpg, it is copied once and made
// into two fields. Section builders call this from several threads.
std::future<RtfPictureFieldParts> RtfRun::pictureLine(const QString& storedName, QByteArrayView before,
                                                      bool narrowed) const {
    const auto shown = [narrowed](const QByteArray& picture) {
        // Narrowing changes only the bytes carried inside the field; the file in the images folder
        // stays as it was copied.
        return narrowed ? narrowedPicture(picture, kRtfPhotoWidth) : picture;
    };
    const QString name = bareFileName(storedName);
    // `before` is only a view and the work runs after this call has returned, so the job needs
    // bytes of its own.
    QByteArray lead = before.toByteArray();
    std::shared_future<RtfPictureFieldParts> firstUse;
    bool first = false;
    if (!name.isEmpty()) {
        // The lock covers both adding the entry and storing its future. Released in between,
        // another thread could find the name with an empty future and read the file before it was
        // copied.
        const std::lock_guard lock(m_picturesMutex);
        auto [known, added] = m_picturesCopied.try_emplace(name);
        if (added) {
            known->second =
                startInPool([this, name, lead, shown] {
                    // A file of the image set may have the same name and the same destination, so
                    // its copy has to be finished before this one starts.
                    if (m_imageSetNames.contains(name))
                        m_imageSetCopier.waitFor(name);
                    return rtfPictureFieldParts(name, shown(m_output.copyPictureAndRead(name)), lead);
                }).share();
        }
        firstUse = known->second;
        first = added;
    }
    // The document takes a std::future while the map keeps a shared one, so this deferred task
    // only hands the result on. It runs in the thread that asks for it and passes on a failure of
    // the first use.
    if (first)
        return std::async(std::launch::deferred, [firstUse] { return firstUse.get(); });
    // Reading and narrowing happen in the thread that asks for the result, not on the pool. With
    // an empty name there is no first use to wait for, and the field is made from an empty name
    // and no bytes. wait() does not rethrow a failure of the first use.
    return std::async(std::launch::deferred, [this, firstUse, name, lead = std::move(lead), shown] {
        if (firstUse.valid())
            firstUse.wait();
        return rtfPictureFieldParts(name, shown(copyInImages(name)), lead);
    });
}

std::future<RtfPictureFieldParts> RtfRun::imageSetPictureLine(const QString& fileName,
                                                              QByteArrayView before) const {
    // The file is already part of the image set, so it is read from the images folder without
    // another copy. The job holds a pool thread while it waits, which cannot block the copying
    // because that has its own thread.
    return startInPool([this, fileName, lead = before.toByteArray()] {
        m_imageSetCopier.waitFor(fileName);
        return rtfPictureFieldParts(fileName, copyInImages(fileName), lead);
    });
}

QByteArray RtfRun::copyInImages(const QString& fileName) const {
    // For an empty name filePath() would return the folder itself, so the answer is no bytes.
    return fileName.isEmpty() ? QByteArray() : readWholeFile(QDir(m_output.imagesPath()).filePath(fileName));
}

void RtfRun::addText(const QString& content) {
    // The content has to be RTF already, with its own \par if the paragraph ends here.
    m_document.addLine(rtfFs22(content));
}

namespace {

// The severities' colours, in the order rtfSeverityColourIndex counts them.
QString severityColourTable() {
    QString table;
    // These entries follow the fixed ones in writePreamble(). Index 0 is the empty automatic
    // entry, 1 to 4 are black, red, green and blue, and 5 is the banner grey, so the first
    // severity gets index 6. A colour added before them shifts all of these, and
    // rtfSeverityColourIndex has to follow.
    for (const Severity severity : kSeverities) {
        const QColor colour(severityColour(severity));
        table += QStringLiteral("\\red%1\\green%2\\blue%3;")
                     .arg(colour.red())
                     .arg(colour.green())
                     .arg(colour.blue());
    }
    return table;
}

} // namespace

void RtfRun::writePreamble() {
    // The fonts' character set is ANSI (0): with the reader's default set (1) a word processor on another
    // system reads the \'hh characters in its own code page.
    m_document.addLines({
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang0\\deflangfe0"),
        QStringLiteral(
            "{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset0 Arial;}{\\f2\\fnil"
            "\\fcharset0 Verdana;}{\\f3\\fnil\\fcharset0 Tahoma;}}"),
        QStringLiteral(
            "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0"
            "\\green0\\blue255;\\red230\\green230\\blue230;") +
            severityColourTable() + QLatin1Char('}'),
        QStringLiteral("\\notabind\\margl720\\margr720\\margt720\\margb720\\hyphhotz182\\viewkind1\\lytprtmet"
                       "\\subfontbysize"),
        QStringLiteral(
            "\\sectd \\sbknone\\marglsxn720\\margrsxn720\\margtsxn720\\margbsxn720\\headery400\\footery720"),
        QString(),
        QStringLiteral("{\\header"),
        QStringLiteral("\\pard \\qc\\brdrb\\brdrs\\brdrw16\\brsp25\\brdrcf1"),
        QStringLiteral("\\plain \\f3\\fs15 \\par }"),
        QString(),
        QStringLiteral("{\\footer"),
        QStringLiteral("\\pard \\qc\\brdrt\\brdrs\\brdrw10\\brsp25\\brdrcf1 "),
        QStringLiteral("\\plain \\f3\\fs15 %1 \\par }").arg(rtfText(preference(Pref::FirstPageFooter))),
        QString(),
    });
}

void RtfRun::writeCover() {
    const AddressLines address = addressLines(m_general.siteAddress());
    const QString fs20Blank = QStringLiteral("\\plain \\f3\\fs20 \\par");
    const QString fs22Blank = rtfFs22(QStringLiteral("\\par"));
    const QString email = preference(Pref::Email);
    m_document.addLines({
        QStringLiteral("\\pard \\qc"),
        fs20Blank,
        QStringLiteral("\\plain \\f3\\fs48 \\par"),
        QStringLiteral("\\plain \\f3\\fs48 \\par"),
        QStringLiteral("\\plain \\f3\\fs48 \\b Inspection Report\\par"),
        fs20Blank,
        fs20Blank,
        QStringLiteral("\\plain \\f3\\fs20 Prepared Exclusively For\\par"),
        QStringLiteral("\\plain \\f3\\fs24 \\b %1\\par").arg(rtfText(clientsLine(m_general))),
        fs20Blank,
        fs20Blank,
    });
    // Moving the future out leaves m_coverPicture invalid, so the cover can be written once per
    // run and the destructor skips the picture.
    m_document.addPendingPicture(std::move(m_coverPicture));
    m_document.addLines({
        fs20Blank,
        fs20Blank,
        QStringLiteral("\\plain \\f3\\fs20 Property Located At:\\par"),
        QStringLiteral("\\plain \\f1\\fs24  \\b %1\\par").arg(rtfText(address.line1)),
        rtfFs22(rtfText(address.line2) + QStringLiteral("\\par")),
        rtfFs22(rtfText(address.line3) + QStringLiteral("\\par")),
        fs22Blank,
        fs22Blank,
        fs22Blank,
        rtfFs22(QStringLiteral("Inspection Date: %1\\par").arg(rtfText(m_general.inspectionDate()))),
        rtfFs22(QStringLiteral("Inspected By: %1\\par")
                    .arg(rtfText(m_general.inspector(QStringLiteral("InspectorName"))))),
        rtfFs22(QStringLiteral("Report No.: %1\\par").arg(rtfText(m_general.reportNo()))),
        fs22Blank,
        fs22Blank,
        fs22Blank,
        rtfFs22(QStringLiteral("\\b %1\\par").arg(rtfText(preference(Pref::CompanyName)))),
        QStringLiteral("\\plain \\f3\\fs20 %1\\par").arg(rtfText(m_texts.cityLine())),
        QStringLiteral("\\plain \\f3\\fs20 %1\\par").arg(rtfText(preference(Pref::Phone))),
        QStringLiteral("\\plain \\f3\\fs20 %1\\par").arg(rtfText(preference(Pref::Website))),
        rtfHyperlinkField(QStringLiteral("mailto:") + urlFromTyped(email),
                          QStringLiteral("\\ul\\cf4\\f1\\fs20"), rtfText(email)),
        fs20Blank,
        fs20Blank,
        QString(),
    });
    // Counts one page for the cover. The index gives the cover, the index and the general
    // information the literal pages 1, 2 and 3, so these parts have to keep that order and one
    // count each.
    ++m_pageCounter;
    m_progress.advance();
}

void RtfRun::writeIndex() {
    const QString fs22Blank = rtfFs22(QStringLiteral("\\par"));
    // \sect ends the cover's section, so the address header and the numbered footer apply from
    // here on. \sbknone makes the section change itself start no new page; the \page further down
    // does that. The tab stop at 8000 twips, about 5.6 inches, is right-aligned with dot leaders
    // and lines up the page numbers.
    m_document.addLines({
        QStringLiteral(
            "\\sect \\sectd \\sbknone\\marglsxn720\\margrsxn720\\margtsxn720\\margbsxn720\\headery400"
            "\\footery720"),
        QString(),
        QStringLiteral("{\\header"),
        QStringLiteral("\\pard \\ql\\brdrb\\brdrs\\brdrw16\\brsp25\\brdrcf1"),
        QStringLiteral("\\plain \\f3\\fs15 %1\\par }").arg(rtfText(m_addressLine)),
        QString(),
        QStringLiteral("{\\footer"),
        QStringLiteral("\\pard \\qc\\brdrt\\brdrs\\brdrw10\\brsp30\\brdrcf1"),
        QStringLiteral("\\plain \\f3\\fs15 %1 \\par ").arg(rtfText(preference(Pref::AllPagesFooter))),
        QStringLiteral("\\plain \\f3\\fs15 \\chpgn \\par }"),
        QString(),
        QStringLiteral("\\page"),
        QStringLiteral("\\pard \\qc"),
        QStringLiteral("\\plain \\f3\\fs0 \\par"),
        QStringLiteral("\\plain \\f3\\fs30 \\cbpat5\\b Report Index\\par"),
        QStringLiteral("\\pard \\ql\\tqr\\tldot\\tx8000"),
        fs22Blank,
        fs22Blank,
        rtfFs22(QStringLiteral("Cover Page  \\tab 1\\par")),
        rtfFs22(QStringLiteral("Index  \\tab 2\\par")),
        rtfFs22(QStringLiteral("General Information  \\tab 3\\par")),
    });
    // The insertion point is the empty line: later index lines go before it.
    m_document.setIndexInsertionPoint();
    // The \pard here drops the dotted tab stop. Index lines added later land before it and so keep
    // the stop.
    m_document.addLines({
        QString(),
        QStringLiteral("\\pard \\ql"),
        fs22Blank,
        fs22Blank,
        fs22Blank,
        rtfFs22(QStringLiteral("\\b ") + kHowToReadTitle + QStringLiteral("\\par")),
        rtfFs22(howToReadText() + QStringLiteral("\\par")),
        fs22Blank,
    });
    for (const GuideTerm& guide : guideTerms())
        addText(QStringLiteral("\\b %1 \\plain \\f3\\fs22 - %2\\par").arg(guide.term, guide.meaning));
    ++m_pageCounter;
    m_progress.advance();
}

void RtfRun::writeGeneral() {
    m_document.beginPart(QStringLiteral("General Information"));
    // The left tab stop at 2850 twips, about 2 inches, is the value column. Field and Pair rows
    // reach it after their label, and a Continuation row starts with a tab so that its value
    // stands under the one above.
    m_document.addLine(QStringLiteral("\\pard \\ql\\tql\\tx2850"));
    for (const InfoRow& row : generalInformationRows(m_general, m_sources.preferences)) {
        switch (row.kind) {
        case InfoRow::Kind::Blank:
            addText(QStringLiteral("\\par"));
            break;
        case InfoRow::Kind::Heading:
            addText(QStringLiteral("\\b ") + rtfText(row.label) + QStringLiteral("\\par"));
            break;
        case InfoRow::Kind::Field:
            addText(rtfText(row.label) + QStringLiteral(" : \\tab ") + rtfText(row.value) +
                    QStringLiteral("\\par"));
            break;
        case InfoRow::Kind::Pair:
            addText(rtfText(row.label) + QStringLiteral(" \\tab ") + rtfText(row.value) +
                    QStringLiteral("\\par"));
            break;
        case InfoRow::Kind::Continuation:
            addText(QStringLiteral("\\tab ") + rtfText(row.value) + QStringLiteral("\\par"));
            break;
        case InfoRow::Kind::Text:
            addText(rtfBlock(row.value, QStringLiteral("\\par ")) + QStringLiteral("\\par"));
            break;
        }
    }
    // No index line is added for this part, because writeIndex() has already written it.
    ++m_pageCounter;
    m_progress.advance();
}

void RtfRun::writeSummary() {
    // Put together here once the section builders have made its lines: this thread would only wait for
    // it, and a worker waiting for the sections would hold a thread that the pictures need.
    m_sectionsBuilt.wait();
    // buildSummary() moves the section lines and the rating picture out of the run, so this can
    // happen only once. After the wait no builder writes those lines any more.
    m_document.append(buildSummary());
    // Needs the insertion point set by writeIndex(), and comes before the increment, as the
    // counter still holds the summary's own page.
    m_document.addIndexLine(QStringLiteral("Summary"), m_pageCounter);
    ++m_pageCounter;
    m_progress.advance();
}

void RtfRun::addSeverityCounts(RtfDocument& summary) const {
    if (m_counts.isEmpty())
        return;
    summary.addLine(rtfFs22(QStringLiteral("\\b Findings by Severity\\par")));
    for (const Severity severity : kSeverities) {
        const QList<CountedFinding>& findings = m_counts.findings(severity);
        QStringList pages;
        // Gives entries such as "Gutter (Roof, page 5)", joined by commas after the count. A
        // severity without findings still gets its line, ending after ": 0".
        for (const CountedFinding& finding : findings)
            pages << rtfText(finding.name) + QStringLiteral(" (") + rtfText(finding.section) +
                         QStringLiteral(", page ") + finding.target + QLatin1Char(')');
        summary.addLine(
            rtfFs22(severityLabelRtf(severity, rtfSeverityColourIndex(severity)) +
                    QStringLiteral(": %1").arg(findings.size()) +
                    (pages.isEmpty() ? QString() : QStringLiteral(" - ") + pages.join(QStringLiteral(", "))) +
                    QStringLiteral("\\par")));
    }
    summary.addLine(rtfFs22(QStringLiteral("\\par")));
}

void RtfRun::addSummaryItems(RtfDocument& summary) {
    // Headings appear if at least one section marked its lines as having severities; otherwise the
    // groups follow each other without headings.
    const bool grouped = std::any_of(m_summaryLines.begin(), m_summaryLines.end(),
                                     [](const SummaryLines& lines) { return lines.severities; });
    for (size_t group = 0; group < kSummaryGroups.size(); ++group) {
        const bool any =
            std::any_of(m_summaryLines.begin(), m_summaryLines.end(),
                        [group](const SummaryLines& lines) { return !lines.groups[group].empty(); });
        // Skips a group that no section has lines for, so no heading stands alone.
        if (!any)
            continue;
        if (grouped) {
            const Severity severity = kSummaryGroups[group];
            summary.addLine(
                rtfFs22(severity == Severity::None
                            ? QStringLiteral("\\b ") + summaryGroupHeading(severity) + QStringLiteral("\\par")
                            : severityLabelRtf(severity, rtfSeverityColourIndex(severity)) +
                                  QStringLiteral("\\par")));
        }
        // Sections are the inner loop, so items are ordered by group first and by section within
        // it. If sections 2 and 5 have lines in the first group and only 5 in the next, the order
        // is 2, 5, then 5 again.
        for (SummaryLines& lines : m_summaryLines)
            summary.addEncodedLines(std::move(lines.groups[group]));
    }
}

RtfDocument RtfRun::buildSummary() {
    const QString paragraph = QStringLiteral("\\par ");
    RtfDocument summary;
    const auto text = [&](const QString& content) { summary.addLine(rtfFs22(content)); };
    const auto blank = [&] { text(QStringLiteral("\\par")); };
    summary.beginPart(QStringLiteral("Report Summary"));
    summary.addLine(QStringLiteral("\\pard \\ql"));
    blank();
    // rtfBlock puts \par only between lines, so the closing one is added here: a text of two lines
    // becomes "first\par second \par".
    text(rtfBlock(preference(Pref::TopSectionSummary), paragraph) + QStringLiteral(" \\par"));
    blank();
    addSeverityCounts(summary);
    addSummaryItems(summary);
    blank();
    blank();
    if (const XmlElement rating = m_general.overallRating(); rating) {
        text(QStringLiteral("\\b Overall Rating\\par"));
        text(rtfBlock(ratingExplanation(m_sources.preferences), paragraph) + QStringLiteral(" \\par"));
        blank();
        summary.addPendingPicture(std::move(m_ratingPicture));
        blank();
        blank();
    }
    text(QStringLiteral("\\b Comments\\par"));
    text(rtfBlock(m_general.summary().childValue(QStringLiteral("Comments")), paragraph) +
         QStringLiteral(" \\par"));
    blank();
    return summary;
}

} // namespace tavistra
