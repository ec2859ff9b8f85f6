#pragma once

// One run of the HTML report: its page counter, the report index page under construction and the
// pages. Used by htmlreport.cpp (the run, cover, general information, summary, index page) and
// htmlsections.cpp (section pages, recommend reading).

#include "output/reportfiles.h"
#include "output/reportgenerator.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"

#include <QStringList>

namespace tavistra {

class HtmlRun {
public:
    HtmlRun(const ReportSources& sources, RunProgress& progress);

    void generate();

private:
    void writeCover();
    void writeGeneralPage();
    void writeSection(const XmlDocument& section);
    void writeSectionGeneralPage(const XmlDocument& section, const QString& name);
    void writeDescriptionPage(const XmlDocument& section, const QString& name);
    void writeObservationPages(const XmlDocument& section, const QString& name);
    QStringList observationRows(const XmlElement& component, const Narrative& narrative) const;
    void writeSummaryPage();
    void writeRecommendReadingPage();
    void writeIndexPage();

    QStringList beginPage(const QString& title) const;
    void endPage(QStringList& page, bool lastPage = false) const;
    // Saves the page as index-<page counter>.html and moves the counter on; returns the page's number.
    int savePage(const QStringList& page);
    void addIndexEntry(const QString& name, int page);
    void addAttachmentEntry(const QString& title, const QString& linkUrl);
    QString preference(Pref key) const;

    const ReportSources& m_sources;
    RunProgress& m_progress;
    const OutputFolder m_output;
    const GeneralInfo m_general;
    const QString m_addressLine;
    int m_pageCounter = 1;
    QStringList m_index;
};

} // namespace tavistra
