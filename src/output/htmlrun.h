#pragma once

// One run of the HTML report: its page counter, the report index page under construction and the
// pages. Used by htmlreport.cpp (the run, cover, general information, summary, index page) and
// htmlsections.cpp (section pages, recommend reading).
//
// The nine sections and the summary are built at once on worker threads, each into memory, queueing
// its pictures for the picture copier as it goes; the run then writes their pages in order, numbering
// them as it does: a page's number shows only in its foot, which is added as the page is written. The
// summary is built from the items the section builders gather.

#include "output/htmlpage.h"
#include "output/picturecopier.h"
#include "output/reportfiles.h"
#include "output/reportgenerator.h"
#include "output/severitymarks.h"
#include "store/companytexts.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <array>
#include <future>
#include <latch>
#include <vector>

namespace tavistra {

// The pages of one section as built: head and rows in the page's character set, without the foot.
// Every observation page starts with the same head, kept once.
struct SectionPages {
    QString name;
    QByteArray general;
    QByteArray description;
    QByteArray observationHead;
    QList<QByteArray> observationRows;
    // The severity and name of each observation page's finding, in the same order.
    QList<std::pair<Severity, QString>> observationFindings;
};

// The summary page as built: its head (with the summary's opening text) and the rest. The counts of the
// findings by severity go between the two once the pages they point to have their numbers.
struct SummaryPage {
    QByteArray head;
    QByteArray body;
};

class HtmlRun {
public:
    HtmlRun(const ReportSources& sources, RunProgress& progress);
    ~HtmlRun();

    void generate();

private:
    void startBuilding();
    void writeCover();
    void writeGeneralPage();
    void writeSection(std::future<SectionPages>& built);
    void writeSummaryPage();
    void writeRecommendReadingPage();
    void writeIndexPage();

    // Building, on worker threads: reads the documents and queues pictures only.
    // Builds a section's pages and gathers its summary items into `summaryItems`.
    SectionPages buildSection(const XmlDocument& section, QList<Narrative>& summaryItems) const;
    QByteArray buildSectionGeneralPage(const XmlDocument& section, const QString& name) const;
    QByteArray buildDescriptionPage(const XmlDocument& section, const QString& name) const;
    // Returns the section's summary items.
    QList<Narrative> buildObservationPages(const XmlDocument& section, SectionPages& pages) const;
    QStringList observationRows(const XmlElement& component, const Narrative& narrative) const;
    SummaryPage buildSummaryPage() const;
    // The summary's items, grouped by severity when some have one.
    QStringList summaryItemRows() const;
    QStringList sectionSummaryRows(const QString& name, const QList<Narrative>& items) const;
    // The counts of the ticked findings of each severity, each finding linked to its page.
    QStringList severityCountRows() const;

    QStringList beginPage(const QString& title) const;
    // Adds the foot of the page about to be saved, saves the page as index-<page counter>.html and moves
    // the counter on; returns the page's number. The page's bytes may come in two parts, head and rows.
    int savePage(QByteArrayView head, QByteArrayView rows = {}, bool lastPage = false);
    void addIndexEntry(const QString& name, int page);
    void addAttachmentEntry(const QString& title, const QString& linkUrl);
    QString preference(Pref key) const;

    const ReportSources& m_sources;
    const CompanyTexts m_texts{m_sources.preferences};
    RunProgress& m_progress;
    const OutputFolder m_output;
    // Builders queue their pictures from const members: the copier is a queue, safe from any thread.
    mutable PictureCopier m_copier{m_output};
    const GeneralInfo m_general;
    const QString m_addressLine;
    const HtmlFrameFootBytes m_foot;
    int m_pageCounter = 1;
    QStringList m_index;
    std::vector<std::future<SectionPages>> m_sections;
    std::future<SummaryPage> m_summary;
    SeverityCounts m_counts; // filled as the observation pages are written
    // Each section's summary items, from its builder; the summary's builder waits for them all.
    std::array<QList<Narrative>, ReportDocuments::kSectionCount> m_summaryItems;
    std::latch m_sectionsBuilt{ReportDocuments::kSectionCount};
};

// The lines of a page in the HTML report's character set.
QByteArray encodeHtmlPage(const QStringList& lines);

} // namespace tavistra
