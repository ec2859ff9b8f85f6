// The parts of each section and the recommended reading part of the RTF report.
#include "output/rtfrun.h"
#include "output/selection.h"
#include "output/textescape.h"
#include "store/narrativephotos.h"

#include <array>

namespace tavistra {

namespace {

// The same break as a QString, for the recommended reading text, which goes into the document as
// QString lines and not as ready bytes.
const QString kParagraph = QStringLiteral("\\par ");
// The line breaks of a stored text in report.rtf's bytes.
constexpr QByteArrayView kParagraphBreak("\\par ");
// The \tab is needed because each \par starts a new paragraph with the same hanging indent:
// without it the second line of a text would start at the left edge, under the label, and not in
// the text column.
constexpr QByteArrayView kIndentedParagraphBreak("\\par\\tab ");

// An attached document's line in the index: its title in italics, linked to its copy.
QString attachmentLine(const QString& url, const QString& title) {
    // \plain before and after the field keeps the link's italics from running on into the tab and
    // the word "Attached".
    return QStringLiteral("\\plain \\f3\\fs22     - ") +
           rtfHyperlinkField(url, QStringLiteral("\\i\\cf0\\f3\\fs22"), rtfText(title) + QLatin1Char(' ')) +
           QStringLiteral(" \\plain\\f3\\fs22\\tab Attached\\par");
}

} // namespace

// Takes the section's part from its builder and puts it into the document at the current page. The
// section must have been handed to startBuilding as this same object, since the parts are found by
// its address.
void RtfRun::writeSection(const XmlDocument& section, const QString& name) {
    const auto built = m_sections.find(&section);
    // Waits until the builder is done and rethrows what it threw, before anything of the section
    // is written. A future gives its value once, so a section can be written only once.
    SectionPart part = built->second.get();
    m_document.addIndexLine(name, m_pageCounter);
    // The builder can't know the section's first page, so its findings count from 0 and the
    // counter is added here. With the counter at 5, the general part is page 5, the description
    // part page 6, and the first observation, stored as page 2, comes out as 7. The counter must
    // therefore not move before this loop.
    for (const SectionPart::Finding& finding : part.findings)
        m_counts.add(finding.severity, {name, finding.name, QString::number(m_pageCounter + finding.page)});
    m_progress.advance();
    // Text and pictures alternate, starting and ending with text: with two pictures the order is
    // text[0], pictures[0], text[1], pictures[1], text[2].
    for (size_t piece = 0; piece < part.text.size(); ++piece) {
        if (piece > 0)
            m_document.addPendingPicture(std::move(part.pictures[piece - 1]));
        m_document.addEncodedLines(std::move(part.text[piece]));
    }
    m_pageCounter += part.pages;
}

// Runs on a worker thread while other sections are built, so it writes only to its own part and to
// the summary entry it was given. The three builders append to the same part, and their order is
// the page order.
RtfRun::SectionPart RtfRun::buildSection(const XmlDocument& section, const QString& name,
                                         SummaryLines& summaryLines) const {
    SectionPart part;
    buildSectionGeneralPart(part, section, name);
    buildDescriptionPart(part, section, name);
    summaryLines = RtfRun::summaryLines(name, buildObservationParts(part, section, name));
    return part;
}

// Groups the section's summary items by severity and writes each group's lines apart, so that the
// summary can later join the same group of all sections.
RtfRun::SummaryLines RtfRun::summaryLines(const QString& name, const QList<Narrative>& items) {
    SummaryLines summary;
    summary.severities = anyHasSeverity(items);
    QByteArray gathered;
    const SummaryGroups groups = summaryGroupsOf(items);
    for (size_t group = 0; group < groups.size(); ++group) {
        std::string& lines = summary.groups[group];
        for (const Narrative& item : groups[group]) {
            // The heading is written with the first item, so a group without items stays an empty
            // string.
            if (lines.empty())
                appendRtfBodyLine(lines, {"\\b ", rtfText(name).toLatin1(), " \\par"});
            appendRtfBodyLine(lines, {RtfPiece::block(item.textUtf8(gathered), kParagraphBreak), " \\par"});
            appendRtfBodyLine(lines, {"\\par"});
        }
    }
    return summary;
}

void RtfRun::buildSectionGeneralPart(SectionPart& part, const XmlDocument& section,
                                     const QString& name) const {
    std::string& out = part.text.back();
    out += rtfPartOpeningBytes(name + QStringLiteral(" General"));
    out += "\\pard \\ql\\tql\\tx2850\r\n";
    appendRtfBodyLine(out, {"\\par"});
    // One buffer serves all the narratives; each text is appended to the output before the buffer
    // is passed on for the next one.
    QByteArray gathered;
    for (const XmlElement& category : categoriesOfKind(section, u"General")) {
        for (const XmlElement& component : componentsOf(category)) {
            for (const Narrative& narrative : reportedNarratives(component)) {
                appendRtfBodyLine(out,
                                  {rtfStyleBytes(narrative.style()),
                                   RtfPiece::block(narrative.textUtf8(gathered), kParagraphBreak), "\\par"});
                appendRtfBodyLine(out, {"\\par"});
            }
        }
    }
    // Raised after the part is written: while a part is being built, `pages` is its page counted
    // from 0.
    ++part.pages;
}

void RtfRun::buildDescriptionPart(SectionPart& part, const XmlDocument& section, const QString& name) const {
    std::string& out = part.text.back();
    out += rtfPartOpeningBytes(name + QStringLiteral(" Description and Limitations"));
    // A hanging indent: the text stands at 3300 and the first line starts 3301 to its left, at the
    // margin. The component's name goes there, and the \tab after it leads to the stop at 3300.
    out += "\\pard \\ql\\tql\\tx3300\\fi-3301\\li3300\r\n";
    appendRtfBodyLine(out, {"\\par"});
    QByteArray gathered;
    for (const XmlElement& category : categoriesOfKind(section, u"Description")) {
        for (const XmlElement& component : componentsOf(category)) {
            bool first = true;
            for (const Narrative& narrative : reportedNarratives(component)) {
                // The component's name goes in front of its first narrative only.
                const RtfPiece label = first ? RtfPiece::text(componentNameUtf8(component)) : RtfPiece("");
                // Later narratives of the component leave out the name and the colon but keep the
                // \tab, so their text stays in the same column.
                appendRtfBodyLine(
                    out, {label, first ? " :" : "", " \\tab ", rtfStyleBytes(narrative.style()),
                          RtfPiece::block(narrative.textUtf8(gathered), kIndentedParagraphBreak), "\\par"});
                first = false;
            }
        }
    }
    // \pard drops the hanging indent, which would otherwise carry on into the limitations.
    out += "\\pard \\ql\r\n";
    appendRtfBodyLine(out, {"\\par"});
    appendRtfBodyLine(out, {"\\par"});
    for (const XmlElement& category : categoriesOfKind(section, u"Limitations")) {
        const QList<Narrative> narratives = reportedNarrativesOfCategory(category);
        // Checked before the heading is written, so a category with nothing to report leaves no
        // "Limitations" line.
        if (narratives.isEmpty())
            continue;
        appendRtfBodyLine(out, {"\\b Limitations\\par"});
        for (const Narrative& narrative : narratives) {
            appendRtfBodyLine(out, {rtfStyleBytes(narrative.style()), "\\bullet  ",
                                    RtfPiece::text(narrative.textUtf8(gathered)), "\\par"});
        }
    }
    ++part.pages;
}

// Every observation opens its part with the same lines, so they are made once here and passed to
// each. The walk that visits the observations also gathers the summary items returned.
QList<Narrative> RtfRun::buildObservationParts(SectionPart& part, const XmlDocument& section,
                                               const QString& name) const {
    const std::string opening = rtfPartOpeningBytes(name + QStringLiteral(" Observations"));
    return forEachObservation(section, [&](const XmlElement& component, const Narrative& narrative) {
        buildObservationPart(part, component, narrative, opening);
    });
}

void RtfRun::buildObservationPart(SectionPart& part, const XmlElement& component, const Narrative& narrative,
                                  std::string_view opening) const {
    const QByteArrayView style = rtfStyleBytes(narrative.style());
    // Valid only until the first addPicture below, which adds a string to `text` and may move the
    // others. All the observation's own text must be written through it before the pictures.
    std::string& out = part.text.back();
    out += opening;
    out += "\\pard \\ql\\tql\\tx1800\\fi-1801\\li1800\r\n";
    appendRtfBodyLine(out, {"\\par"});
    appendRtfBodyLine(out, {"\\b ", RtfPiece::text(componentNameUtf8(component)), "\\par"});
    const ObservationFields fields(narrative);
    const Severity severity = fields.severity();
    const QByteArray severityMark =
        severity == Severity::None
            ? QByteArray()
            : severityLabelRtf(severity, rtfSeverityColourIndex(severity)).toLatin1() + ' ';
    appendRtfBodyLine(out, {"Observation : \\tab ", RtfPiece(severityMark), style,
                            RtfPiece::text(narrative.nameUtf8()), "\\par"});
    // `pages` has not been raised for this observation yet, so it is the observation's own page
    // counted from 0, as writeSection expects.
    if (severity != Severity::None)
        part.findings.push_back({severity, narrative.name(), part.pages});
    // A row is left out when its attribute is missing or empty; the comment row below is always
    // written.
    for (const auto& [label, field] : kObservationRows) {
        if (fields.has(field))
            appendRtfBodyLine(out, {label, " : \\tab ", RtfPiece::text(fields.utf8(field)), "\\par"});
    }
    QByteArray gathered;
    appendRtfBodyLine(out, {"Comment : \\tab ", style,
                            RtfPiece::block(narrative.textUtf8(gathered), kIndentedParagraphBreak), "\\par"});
    appendRtfBodyLine(out, {"\\par"});
    appendRtfBodyLine(out, {"\\par"});
    for (const NarrativePhoto& stored : narrativePhotos(narrative)) {
        // A photo with a display copy links to it, shown narrowed; else its bitmap as it is.
        const QString display = m_output.displayCopyOf(stored.file);
        part.addPicture(display.isEmpty() ? pictureLine(stored.file, "\\tab")
                                          : pictureLine(display, "\\tab", true),
                        stored.caption.toUtf8());
    }
    if (fields.has(ObservationFields::Sketch))
        part.addPicture(pictureLine(fields.text(ObservationFields::Sketch), "\\tab"),
                        fields.utf8(ObservationFields::SketchCaption));
    ++part.pages;
}

// Keeps `text` one longer than `pictures`, which writeSection relies on: each picture opens a new
// piece of text, and whatever is written next, even the next observation, goes on in that piece.
void RtfRun::SectionPart::addPicture(std::future<RtfPictureFieldParts> picture, QByteArrayView caption) {
    pictures.push_back(std::move(picture));
    std::string& out = text.emplace_back();
    appendRtfBodyLine(out, {"\\par"});
    appendRtfBodyLine(out, {"\\i \\tab ", RtfPiece::text(caption), "\\par"});
    appendRtfBodyLine(out, {"\\par"});
    appendRtfBodyLine(out, {"\\par"});
}

// Writes straight into the document on the calling thread, unlike the sections, and counts as one
// page however many documents it lists.
void RtfRun::writeRecommendReading() {
    m_document.beginPart(QStringLiteral("Recommend Reading"));
    m_document.addIndexLine(QStringLiteral("Recommend Reading"), m_pageCounter);
    m_document.addLine(QStringLiteral("\\pard \\ql"));
    addText(QStringLiteral("\\par"));
    addText(rtfBlock(preference(Pref::RecommendedReading), kParagraph) + QStringLiteral(" \\par"));
    m_document.addLine(QStringLiteral("\\pard \\ql\\tql\\tx1250\\fi-1251\\li1250"));
    addText(QStringLiteral("\\par"));
    for (const UsedDocument& document : usedDocuments(m_sources.documents.documentsList())) {
        // An attached document gets no entry on this page: its files are copied and a line for
        // each is put into the index, which was written earlier.
        if (document.attached) {
            for (const AttachedFile& attached : attachedFiles(document)) {
                // The link is made from the name copyDocument returns, not from the stored one, so
                // that it names the copy.
                const QString copied = m_output.copyDocument(m_sources.documentsFolder, attached.file);
                m_document.insertAtIndex(
                    attachmentLine(QStringLiteral("Documents/") + urlPathSegment(copied), attached.title));
            }
            continue;
        }
        for (const DocumentField& field : document.fields) {
            const bool isFile = field.tag == QLatin1String("File");
            if (field.tag == QLatin1String("Title")) {
                m_document.addLine(QStringLiteral("\\plain \\f3\\fs20 Title : \\tab ") + rtfText(field.text) +
                                   QStringLiteral(" \\par"));
            } else if (isFile || field.tag == QLatin1String("Website")) {
                // The whole row is dropped, its tag too, since writeDocumentLink writes the tag
                // before it looks at the link.
                if (!isNotApplicable(field.text))
                    writeDocumentLink(field);
            } else {
                m_document.addLine(QStringLiteral("\\plain \\f3\\fs20 ") + rtfText(field.tag) +
                                   QStringLiteral(": \\tab ") + rtfText(field.text) +
                                   QStringLiteral(" \\par"));
            }
        }
        m_document.addLine(QStringLiteral("\\plain \\f3\\fs20 \\par"));
    }
    m_progress.advance();
    ++m_pageCounter;
}

// Writes a "File" or "Website" row. For a file, working out the link also copies the document into
// the report.
void RtfRun::writeDocumentLink(const DocumentField& field) {
    const QString url = field.tag == QLatin1String("File")
                            ? QStringLiteral("Documents/") +
                                  urlPathSegment(m_output.copyDocument(m_sources.documentsFolder, field.text))
                            : reportLinkTarget(field.text);
    m_document.addLine(QStringLiteral("\\plain \\f3\\fs20 ") + rtfText(field.tag) +
                       QStringLiteral(" : \\tab "));
    // Only a website can get here, as a file's link starts with "Documents/". The tag's line above
    // has no \par, so the plain text joins it in the same paragraph.
    if (url.isEmpty()) {
        m_document.addLine(QStringLiteral("\\plain \\f3\\fs20 ") + rtfText(field.text) +
                           QStringLiteral(" \\par"));
        return;
    }
    // The \par that ends the row is inside the field's text, so no line follows to close the
    // paragraph.
    m_document.addLine(rtfHyperlinkField(url, QStringLiteral("\\ul\\cf4\\f3\\fs20"),
                                         rtfText(field.text) + QStringLiteral("\\par")));
}

} // namespace tavistra
