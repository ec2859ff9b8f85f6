#pragma once

// One run of the RTF report: the document under construction and its page counter. Used by
// rtfreport.cpp (the run, preamble, cover, index, general information, summary) and rtfsections.cpp
// (section parts, recommended reading).

#include "output/reportfiles.h"
#include "output/reportgenerator.h"
#include "output/reportparts.h"
#include "output/rtfdocument.h"
#include "output/selection.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"

#include <future>
#include <optional>

namespace tavistra {

class RtfRun : private ReportParts {
public:
    RtfRun(const ReportSources& sources, RunProgress& progress);

    void generate();

private:
    void writePreamble();
    void writeCover() override;
    void writeIndex() override;
    void writeGeneral() override;
    void writeSection(const XmlDocument& section, const QString& name) override;
    void writeSectionGeneralPart(const XmlDocument& section, const QString& name);
    void writeDescriptionPart(const XmlDocument& section, const QString& name);
    void writeObservationParts(const XmlDocument& section, const QString& name);
    void writeObservationPart(const XmlElement& component, const Narrative& narrative, const QString& title);
    void writePicture(const QString& storedName, const QString& caption);
    void writeSummary() override;
    // The summary's part, built on a worker thread while the sections are written from the documents
    // alone; the overall rating's picture goes in between as the part is written, in its turn.
    struct SummaryPart {
        RtfDocument head;
        std::optional<QString> ratingPicture;
        RtfDocument tail;
    };
    SummaryPart buildSummary() const;
    void writeRecommendReading() override;
    void writeDocumentLink(const DocumentField& field);
    void save();

    QString preference(Pref key) const;
    // The INCLUDEPICTURE field of a picture in images/, the picture itself as the field's result.
    QByteArray pictureField(const QString& fileName) const;
    // "\plain \f3\fs22 " followed by RTF content.
    void addText(const QString& content);

    const ReportSources& m_sources;
    RunProgress& m_progress;
    const OutputFolder m_output;
    const GeneralInfo m_general;
    const QString m_addressLine;
    int m_pageCounter = 1;
    RtfDocument m_document;
    std::future<SummaryPart> m_summary;
};

} // namespace tavistra
