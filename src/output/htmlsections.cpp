// The pages of each section and the Recommend Reading page of the HTML report.
#include "output/htmlpage.h"
#include "output/htmlrun.h"
#include "output/selection.h"
#include "output/textescape.h"
#include "store/narrativephotos.h"
#include "support/picture.h"

#include <QStringBuilder>
#include <array>

namespace tavistra {

namespace {

// Section pages are made in two phases. The build methods turn a section's XML into finished page
// bytes without touching the page counter, the index or the severity counts, so several sections
// can be built side by side. writeSection then takes one built section at a time and saves its
// general page, its description page and one page per observation, which is when the pages get
// their numbers and the findings their links. The Recommend Reading page skips the first phase: it
// is composed, its documents copied and the page saved in one call.
constexpr int kDescriptionLabelWidth = 240;
// The link rows in writeRecommendReadingPage spell this width out as 160 in their template, so the
// two must change together for the columns to line up.
constexpr int kObservationLabelWidth = 160;

// Closes one div and opens the next, so it balances only inside the outer div that paddedNarrative
// writes around the text.
const QString kPadMarker = QStringLiteral("</div><div class=\"pad\">");

// A padded block of a narrative: every line its own padded div, the style around them all.
QString paddedNarrative(const Narrative& narrative, const QString& prefix, bool convert) {
    // The prefix goes in unescaped, which lets a caller pass an entity such as the bullet, so it
    // must be markup and never report text. Only the convert branch hands the marker over to split
    // the text.
    const StyleTags tags = htmlStyleTags(narrative.style());
    const QString text = convert ? htmlBlock(narrative.text(), kPadMarker) : htmlText(narrative.text());
    return u"<div class=\"pad\">" % tags.open % prefix % text % tags.close % u"</div>";
}

// Only the height is given, so the browser keeps the picture's proportions.
QString pictureRow(const QString& fileName, int height) {
    return u"<tr><td>&nbsp;</td><td><img src=\"images/" % htmlAttribute(urlPathSegment(fileName)) %
           u"\" height=\"" % QString::number(height) % u"\" align=\"left\"></td></tr>";
}

// The widest a photo's display copy shows on its page; the link opens it whole.
constexpr int kDisplayCopyPageWidth = 800;

// A photo's display copy, narrowed to the page's width only when it is wider (the height follows),
// inside a link to the copy itself.
QString displayCopyRow(const QString& fileName, const QSize& size) {
    // The name is encoded for the URL first and escaped for the attribute second; the result
    // serves both the link and the image.
    const QString source = u"images/" % htmlAttribute(urlPathSegment(fileName));
    // A copy 1200 wide gets width 800, while one of 800 or 640 gets no attribute and shows at its
    // own size. An invalid size has width -1 and so gets none either.
    const QString width = size.width() > kDisplayCopyPageWidth
                              ? u" width=\"" % QString::number(kDisplayCopyPageWidth) % u'"'
                              : QString();
    return u"<tr><td>&nbsp;</td><td><a href=\"" % source % u"\"><img src=\"" % source % u'"' % width %
           u"></a></td></tr>";
}

QString captionRow(const QString& caption) {
    return u"<tr><td>&nbsp;</td><td style=\"font-size:9pt\"><i>" % htmlText(caption) % u"</i></td></tr>";
}

// The finding's name, after its severity's label when it has one.
QString observationNameRow(const Narrative& narrative, Severity severity) {
    const QString label = QStringLiteral("Observation :");
    // The severity label is already markup and must not be escaped, unlike the name, so a finding
    // with a severity has its row put together here.
    if (severity == Severity::None)
        return htmlValueRow(label, narrative.name(), 0, kObservationLabelWidth);
    return u"<tr><td width=\"" % QString::number(kObservationLabelWidth) % u"\" valign=\"top\">" % label %
           u"</td><td valign=\"top\">" % severityLabelHtml(severity) % htmlText(narrative.name()) %
           u"</td></tr>";
}

} // namespace

void HtmlRun::writeSection(std::future<SectionPages>& built) {
    // Blocks until the builder is done and rethrows what it threw. The future is empty afterwards,
    // so each can be taken only once. The wait comes before the step begins because the step's
    // caption needs the section's name.
    const SectionPages section = built.get();
    if (!m_progress.beginStep(QStringLiteral("Creating ") + section.name.toLower() +
                              QStringLiteral(" section..."))) {
        // Nothing of this section has been saved yet, so the page counter and the index stay as
        // they were.
        m_copier.stop();
        return;
    }
    // The index points at the general page. With the counter at 3, that page is index-3.html, the
    // description index-4.html and the first observation index-5.html.
    addIndexEntry(section.name, savePage(section.general));
    m_progress.advance();
    savePage(section.description);
    for (qsizetype row = 0; row < section.observationRows.size(); ++row) {
        const int page = savePage(section.observationHead, section.observationRows[row]);
        // Rows and findings are matched by position alone.
        const auto& [severity, finding] = section.observationFindings[row];
        m_counts.add(severity, {section.name, finding, htmlPageFile(page)});
    }
}

SectionPages HtmlRun::buildSection(const XmlDocument& section, QList<Narrative>& summaryItems) const {
    SectionPages pages;
    pages.name = sectionName(section);
    // The name must be set before the observation pages are built, since they read it from the
    // struct.
    pages.general = buildSectionGeneralPage(section, pages.name);
    pages.description = buildDescriptionPage(section, pages.name);
    summaryItems = buildObservationPages(section, pages);
    return pages;
}

QByteArray HtmlRun::buildSectionGeneralPage(const XmlDocument& section, const QString& name) const {
    QStringList page = beginPage(name + QStringLiteral(" General"));
    for (const XmlElement& category : categoriesOfKind(section, u"General")) {
        page << QStringLiteral("<tr><td valign=\"top\">");
        for (const XmlElement& component : componentsOf(category)) {
            for (const Narrative& narrative : reportedNarratives(component))
                page << paddedNarrative(narrative, {}, true);
        }
        page << QStringLiteral("</td></tr>");
    }
    return encodeHtmlPage(page);
}

QByteArray HtmlRun::buildDescriptionPage(const XmlDocument& section, const QString& name) const {
    QStringList page = beginPage(name + QStringLiteral(" Description and Limitations"));
    for (const XmlElement& category : categoriesOfKind(section, u"Description")) {
        for (const XmlElement& component : componentsOf(category)) {
            QString label = componentName(component) + QStringLiteral(" :");
            for (const Narrative& narrative : reportedNarratives(component)) {
                page << htmlValueRow(label, narrative.text(), narrative.style(), kDescriptionLabelWidth);
                // A component with three narratives shows its name beside the first only; the
                // other two rows have an empty label.
                label.clear();
            }
        }
    }
    page << kHtmlSpacerRow << kHtmlSpacerRow;
    for (const XmlElement& category : categoriesOfKind(section, u"Limitations")) {
        const QList<Narrative> narratives = reportedNarrativesOfCategory(category);
        // Without this, a category with nothing to report would leave a bare Limitations heading.
        if (narratives.isEmpty())
            continue;
        page << QStringLiteral("<tr><td colspan=\"2\" valign=\"top\"><b>Limitations</b></td></tr>")
             << QStringLiteral("<tr><td colspan=\"2\" valign=\"top\">");
        for (const Narrative& narrative : narratives)
            page << paddedNarrative(narrative, QStringLiteral("&bull; "), false);
        page << QStringLiteral("</td></tr>");
    }
    return encodeHtmlPage(page);
}

QList<Narrative> HtmlRun::buildObservationPages(const XmlDocument& section, SectionPages& pages) const {
    pages.observationHead = encodeHtmlPage(beginPage(pages.name + QStringLiteral(" Observations")));
    return forEachObservation(section, [&](const XmlElement& component, const Narrative& narrative) {
        // Both lists grow by one in the same call, which keeps them in step for writeSection.
        pages.observationRows.append(encodeHtmlPage(observationRows(component, narrative)));
        pages.observationFindings.append({narrativeSeverity(narrative), narrative.name()});
    });
}

QStringList HtmlRun::observationRows(const XmlElement& component, const Narrative& narrative) const {
    const auto row = [](const QString& label, const QString& value, int style = 0) {
        return htmlValueRow(label, value, style, kObservationLabelWidth);
    };
    QStringList rows;
    const ObservationFields fields(narrative);
    rows << u"<tr><td colspan=\"2\"><b>" % htmlText(componentName(component)) % u"</b></td></tr>"
         << observationNameRow(narrative, fields.severity());
    for (const auto& [label, field] : kObservationRows) {
        // Rows for fields the narrative lacks are left out, whereas the comment row below is
        // written in every case.
        if (fields.has(field))
            rows << row(QLatin1String(label) % u" :", fields.text(field));
    }
    rows << row(QStringLiteral("Comment :"), narrative.text(), narrative.style()) << kHtmlSpacerRow;
    for (const NarrativePhoto& stored : narrativePhotos(narrative)) {
        const QString photo = m_copier.copyPicture(stored.file, false);
        const QString display = m_copier.copyDisplayCopy(stored.file);
        // An empty name means there is no display copy, and the picture itself is shown 260 high
        // instead. Otherwise the copy's size is read from the report's images folder to decide on
        // narrowing.
        rows << (display.isEmpty()
                     ? pictureRow(photo, 260)
                     : displayCopyRow(display, pictureFileSize(m_output.reportImagesPath() + u'/' + display)))
             << captionRow(stored.caption) << kHtmlSpacerRow;
    }
    if (fields.has(ObservationFields::Sketch)) {
        const QString sketch = m_copier.copyPicture(fields.text(ObservationFields::Sketch), false);
        rows << pictureRow(sketch, 256);
        if (fields.isPresent(ObservationFields::SketchCaption))
            rows << captionRow(fields.text(ObservationFields::SketchCaption));
        rows << kHtmlSpacerRow;
    }
    return rows;
}

void HtmlRun::writeRecommendReadingPage() {
    QStringList page = beginPage(QStringLiteral("Recommend Reading"));
    // The counter still holds this page's number, because the page is saved only at the end; no
    // other page may be saved in between. The entry is added here so that it comes before those of
    // the attachments.
    addIndexEntry(QStringLiteral("Recommend Reading"), m_pageCounter);
    page << QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>")
                .arg(htmlBlock(preference(Pref::RecommendedReading), QStringLiteral("<br>")))
         << kHtmlSpacerRow;
    for (const UsedDocument& document : usedDocuments(m_sources.documents.documentsList())) {
        QString title;
        QString link;
        for (const DocumentField& field : document.fields) {
            const bool isFile = field.tag == QLatin1String("File");
            const bool isWebsite = field.tag == QLatin1String("Website");
            // An attached document puts no rows on this page: its title and link are collected, in
            // whichever order the fields come, for one index entry after the loop.
            if (document.attached) {
                if (field.tag == QLatin1String("Title"))
                    title = field.text;
                else if (isFile)
                    link = QStringLiteral("Documents/") +
                           urlPathSegment(m_output.copyDocument(m_sources.documentsFolder, field.text));
            } else if (field.tag == QLatin1String("Title")) {
                page << htmlValueRow(QStringLiteral("Title :  "), field.text, 1, kObservationLabelWidth);
            } else if (isFile || isWebsite) {
                if (isNotApplicable(field.text))
                    continue;
                // The link uses the name copyDocument returns, while the visible text stays as
                // entered.
                const QString url =
                    isFile ? QStringLiteral("Documents/") +
                                 urlPathSegment(m_output.copyDocument(m_sources.documentsFolder, field.text))
                           : reportLinkTarget(field.text);
                // Only a website can end up here, as a file's link starts with its folder. Its
                // text is then shown without a link.
                if (url.isEmpty()) {
                    page << htmlValueRow(field.tag + QStringLiteral(" :  "), field.text, 0,
                                         kObservationLabelWidth);
                    continue;
                }
                const QString target = isWebsite ? QStringLiteral(" target=\"_blank\"") : QString();
                // All four values are filled in by one arg call, so a %20 in the URL is not
                // mistaken for a placeholder, as it would be by chained calls.
                page << QStringLiteral(
                            "<tr><td width=\"160\" valign=\"top\">%1 :  </td><td valign=\"top\"><a "
                            "href=\"%2\"%3>%4</a></td></tr>")
                            .arg(htmlText(field.tag), htmlAttribute(url), target, htmlText(field.text));
            } else {
                page << htmlValueRow(field.tag + QStringLiteral(" :  "), field.text, 0,
                                     kObservationLabelWidth);
            }
        }
        if (document.attached)
            addAttachmentEntry(title, link);
        else
            page << kHtmlSpacerRow;
    }
    savePage(encodeHtmlPage(page), {}, true);
    m_progress.advance();
}

} // namespace tavistra
