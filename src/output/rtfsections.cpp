// The parts of each section and the recommended reading part of the RTF report.
#include "output/rtfrun.h"
#include "output/selection.h"
#include "output/textescape.h"

#include <array>

namespace tavistra {

namespace {

const QString kParagraph = QStringLiteral("\\par ");
const QString kIndentedParagraph = QStringLiteral("\\par\\tab ");

// An attached document's line in the index: its title in italics, linked to its copy.
QString attachmentLine(const QString& url, const QString& title) {
    return QStringLiteral("\\plain \\f3\\fs22     - ") +
           rtfHyperlinkField(url, QStringLiteral("\\i\\cf0\\f3\\fs22"), rtfText(title) + QLatin1Char(' ')) +
           QStringLiteral(" \\plain\\f3\\fs22\\tab Attached\\par");
}

} // namespace

void RtfRun::writeSection(const XmlDocument& section, const QString& name) {
    const auto built = m_sections.find(&section);
    SectionPart part = built->second.get();
    m_document.addIndexLine(name, m_pageCounter);
    m_progress.advance();
    for (size_t piece = 0; piece < part.text.size(); ++piece) {
        if (piece > 0)
            m_document.addPendingPicture(std::move(part.pictures[piece - 1]));
        m_document.addEncodedLines(std::move(part.text[piece]));
    }
    m_pageCounter += part.pages;
}

RtfRun::SectionPart RtfRun::buildSection(const XmlDocument& section, const QString& name,
                                         QByteArray& summaryLines) const {
    SectionPart part;
    buildSectionGeneralPart(part, section, name);
    buildDescriptionPart(part, section, name);
    summaryLines = RtfRun::summaryLines(name, buildObservationParts(part, section, name));
    return part;
}

QByteArray RtfRun::summaryLines(const QString& name, const QList<Narrative>& items) {
    QByteArray lines;
    if (items.isEmpty())
        return lines;
    appendRtfLine(lines, rtfFs22(QStringLiteral("\\b ") + rtfText(name) + QStringLiteral(" \\par")));
    for (const Narrative& item : items) {
        appendRtfLine(lines, rtfFs22(rtfBlock(item.text(), kParagraph) + QStringLiteral(" \\par")));
        appendRtfLine(lines, rtfFs22(QStringLiteral("\\par")));
    }
    return lines;
}

void RtfRun::SectionPart::addLine(QStringView line) {
    appendRtfLine(text.back(), line);
}

void RtfRun::SectionPart::beginPart(const QString& title) {
    for (const QString& line : rtfPartOpening(title))
        addLine(line);
}

void RtfRun::SectionPart::addText(const QString& content) {
    addLine(rtfFs22(content));
}

void RtfRun::buildSectionGeneralPart(SectionPart& part, const XmlDocument& section,
                                     const QString& name) const {
    part.beginPart(name + QStringLiteral(" General"));
    part.addLine(QStringLiteral("\\pard \\ql\\tql\\tx2850"));
    part.addText(QStringLiteral("\\par"));
    for (const XmlElement& category : categoriesOfKind(section, u"General")) {
        for (const XmlElement& component : componentsOf(category)) {
            for (const Narrative& narrative : reportedNarratives(component)) {
                part.addText(rtfStyleCodes(narrative.style()) + rtfBlock(narrative.text(), kParagraph) +
                             QStringLiteral("\\par"));
                part.addText(QStringLiteral("\\par"));
            }
        }
    }
    ++part.pages;
}

void RtfRun::buildDescriptionPart(SectionPart& part, const XmlDocument& section, const QString& name) const {
    part.beginPart(name + QStringLiteral(" Description and Limitations"));
    part.addLine(QStringLiteral("\\pard \\ql\\tql\\tx3300\\fi-3301\\li3300"));
    part.addText(QStringLiteral("\\par"));
    for (const XmlElement& category : categoriesOfKind(section, u"Description")) {
        for (const XmlElement& component : componentsOf(category)) {
            QString label = rtfText(componentName(component)) + QStringLiteral(" :");
            for (const Narrative& narrative : reportedNarratives(component)) {
                part.addText(label + QStringLiteral(" \\tab ") + rtfStyleCodes(narrative.style()) +
                             rtfBlock(narrative.text(), kIndentedParagraph) + QStringLiteral("\\par"));
                label.clear();
            }
        }
    }
    part.addLine(QStringLiteral("\\pard \\ql"));
    part.addText(QStringLiteral("\\par"));
    part.addText(QStringLiteral("\\par"));
    for (const XmlElement& category : categoriesOfKind(section, u"Limitations")) {
        part.addText(QStringLiteral("\\b Limitations\\par"));
        for (const XmlElement& component : componentsOf(category)) {
            for (const Narrative& narrative : reportedNarratives(component)) {
                part.addText(rtfStyleCodes(narrative.style()) + QStringLiteral("\\bullet  ") +
                             rtfText(narrative.text()) + QStringLiteral("\\par"));
            }
        }
    }
    ++part.pages;
}

QList<Narrative> RtfRun::buildObservationParts(SectionPart& part, const XmlDocument& section,
                                               const QString& name) const {
    const QString title = name + QStringLiteral(" Observations");
    return forEachObservation(section, [&](const XmlElement& component, const Narrative& narrative) {
        buildObservationPart(part, component, narrative, title);
    });
}

void RtfRun::buildObservationPart(SectionPart& part, const XmlElement& component, const Narrative& narrative,
                                  const QString& title) const {
    const QString style = rtfStyleCodes(narrative.style());
    part.beginPart(title);
    part.addLine(QStringLiteral("\\pard \\ql\\tql\\tx1800\\fi-1801\\li1800"));
    part.addText(QStringLiteral("\\par"));
    part.addText(QStringLiteral("\\b ") + rtfText(componentName(component)) + QStringLiteral("\\par"));
    part.addText(QStringLiteral("Observation : \\tab ") + style + rtfText(narrative.name()) +
                 QStringLiteral("\\par"));
    const ObservationFields fields(narrative);
    for (const auto& [label, field] : kObservationRows) {
        if (fields.has(field)) {
            part.addText(QString::fromLatin1(label) + QStringLiteral(" : \\tab ") +
                         rtfText(fields.text(field)) + QStringLiteral("\\par"));
        }
    }
    part.addText(QStringLiteral("Comment : \\tab ") + style + rtfBlock(narrative.text(), kIndentedParagraph) +
                 QStringLiteral("\\par"));
    part.addText(QStringLiteral("\\par"));
    part.addText(QStringLiteral("\\par"));
    if (fields.has(ObservationFields::Photo))
        part.addPicture(pictureLine(fields.text(ObservationFields::Photo), "\\tab"),
                        fields.text(ObservationFields::Caption));
    if (fields.has(ObservationFields::Sketch))
        part.addPicture(pictureLine(fields.text(ObservationFields::Sketch), "\\tab"),
                        fields.text(ObservationFields::SketchCaption));
    ++part.pages;
}

void RtfRun::SectionPart::addPicture(std::future<RtfPictureFieldParts> picture, const QString& caption) {
    pictures.push_back(std::move(picture));
    text.emplace_back();
    addText(QStringLiteral("\\par"));
    addText(QStringLiteral("\\i \\tab ") + rtfText(caption) + QStringLiteral("\\par"));
    addText(QStringLiteral("\\par"));
    addText(QStringLiteral("\\par"));
}

void RtfRun::writeRecommendReading() {
    m_document.beginPart(QStringLiteral("Recommend Reading"));
    m_document.addIndexLine(QStringLiteral("Recommend Reading"), m_pageCounter);
    m_document.addLine(QStringLiteral("\\pard \\ql"));
    addText(QStringLiteral("\\par"));
    addText(rtfBlock(preference(Pref::RecommendedReading), kParagraph) + QStringLiteral(" \\par"));
    m_document.addLine(QStringLiteral("\\pard \\ql\\tql\\tx1250\\fi-1251\\li1250"));
    addText(QStringLiteral("\\par"));
    for (const UsedDocument& document : usedDocuments(m_sources.documents.documentsList())) {
        if (document.attached) {
            for (const AttachedFile& attached : attachedFiles(document)) {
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

void RtfRun::writeDocumentLink(const DocumentField& field) {
    const QString url = field.tag == QLatin1String("File")
                            ? QStringLiteral("Documents/") +
                                  urlPathSegment(m_output.copyDocument(m_sources.documentsFolder, field.text))
                            : urlFromTyped(field.text);
    m_document.addLine(QStringLiteral("\\plain \\f3\\fs20 ") + rtfText(field.tag) +
                       QStringLiteral(" : \\tab "));
    m_document.addLine(rtfHyperlinkField(url, QStringLiteral("\\ul\\cf4\\f3\\fs20"),
                                         rtfText(field.text) + QStringLiteral("\\par")));
}

} // namespace tavistra
