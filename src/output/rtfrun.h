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
#include "output/severitymarks.h"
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

// The widest a photo's display copy is carried in report.rtf, in pixels.
inline constexpr int kRtfPhotoWidth = 800;

// The colour table's entry of a severity's colour: after the five colours the report has always had.
inline int rtfSeverityColourIndex(Severity severity) {
    return 6 + static_cast<int>(severity);
}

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
    // With `narrowed` the field links to the picture as copied, and shows it no wider than
    // kRtfPhotoWidth: report.rtf carries every picture in hexadecimal, and a display copy in full would
    // make it many times larger for nothing a word processor's page shows.
    std::future<RtfPictureFieldParts> pictureLine(const QString& storedName, QByteArrayView before = {},
                                                  bool narrowed = false) const;

    // A section's parts as built, in report.rtf's bytes: the text around its pictures (text[0], the first
    // picture, text[1], ...; every line ending in CR LF) and the number of pages. Made in the file's bytes
    // by the builder, straight from the documents' UTF-8, so that writing the file at the end only puts
    // the pieces together.
    struct SectionPart {
        std::vector<std::string> text = std::vector<std::string>(1);
        std::vector<std::future<RtfPictureFieldParts>> pictures;
        int pages = 0;
        // Each observation's finding with a severity and its page, counted from the part's first page.
        struct Finding {
            Severity severity;
            QString name;
            int page;
        };
        std::vector<Finding> findings;

        // The picture's line, and its caption (UTF-8) below it.
        void addPicture(std::future<RtfPictureFieldParts> picture, QByteArrayView caption);
    };
    // A section's lines in the summary, in report.rtf's bytes, one entry for each group of the summary
    // (kSummaryGroups): the section's name over its items of that severity; none without items.
    struct SummaryLines {
        std::array<std::string, kSummaryGroups.size()> groups;
        bool severities = false; // some item has a severity
    };
    // Builds a section's part, and its lines in the summary into `summaryLines`.
    SectionPart buildSection(const XmlDocument& section, const QString& name,
                             SummaryLines& summaryLines) const;
    static SummaryLines summaryLines(const QString& name, const QList<Narrative>& items);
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
    // The counts of the ticked findings of each severity, with the page of each.
    void addSeverityCounts(RtfDocument& summary) const;
    // The summary's items, grouped by severity when some have one.
    void addSummaryItems(RtfDocument& summary);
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
    std::array<SummaryLines, ReportDocuments::kSectionCount> m_summaryLines;
    SeverityCounts m_counts; // filled as the sections are written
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
