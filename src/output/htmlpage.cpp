/*
 * Builds the HTML of the report's pages as strings and lists of lines. A framed page is a head,
 * table rows and a foot; tags left open by one piece are closed by a later one, so the pieces only
 * balance when joined in that order. HtmlFrameFootBytes encodes the fixed parts of the foot once
 * and then puts page file names between the stored bytes. The report index page shares the head
 * and the closing lines but has navigation links of its own.
 */
#include "output/htmlpage.h"

#include "output/reportwriter.h"
#include "output/textescape.h"

#include <QStringBuilder>
#include <array>
#include <charconv>
#include <iterator>
#include <tuple>

namespace tavistra {

namespace {

// The anchor stays open here and is closed by the picture that follows it. The mouse handlers swap
// the image through its name, iNext, so the name in kNextPicture has to match the one in this
// script.
const QString kNextLink = QStringLiteral(
    "<a href=\"%1\" onmouseover=\"iNext.src='images/next-hover.gif'\" "
    "onmouseout=\"iNext.src='images/next-normal.gif'\" onmousedown=\"iNext.src='images/next-hot.gif'\">");
const QString kBackLink = QStringLiteral(
    "<a href=\"%1\" onmouseover=\"iBack.src='images/back-hover.gif'\" "
    "onmouseout=\"iBack.src='images/back-normal.gif'\" onmousedown=\"iBack.src='images/back-hot.gif'\">");

// Already HTML: it goes into the index page as it stands, so a special character added here has to
// be written as an entity.
const QString kReadingGuide = QStringLiteral(
    "<b>How To Read This Report</b></br>This report is organized into sections which represent the home's "
    "functional areas. Within each section you will find a general description of the area indicating what "
    "was and was not inspected. You will also find a list of limitations, if any, that restricted, or "
    "otherwise impacted, the inspection. A description and other useful information about the area is "
    "included, followed by the inspector's observations. Each observation will include a recommendation. For "
    "your convenience, the following recommendations may have been used in this report.</br></br>"
    "<b>Improve</b> - denotes improvements or upgrades that are recommended but not required.</br>"
    "<b>Provide / Install</b> - denotes items that are missing and should be installed, but are not "
    "otherwise "
    "critical.</br><b>Repair / Replace</b> - denotes an item that is not functioning as intended and needs "
    "to "
    "be repaired or replaced before severe problems are encountered.</br><b>Major Concern</b> - denotes an "
    "item that is considered significantly deficient.  This item need to be corrected and is likely to "
    "involve significant expense.</br><b>Safety Issue</b> - denotes a condition that poses a risk of injury "
    "or death and is in need of immediate attention.</br><b>Monitor</b> - denotes an item that will "
    "eventually need to be replaced or repaired but is not immediately in need of attention.</br><b>Further "
    "Evaluation</b> - denotes an item that is suspect but requires further evaluation. Further evaluation "
    "could be from a qualified contractor, a specialist, or simply ask the current homeowner.</br>");

// Closes the inner table and its row from htmlFrameHead, adds a row that takes up the spare
// height, and opens the bottom row for the navigation links. That last cell is closed by the first
// line of htmlFrameClosing.
const QStringList kFootStart = {
    QStringLiteral("</table>"),
    QStringLiteral("</td></tr>"),
    QStringLiteral("<tr height=\"100%\"><td>&nbsp; </td></tr>"),
    QStringLiteral("<tr><td valign=\"bottom\">"),
};
const QString kNextPicture =
    QStringLiteral("<img src=\"images/next-normal.gif\" name=\"iNext\" align=\"right\" border=\"0\"></a>");
const QString kBackPicture =
    QStringLiteral("<img src=\"images/back-normal.gif\" name=\"iBack\" align=\"right\" border=\"0\"></a>");
const QString kReturnToIndex = QStringLiteral(
    "</br><a href=\"index-2.html\"><img src=\"images/index.gif\" border=\"0\">Return to index</a>");

// The bytes of a link line before and after its page's file name.
std::pair<QByteArray, QByteArray> encodedAroundFileName(const QString& link) {
    // The line is encoded with the placeholder still in it and cut afterwards, so both parts
    // already have their final bytes. The link must contain %1: without it indexOf gives -1, which
    // is no valid length for first().
    const QByteArray line = encodeReportLines({link}, appendHtmlLine);
    const qsizetype at = line.indexOf("%1");
    return {line.first(at), line.sliced(at + 2)};
}

// Byte counterpart of htmlPageFile; both must produce the same name, or the links miss their
// files. The buffer is ample, as the longest 32-bit number, -2147483648, has 11 characters.
void appendPageFileName(QByteArray& out, int page) {
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), page).ptr;
    out += "index-";
    out.append(digits, end - digits);
    out += ".html";
}

} // namespace

StyleTags htmlStyleTags(int style) {
    // Indexed by the sum of the style bits: 5 is bold 1 plus underline 4 and selects the sixth
    // entry, with the b and u tags. The table is static, so its strings are made once.
    static const std::array<StyleTags, 8> tags = {{
        {},
        {QStringLiteral("<b>"), QStringLiteral("</b>")},
        {QStringLiteral("<i>"), QStringLiteral("</i>")},
        {QStringLiteral("<b><i>"), QStringLiteral("</b></i>")},
        {QStringLiteral("<u>"), QStringLiteral("</u>")},
        {QStringLiteral("<b><u>"), QStringLiteral("</b></u>")},
        {QStringLiteral("<i><u>"), QStringLiteral("</i></u>")},
        {QStringLiteral("<b><i><u>"), QStringLiteral("</b></i></u>")},
    }};
    // The range test comes before the cast, since a negative style would turn into a huge index.
    return style >= 0 && style < 8 ? tags[static_cast<size_t>(style)] : StyleTags{};
}

QString htmlBlock(const QString& text, const QString& marker) {
    return htmlTextWithLineBreaks(text, marker);
}

QString htmlPageFile(int page) {
    return u"index-" % QString::number(page) % u".html";
}

// Leaves the body, the outer table, one of its cells and the inner table open for the rows that
// the caller appends and the foot that closes them.
QStringList htmlFrameHead(const QString& title, const QString& addressLine) {
    const QString t = htmlText(title);
    return {
        QStringLiteral("<html>"),
        QStringLiteral("<head><title>Inspection Report - %1</title>").arg(t),
        QStringLiteral("<style TYPE=\"text/css\">"),
        QStringLiteral("<!--"),
        QStringLiteral("body { margin-top:15;margin-left:15;margin-right:15;font-family:Tahoma,Verdana,Arial;"
                       "font-size:12pt; }"),
        QStringLiteral("td { font-family:Tahoma,Verdana,Arial;font-size:11pt; }"),
        QStringLiteral("a { color:#000000;text-decoration:none; }"),
        QStringLiteral("a:hover { color:#000000;text-decoration:underline; }"),
        QStringLiteral("div.pad { padding-bottom:8px }"),
        QStringLiteral("-->"),
        QStringLiteral("</style>"),
        QStringLiteral("<body>"),
        QStringLiteral("<center>"),
        QStringLiteral(
            "<table border=\"0\" cellpadding=\"8\" cellspacing=\"0\" width=\"100%\" height=\"100%\">"),
        QStringLiteral("<tr><td>"),
        QStringLiteral(
            "<div style=\"font-size:8pt;\"><a href=\"index-1.html\"><img src=\"images/house_sm.gif\" "
            "valign=\"top\" border=\"0\">%1</a></div>")
            .arg(htmlText(addressLine)),
        QStringLiteral("<hr style=\"width:100%;size:2;\" color=\"black\" noshade>"),
        QStringLiteral("<div style=\"text-align:center;background-color:#E0E0E0;width:100%;\"><b "
                       "style=\"font-size:16pt;\">%1</b></div>")
            .arg(t),
        QStringLiteral("</td></tr>"),
        QStringLiteral("<tr><td>"),
        QStringLiteral(
            "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" height=\"100%\">"),
    };
}

QStringList htmlFrameClosing(const QString& footer) {
    return {
        QStringLiteral("</td></tr>"),
        QStringLiteral("<tr><td style=\"text-align:center;font-size:8pt\" valign=\"bottom\">"),
        QStringLiteral("<hr style=\"width:100%;size:2;\" color=\"black\" noshade>"),
        QStringLiteral("<div>%1</div>").arg(htmlText(footer)),
        QStringLiteral("</td></tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</center>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
}

HtmlFrameFootBytes::HtmlFrameFootBytes(const QString& footer)
    : m_start(encodeReportLines(kFootStart, appendHtmlLine)) {
    // tie() overwrites both members, so the picture can be appended only once the part after the
    // file name is set. The Back part also takes everything behind it, down to the closing html
    // tag, as none of it changes from page to page.
    std::tie(m_nextBefore, m_nextAfter) = encodedAroundFileName(kNextLink);
    m_nextAfter += encodeReportLines({kNextPicture}, appendHtmlLine);
    std::tie(m_backBefore, m_backAfter) = encodedAroundFileName(kBackLink);
    m_backAfter += encodeReportLines(QStringList{kBackPicture, kReturnToIndex} + htmlFrameClosing(footer),
                                     appendHtmlLine);
}

// Page 4, when not the last, links to index-5.html and index-3.html; as the last page it loses the
// first of them.
QByteArray HtmlFrameFootBytes::foot(int page, bool lastPage) const {
    QByteArray out;
    // The 40 spare bytes are for the two file names: each has 11 fixed characters, which leaves 18
    // for the digits of both numbers and avoids a second allocation.
    out.reserve(m_start.size() + m_nextBefore.size() + m_nextAfter.size() + m_backBefore.size() +
                m_backAfter.size() + 40);
    out += m_start;
    if (!lastPage) {
        out += m_nextBefore;
        appendPageFileName(out, page + 1);
        out += m_nextAfter;
    }
    out += m_backBefore;
    appendPageFileName(out, page - 1);
    out += m_backAfter;
    return out;
}

// Rows are the bulk of a large report's pages: put together in one piece rather than through arg().
QString htmlValueRow(const QString& label, const QString& value, int style, int labelWidth) {
    const QString shown = trimBlanks(htmlBlock(value, QStringLiteral("<br>")));
    const QString l = htmlText(label);
    const QString width = QString::number(labelWidth);
    if (shown.isEmpty())
        return u"<tr><td style=\"width:" % width % u"\" valign=\"top\">" % l % u"</td><td> </td></tr>";
    const StyleTags tags = htmlStyleTags(style);
    return u"<tr><td width=\"" % width % u"\" valign=\"top\">" % l % u"</td><td valign=\"top\">" % tags.open %
           shown % tags.close % u"</td></tr>";
}

QStringList htmlHeadingRow(const QString& text) {
    // An empty list lets callers append the result without a test of their own.
    if (trimBlanks(text).isEmpty())
        return {};
    return {QStringLiteral("<tr><td colspan=\"2\"><b>%1</b></td></tr>").arg(htmlText(text))};
}

// Both strings go into one arg() call, which replaces the markers in a single pass, so a %1 in a
// page's name is printed as it is.
QStringList htmlIndexEntry(const QString& name, int page) {
    return {
        QStringLiteral("<tr><td style=\"padding-left:60\">"),
        QStringLiteral("<a href=\"%1\">%2</a>").arg(htmlPageFile(page), htmlText(name)),
        QStringLiteral("</td>"),
        QStringLiteral("<td style=\"padding-right:60;text-align:right\">%1</td></tr>").arg(page),
    };
}

// The single arg() call matters here: a link may hold percent codes, and with two chained calls
// the %2 of a %2C in the URL would be taken for the title's marker.
QStringList htmlAttachmentEntry(const QString& title, const QString& linkUrl) {
    return {
        QStringLiteral("<tr><td style=\"padding-left:70\"><i>- "),
        QStringLiteral("<a href=\"%1\">%2</i></a>").arg(htmlAttribute(linkUrl), htmlText(title)),
        QStringLiteral("</td>"),
        QStringLiteral("<td style=\"padding-right:60;text-align:right\">Attached</td></tr>"),
    };
}

// The index is page 2, which fixes its Next link to page 3 and its Back link to page 1. The
// entries' table is closed before the links, as kFootStart does on the framed pages, but there is
// no Return to index link.
QStringList htmlIndexCompletion(const QString& footer) {
    QStringList lines = {
        QStringLiteral("<tr><td colspan=2>"),
        QStringLiteral("<div>&nbsp;</div>"),
        QStringLiteral("<div>&nbsp;</div>"),
        QStringLiteral("<div>&nbsp;</div>"),
        QStringLiteral("<div style=\"padding-left:60;padding-right:60\">"),
        kReadingGuide,
        QStringLiteral("</div>"),
        QStringLiteral("</td></tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</td></tr>"),
        QStringLiteral("<tr height=\"100%\"><td>&nbsp; </td></tr>"),
        QStringLiteral("<tr><td>"),
        kNextLink.arg(htmlPageFile(3)),
        QStringLiteral(
            "<img src=\"images/next-normal.gif\"  name=\"iNext\" align=\"right\" border=\"0\"></a>"),
        kBackLink.arg(htmlPageFile(1)),
        QStringLiteral(
            "<img src=\"images/back-normal.gif\"  name=\"iBack\" align=\"right\" border=\"0\"></a>"),
    };
    lines << htmlFrameClosing(footer);
    return lines;
}

} // namespace tavistra
