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
    writeSectionGeneralPart(section, name);
    writeDescriptionPart(section, name);
    writeObservationParts(section, name);
}

void RtfRun::writeSectionGeneralPart(const XmlDocument& section, const QString& name) {
    m_document.beginPart(name + QStringLiteral(" General"));
    m_document.addLine(QStringLiteral("\\pard \\ql\\tql\\tx2850"));
    addText(QStringLiteral("\\par"));
    for (const XmlElement& category : categoriesOfKind(section, u"General")) {
        for (const XmlElement& component : componentsOf(category)) {
            for (const Narrative& narrative : reportedNarratives(component)) {
                addText(rtfStyleCodes(narrative.style()) + rtfBlock(narrative.text(), kParagraph) +
                        QStringLiteral("\\par"));
                addText(QStringLiteral("\\par"));
            }
        }
    }
    m_document.addIndexLine(name, m_pageCounter);
    ++m_pageCounter;
    m_progress.advance();
}

void RtfRun::writeDescriptionPart(const XmlDocument& section, const QString& name) {
    m_document.beginPart(name + QStringLiteral(" Description and Limitations"));
    m_document.addLine(QStringLiteral("\\pard \\ql\\tql\\tx3300\\fi-3301\\li3300"));
    addText(QStringLiteral("\\par"));
    for (const XmlElement& category : categoriesOfKind(section, u"Description")) {
        for (const XmlElement& component : componentsOf(category)) {
            QString label = rtfText(componentName(component)) + QStringLiteral(" :");
            for (const Narrative& narrative : reportedNarratives(component)) {
                addText(label + QStringLiteral(" \\tab ") + rtfStyleCodes(narrative.style()) +
                        rtfBlock(narrative.text(), kIndentedParagraph) + QStringLiteral("\\par"));
                label.clear();
            }
        }
    }
    m_document.addLine(QStringLiteral("\\pard \\ql"));
    addText(QStringLiteral("\\par"));
    addText(QStringLiteral("\\par"));
    for (const XmlElement& category : categoriesOfKind(section, u"Limitations")) {
        addText(QStringLiteral("\\b Limitations\\par"));
        for (const XmlElement& component : componentsOf(category)) {
            for (const Narrative& narrative : reportedNarratives(component)) {
                addText(rtfStyleCodes(narrative.style()) + QStringLiteral("\\bullet  ") +
                        rtfText(narrative.text()) + QStringLiteral("\\par"));
            }
        }
    }
    ++m_pageCounter;
}

void RtfRun::writeObservationParts(const XmlDocument& section, const QString& name) {
    const QString title = name + QStringLiteral(" Observations");
    for (const XmlElement& category : categoriesOfKind(section, u"Observations")) {
        for (const XmlElement& component : componentsOf(category)) {
            for (const Narrative& narrative : reportedNarratives(component))
                writeObservationPart(component, narrative, title);
        }
    }
}

void RtfRun::writeObservationPart(const XmlElement& component, const Narrative& narrative,
                                  const QString& title) {
    const QString style = rtfStyleCodes(narrative.style());
    m_document.beginPart(title);
    m_document.addLine(QStringLiteral("\\pard \\ql\\tql\\tx1800\\fi-1801\\li1800"));
    addText(QStringLiteral("\\par"));
    addText(QStringLiteral("\\b ") + rtfText(componentName(component)) + QStringLiteral("\\par"));
    addText(QStringLiteral("Observation : \\tab ") + style + rtfText(narrative.name()) +
            QStringLiteral("\\par"));
    static const std::array<std::pair<const char*, const char*>, 4> optional = {
        {{"Location", "location"}, {"Recommend", "advise"}, {"Priority", "priority"}, {"Cost", "cost"}}};
    for (const auto& [label, attribute] : optional) {
        if (hasOptional(narrative, QString::fromLatin1(attribute))) {
            addText(QString::fromLatin1(label) + QStringLiteral(" : \\tab ") +
                    rtfText(narrative.attribute(QString::fromLatin1(attribute))) + QStringLiteral("\\par"));
        }
    }
    addText(QStringLiteral("Comment : \\tab ") + style + rtfBlock(narrative.text(), kIndentedParagraph) +
            QStringLiteral("\\par"));
    addText(QStringLiteral("\\par"));
    addText(QStringLiteral("\\par"));
    if (hasOptional(narrative, QStringLiteral("photo")))
        writePicture(narrative.attribute(QStringLiteral("photo")),
                     narrative.attribute(QStringLiteral("caption")));
    if (hasOptional(narrative, QStringLiteral("sketch")))
        writePicture(narrative.attribute(QStringLiteral("sketch")),
                     narrative.attribute(QStringLiteral("scap")));
    ++m_pageCounter;
}

void RtfRun::writePicture(const QString& storedName, const QString& caption) {
    // Copied here, before its reading starts; a later copy of the same name finds it whole.
    const QString name = m_output.copyPicture(storedName, false);
    m_document.addLineMadeAside([this, name] { return "\\tab" + pictureField(name); });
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
