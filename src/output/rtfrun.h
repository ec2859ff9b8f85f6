#pragma once

// One run of the RTF report: the document under construction and its page counter. Used by
// rtfreport.cpp (the run, preamble, cover, index, general information, summary) and rtfsections.cpp
// (section parts, recommended reading).

#include "output/picturecopier.h"
#include "output/reportfiles.h"
#include "output/reportgenerator.h"
#include "output/reportparts.h"
#include "output/rtfdocument.h"
#include "output/selection.h"
#include "store/companytexts.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"

#include <QSet>
#include <array>
#include <future>
#include <latch>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavistra {

class RtfRun : private ReportParts {
public:
    RtfRun(const ReportSources& sources, RunProgress& progress);
    ~RtfRun();

    void generate();

private:
    void writePreamble();
    void writeCover() override;
    void writeIndex() override;
    void writeGeneral() override;
    // The nine sections are built at once on worker threads from the documents alone, each with its lines
    // in the summary; each is written in its turn, its pictures copied and made into fields on worker
    // threads as it is written. The summary is put together from their lines once they are all built.
    void startBuilding();
    void writeSection(const XmlDocument& section, const QString& name) override;
    // The line of a picture's field, `before` in front of it; asked for by the builders as they meet the
    // pictures, so that the pictures are made while the rest is built. The first use of a picture's name
    // copies it into images/ and makes the field from the same bytes on a worker thread; a later use of
    // the name makes its field from that copy, once made, as report.rtf is written.
    std::future<RtfPictureFieldParts> pictureLine(const QString& storedName,
                                                  QByteArrayView before = {}) const;

    // A section's parts as built, in report.rtf's bytes: the text around its pictures (text[0], the first
    // picture, text[1], ...; every line ending in CR LF) and the number of pages. Made in the file's bytes
    // by the builder, straight from the documents' UTF-8, so that writing the file at the end only puts
    // the pieces together.
    struct SectionPart {
        std::vector<std::string> text = std::vector<std::string>(1);
        std::vector<std::future<RtfPictureFieldParts>> pictures;
        int pages = 0;

        // The picture's line, and its caption (UTF-8) below it.
        void addPicture(std::future<RtfPictureFieldParts> picture, QByteArrayView caption);
    };
    // Builds a section's part, and its lines in the summary into `summaryLines`.
    SectionPart buildSection(const XmlDocument& section, const QString& name,
                             std::string& summaryLines) const;
    // A section's lines in the summary, in report.rtf's bytes: its name over the items marked for the
    // summary; none without items.
    static std::string summaryLines(const QString& name, const QList<Narrative>& items);
    void buildSectionGeneralPart(SectionPart& part, const XmlDocument& section, const QString& name) const;
    void buildDescriptionPart(SectionPart& part, const XmlDocument& section, const QString& name) const;
    // Returns the section's summary items.
    QList<Narrative> buildObservationParts(SectionPart& part, const XmlDocument& section,
                                           const QString& name) const;
    // `opening` is the section's observation part's opening lines (rtfPartOpeningBytes).
    void buildObservationPart(SectionPart& part, const XmlElement& component, const Narrative& narrative,
                              std::string_view opening) const;
    void writeSummary() override;
    // The summary's part, around the lines the section builders make, the overall rating's picture with it.
    RtfDocument buildSummary();
    void writeRecommendReading() override;
    void writeDocumentLink(const DocumentField& field);
    void save();

    QString preference(Pref key) const;
    // The INCLUDEPICTURE field of a file of the image set, the picture itself as the field's result;
    // `before` in front of it on its line. Made on a worker thread from the file's copy in images/, once
    // the copy is made.
    std::future<RtfPictureFieldParts> imageSetPictureLine(const QString& fileName,
                                                          QByteArrayView before) const;
    // The bytes of a picture's file in images/; empty without a name or a readable file.
    QByteArray copyInImages(const QString& fileName) const;
    // Body text.
    void addText(const QString& content);

    const ReportSources& m_sources;
    const CompanyTexts m_texts{m_sources.preferences};
    RunProgress& m_progress;
    const OutputFolder m_output;
    mutable PictureCopier m_imageSetCopier{m_output};
    QSet<QString> m_imageSetNames;
    const GeneralInfo m_general;
    const QString m_addressLine;
    int m_pageCounter = 1;
    RtfDocument m_document;
    std::map<const XmlDocument*, std::future<SectionPart>> m_sections;
    // Each section's lines in the summary, from its builder: the summary's text is most of its work, done
    // while the sections are built. The summary waits for them all.
    std::array<std::string, ReportDocuments::kSectionCount> m_summaryLines;
    std::latch m_sectionsBuilt{ReportDocuments::kSectionCount};
    // The cover's picture, the largest to convert: started before anything else.
    std::future<RtfPictureFieldParts> m_coverPicture;
    // The overall rating's picture, converted while the sections are built: the summary comes after them.
    std::future<RtfPictureFieldParts> m_ratingPicture;
    // The field of each picture's first use, by the picture's name: its copy into images/ is made with it.
    mutable std::mutex m_picturesMutex;
    mutable std::map<QString, std::shared_future<RtfPictureFieldParts>> m_picturesCopied;
};

} // namespace tavistra
