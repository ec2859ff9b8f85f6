// The parts of each section and the recommended reading part of the PDF report.
#include "output/pdfrun.h"
#include "output/textescape.h"
#include "store/narrativephotos.h"

namespace tavistra {

namespace {

constexpr int kDescriptionLabelWidth = 220;
constexpr int kObservationLabelWidth = 120;

// Whoever writes this opening line must also add the closing table tag after the rows.
const QString kLabelTable = QStringLiteral("<table cellpadding=\"2\" width=\"100%\">");

// Escapes both the address and the text, so callers pass them plain; text that is already rich
// would show its tags.
QString link(const QString& url, const QString& text) {
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(pdfText(url), pdfText(text));
}

} // namespace

// A section takes one index row, which points to its General part. That part and the description
// part are written even when there is nothing to report in them, whereas each reported observation
// brings a part, and so a new page, of its own.
void PdfRun::writeSection(const XmlDocument& section, const QString& name) {
    const QString anchor = nextAnchor();
    beginPart(name + QStringLiteral(" General"), anchor);
    addIndexEntry(name, anchor);
    for (const XmlElement& category : categoriesOfKind(section, u"General")) {
        for (const XmlElement& component : componentsOf(category)) {
            for (const Narrative& narrative : reportedNarratives(component))
                m_html << QStringLiteral("<p>%1</p>").arg(pdfStyled(narrative.text(), narrative.style()));
        }
    }
    writeDescriptionPart(section, name);
    const QString title = name + QStringLiteral(" Observations");
    for (const XmlElement& category : categoriesOfKind(section, u"Observations")) {
        for (const XmlElement& component : componentsOf(category)) {
            for (const Narrative& narrative : reportedNarratives(component))
                writeObservationPart(component, narrative, title, name);
        }
    }
    m_progress.advance();
}

void PdfRun::writeDescriptionPart(const XmlDocument& section, const QString& name) {
    beginPart(name + QStringLiteral(" Description and Limitations"));
    m_html << kLabelTable;
    for (const XmlElement& category : categoriesOfKind(section, u"Description")) {
        for (const XmlElement& component : componentsOf(category)) {
            // Set anew for each component and used up by its first narrative. A component without
            // reported narratives leaves no row.
            QString label = pdfText(componentName(component)) + QStringLiteral(" :");
            for (const Narrative& narrative : reportedNarratives(component)) {
                m_html << pdfRow(label, pdfStyled(narrative.text(), narrative.style()),
                                 kDescriptionLabelWidth);
                // Later narratives of the same component get an empty label cell: two narratives
                // under "Gutters" give one row labelled "Gutters :" and one without a label below
                // it.
                label.clear();
            }
        }
    }
    m_html << QStringLiteral("</table>");
    for (const XmlElement& category : categoriesOfKind(section, u"Limitations")) {
        const QList<Narrative> narratives = reportedNarrativesOfCategory(category);
        // Skipping here avoids a heading above an empty list.
        if (narratives.isEmpty())
            continue;
        m_html << QStringLiteral("<p style=\"margin-top:24px\"><b>Limitations</b></p><ul>");
        for (const Narrative& narrative : narratives)
            m_html << QStringLiteral("<li>%1</li>").arg(pdfStyled(narrative.text(), narrative.style()));
        m_html << QStringLiteral("</ul>");
    }
}

void PdfRun::writeObservationPart(const XmlElement& component, const Narrative& narrative,
                                  const QString& title, const QString& sectionName) {
    const ObservationFields fields(narrative);
    const Severity severity = fields.severity();
    // A finding with a severity is counted at the summary's head, with the page it lands on.
    const QString anchor = severity == Severity::None ? QString() : nextAnchor();
    // The count keeps the same anchor that beginPart puts on the title below; this is how the
    // summary's page mark finds this observation. Without a severity the anchor is empty and the
    // title cannot be pointed to.
    m_counts.add(severity, {sectionName, narrative.name(), anchor});
    beginPart(title, anchor);
    m_html
        << kLabelTable
        << QStringLiteral("<tr><td colspan=\"2\"><b>%1</b></td></tr>").arg(pdfText(componentName(component)))
        << pdfRow(QStringLiteral("Observation :"),
                  severityLabelHtml(severity) + pdfStyled(narrative.name(), narrative.style()),
                  kObservationLabelWidth);
    // The rows follow the order of kObservationRows, and a field the narrative lacks is skipped
    // without leaving a gap.
    for (const auto& [label, field] : kObservationRows) {
        if (fields.has(field))
            m_html << pdfRow(QString::fromLatin1(label) + QStringLiteral(" :"), pdfText(fields.text(field)),
                             kObservationLabelWidth);
    }
    m_html << pdfRow(QStringLiteral("Comment :"), pdfStyled(narrative.text(), narrative.style()),
                     kObservationLabelWidth)
           << QStringLiteral("</table>");
    // The photos in order, then the sketch; a photo with a display copy shows it, sharp at the text's
    // width; else its bitmap as it is.
    QList<NarrativePhoto> pictures = narrativePhotos(narrative);
    // Counted before the sketch is appended, so that the loop can tell photos from the sketch by
    // index: with two photos the sketch is at index 2, which is not below the count.
    const qsizetype photoCount = pictures.size();
    if (fields.has(ObservationFields::Sketch))
        pictures.append(
            {fields.text(ObservationFields::Sketch), fields.text(ObservationFields::SketchCaption)});
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        // The sketch is not looked up for a display copy and so takes the same way as a photo
        // without one.
        const QString display = i < photoCount ? m_output.displayCopyOf(pictures[i].file) : QString();
        // copyPicture runs first in either case, because the picture's size is read from the
        // images folder under the name it returns. The fallback is shown 260 units high, while a
        // display copy is sized from its own pixels.
        const QString shown = display.isEmpty() ? picture(m_output.copyPicture(pictures[i].file, false), 260)
                                                : displayCopy(m_output.copyPicture(display, false));
        m_html << QStringLiteral("<p style=\"margin-top:18px; margin-left:48px\">%1</p>").arg(shown)
               << QStringLiteral("<p style=\"margin-left:48px; font-size:9pt\"><i>%1</i></p>")
                      .arg(pdfText(pictures[i].caption));
    }
}

// The part's own index row has to be added before the documents are written, as attached files put
// their rows directly after it.
void PdfRun::writeRecommendReading() {
    beginPart(QStringLiteral("Recommend Reading"), QStringLiteral("reading"));
    addIndexEntry(QStringLiteral("Recommend Reading"), QStringLiteral("reading"));
    m_html << QStringLiteral("<p>%1</p>").arg(pdfStyled(preference(Pref::RecommendedReading), 0));
    for (const UsedDocument& document : usedDocuments(m_sources.documents.documentsList()))
        writeDocument(document);
    m_progress.advance();
}

// An attached document leaves nothing on the part's page, only one index row for each of its
// files, with "Attached" in place of a page number. Any other document becomes a table of its
// fields.
void PdfRun::writeDocument(const UsedDocument& document) {
    if (document.attached) {
        for (const AttachedFile& attached : attachedFiles(document)) {
            // The link is built from the name that the copy returns, so the copying has to come
            // first.
            const QString copied = m_output.copyDocument(m_sources.documentsFolder, attached.file);
            m_indexRows << QStringLiteral("<tr><td>&nbsp;&nbsp;&nbsp;&nbsp;- <i>%1</i></td>"
                                          "<td align=\"right\">Attached</td></tr>")
                               .arg(link(QStringLiteral("Documents/") + urlPathSegment(copied),
                                         attached.title));
        }
        return;
    }
    m_html << QStringLiteral("<table cellpadding=\"1\" style=\"margin-top:12px\">");
    for (const DocumentField& field : document.fields) {
        // These two tags hold something to open; the remaining fields are shown as escaped text.
        const bool isLink = field.tag == QLatin1String("File") || field.tag == QLatin1String("Website");
        if (!isLink) {
            m_html << pdfRow(pdfText(field.tag) + QStringLiteral(" :"), pdfText(field.text),
                             kObservationLabelWidth);
        } else if (!isNotApplicable(field.text)) {
            // A File is copied and linked by a path relative to the report's folder, while a
            // Website is turned into a link target. Either one, when marked as not applicable, has
            // no row at all.
            const QString url =
                field.tag == QLatin1String("File")
                    ? QStringLiteral("Documents/") +
                          urlPathSegment(m_output.copyDocument(m_sources.documentsFolder, field.text))
                    : reportLinkTarget(field.text);
            // Only a Website can come here with an empty address, as a File's begins with
            // "Documents/"; its text is then shown without a link.
            m_html << pdfRow(pdfText(field.tag) + QStringLiteral(" :"),
                             url.isEmpty() ? pdfText(field.text) : link(url, field.text),
                             kObservationLabelWidth);
        }
    }
    m_html << QStringLiteral("</table>");
}

} // namespace tavistra
