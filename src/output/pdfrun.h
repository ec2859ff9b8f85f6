#pragma once

// One run of the PDF report: the rich text of its parts, the pictures they show and the index. Used by
// pdfreport.cpp (the run, cover, index, general information, summary) and pdfsections.cpp (section
// parts, recommended reading).

#include "output/pdfpages.h"
#include "output/reportfiles.h"
#include "output/reportgenerator.h"
#include "output/reportparts.h"
#include "output/selection.h"
#include "output/severitymarks.h"
#include "store/companytexts.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"

#include <QStringList>

namespace tavistra {

class PdfRun : private ReportParts {
public:
    PdfRun(const ReportSources& sources, RunProgress& progress);

    void generate();

private:
    void writeCover() override;
    void writeIndex() override;
    void writeGeneral() override;
    void writeSection(const XmlDocument& section, const QString& name) override;
    void writeSummary() override;
    void writeRecommendReading() override;

    void writeDescriptionPart(const XmlDocument& section, const QString& name);
    void writeObservationPart(const XmlElement& component, const Narrative& narrative, const QString& title,
                              const QString& sectionName);
    void writeDocument(const UsedDocument& document);
    // The counts of the ticked findings of each severity, with the page of each.
    void writeSeverityCounts();
    // The summary's items, grouped by severity when some have one.
    void writeSummaryItems();
    void save();

    // A part's opening: a new page and its title on a grey banner, which the index can point to.
    void beginPart(const QString& title, const QString& anchor = {});
    void addIndexEntry(const QString& name, const QString& anchor);
    // A picture of images/ at the given height (its own size when 0), narrowed to the text width; nothing
    // when it cannot be read.
    QString picture(const QString& fileName, int height = 0);
    // A photo's display copy of images/ at the width of the text beside the photos' indent, no wider than
    // keeps 150 pixels to the inch and no higher than leaves room on the page for its caption; nothing
    // when it cannot be read.
    QString displayCopy(const QString& fileName);
    QString preference(Pref key) const;
    QString nextAnchor();

    const ReportSources& m_sources;
    const CompanyTexts m_texts{m_sources.preferences};
    RunProgress& m_progress;
    const OutputFolder m_output;
    const GeneralInfo m_general;
    QStringList m_html;
    QList<qsizetype> m_partStarts{0}; // where each part, starting a page, begins in m_html
    QStringList m_indexRows;
    qsizetype m_indexAt = -1; // the line of m_html that takes the index rows
    int m_anchors = 0;
    PdfPages m_pages;
    SeverityCounts m_counts; // filled as the observation parts are written
};

// A narrative's text with its style bits (bold, italic, underline) as rich text, line breaks kept.
QString pdfStyled(const QString& text, int style);
// A row of a two-column table: a label in a column of `labelWidth` pixels and its value (rich text both).
QString pdfRow(const QString& label, const QString& value, int labelWidth);

} // namespace tavistra
