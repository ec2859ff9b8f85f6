#include "output/htmlreport.h"
#include "reportfixture.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <map>

using namespace tavistra;
using namespace tavistra::test;

namespace {

class HtmlReport : public ReportFixture {
protected:
    // Builds a new generator on each call, so a second run in the same test takes up changed data
    // and works over the files of the first.
    GenerationResult run() { return HtmlReportGenerator(sources()).run(log.callback()); }

    // The report index page's entries as "name=page" (attachments as "title=link").
    QStringList indexEntries() const {
        // Matches a whole line holding nothing but a plain link. The navigation links carry mouse
        // attributes after href and so stay out. The title is matched lazily, which leaves a
        // closing </i> outside the captured text.
        static const QRegularExpression entry("^<a href=\"([^\"]*)\">(?:<i>)?(.*?)(?:</i>)?</a>$");
        QStringList entries;
        for (const QString& line : page(2)) {
            const auto match = entry.match(line);
            if (match.hasMatch()) {
                QString target = match.captured(1);
                // Turns "index-4.html" into "4", giving "Roofing=4"; a link into the Documents
                // folder has neither part and stays as it is.
                target.remove("index-").remove(".html");
                entries << match.captured(2) + "=" + target;
            }
        }
        return entries;
    }

    // The text goes into the XML as it stands, so a caller must escape markup itself. `extra`
    // takes further attributes such as photo or location. All three are filled in by one arg()
    // call, so a percent sign in a text is not taken for a place marker.
    static QString observation(const QString& name, const QString& text, const QString& extra = {}) {
        return QString("<Narrative name=\"%1\" chk=\"yes\" %3>%2</Narrative>").arg(name, text, extra);
    }
};

} // namespace

TEST_F(HtmlReport, ANothingCheckedReportYieldsEveryPageNumberedWithoutGaps) {
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    // cover, index, general information, two pages per section, summary, recommend reading
    for (int number = 1; number <= 23; ++number)
        EXPECT_TRUE(QFile::exists(outputPath(QString("index-%1.html").arg(number)))) << number;
    // Three front pages, two for each of nine sections, then summary and reading list: 3 + 18 + 2
    // = 23.
    EXPECT_FALSE(QFile::exists(outputPath("index-24.html")));
    EXPECT_EQ(indexEntries(),
              QStringList({"Cover Page=1", "Index=2", "General Information=3", "Roofing=4", "Exterior=6",
                           "Structure=8", "Electrical=10", "Heating=12", "Cooling / Heat Pumps=14",
                           "Insulation / Ventilation=16", "Plumbing=18", "Interior=20", "Summary=22",
                           "Recommend Reading=23"}));
    // On a list of lines contains() wants a whole equal line; the check for a missing heading
    // below joins the lines first, to search inside them.
    EXPECT_TRUE(page(4).contains("<head><title>Inspection Report - Roofing General</title>"));
    EXPECT_TRUE(
        page(5).contains("<head><title>Inspection Report - Roofing Description and Limitations</title>"));
    // Nothing reported under Limitations: no heading over nothing.
    EXPECT_FALSE(page(5).join("\n").contains("<b>Limitations</b>"));
    // The index page has number 2 but no step of its own, since its entries are known only after
    // the other pages.
    EXPECT_EQ(log.texts(),
              QStringList({"Creating cover...", "Creating general section...", "Creating roofing section...",
                           "Creating exterior section...", "Creating structure section...",
                           "Creating electrical section...", "Creating heating section...",
                           "Creating cooling / heat pumps section...",
                           "Creating insulation / ventilation section...", "Creating plumbing section...",
                           "Creating interior section...", "Creating summary...",
                           "Creating recommend reading...", "Launching browser..."}));
    EXPECT_EQ(log.steps.last().position, ProgressStep::kMaximum);
    EXPECT_EQ(log.holds(), 14); // every step that writes pages
}

TEST_F(HtmlReport, ObservationPagesFollowTheirSectionInOrder) {
    // Of the five narratives three get a page: the unchecked one and the one without text are left
    // out. The blanks around the component name and the folders in the photo path must not reach
    // the output.
    setSection(
        1,
        "<General name=\"General\"/><Description name=\"Description\"/><Limitations name=\"Limitations\"/>"
        "<Observations name=\"Observations\"><Component name=\"  Flashing \">" +
            observation("Loose", "Line one\r\nLine two\r\n", "style=\"5\" location=\"North\" advise=\"\"") +
            "<Narrative name=\"Off\" chk=\"no\">not reported</Narrative>"
            "<Narrative name=\"Empty\" chk=\"yes\"></Narrative>" +
            observation("Photo", "With photo", "photo=\"sub\\dir\\p1.bmp\"") +
            observation("Sketch", "With sketch", "sketch=\"sketch-1.bmp\" caption=\"unused\"") +
            "</Component></Observations>");
    writeFile(reportFolder + "/Images/p1.bmp", "photo");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    // Three observation pages, 6 to 8, follow Roofing's pages 4 and 5, so Exterior moves from 6 to
    // 9. The first three entries are cover, index and general information.
    EXPECT_EQ(indexEntries().mid(3, 2), QStringList({"Roofing=4", "Exterior=9"}));
    for (int number : {6, 7, 8})
        EXPECT_EQ(page(number)[1], "<head><title>Inspection Report - Roofing Observations</title>") << number;
    EXPECT_EQ(
        page(6).mid(21, 5),
        QStringList(
            {"<tr><td colspan=\"2\"><b>Flashing</b></td></tr>",
             "<tr><td width=\"160\" valign=\"top\">Observation :</td><td valign=\"top\">Loose</td></tr>",
             "<tr><td width=\"160\" valign=\"top\">Location :</td><td valign=\"top\">North</td></tr>",
             "<tr><td width=\"160\" valign=\"top\">Comment :</td><td valign=\"top\"><b><u>Line "
             "one<br>Line two</b></u></td></tr>",
             "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>"}));
    // A photo without a caption still gets its caption row; the file is copied under its bare name.
    EXPECT_EQ(
        page(7).mid(24, 4),
        QStringList(
            {"<tr><td>&nbsp;</td><td>&nbsp;</td></tr>",
             "<tr><td>&nbsp;</td><td><img src=\"images/p1.bmp\" height=\"260\" align=\"left\"></td></tr>",
             "<tr><td>&nbsp;</td><td style=\"font-size:9pt\"><i></i></td></tr>",
             "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>"}));
    EXPECT_EQ(readFile(outputPath("images/p1.bmp")), "photo");
    // A sketch without `scap` has no caption row.
    EXPECT_EQ(page(8).mid(25, 2),
              QStringList({"<tr><td>&nbsp;</td><td><img src=\"images/sketch-1.bmp\" height=\"256\" "
                           "align=\"left\"></td></tr>",
                           "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>"}));
    // The last observation page leads on to page 9, the first of the next section.
    EXPECT_TRUE(page(8).contains("<a href=\"index-9.html\" onmouseover=\"iNext.src='images/next-hover.gif'\" "
                                 "onmouseout=\"iNext.src='images/next-normal.gif'\" "
                                 "onmousedown=\"iNext.src='images/next-hot.gif'\">"));
}

// A photo with a display copy shows it, narrowed to 800 pixels only when it is wider, inside a link to the
// copy in full; a photo without one shows its bitmap as before. Every file a page names is copied.
TEST_F(HtmlReport, PhotosShowTheirDisplayCopyLinkedToItInFull) {
    // A real JPEG is needed because the expected markup depends on the picture's width. The
    // bitmaps below can be any bytes, as they are merely copied.
    const auto jpeg = [](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return bytes;
    };
    // One photo for each case: 1600 pixels is wider than 800 and gets a width, 640 does not, and
    // old.bmp has no display copy.
    for (const char* bitmap : {"wide.bmp", "small.bmp", "old.bmp"})
        writeFile(reportFolder + "/Images/" + bitmap, "bitmap");
    writeFile(reportFolder + "/Images/wide.jpg", jpeg(1600, 1200));
    writeFile(reportFolder + "/Images/small.jpg", jpeg(640, 480));
    setSection(1, "<Observations name=\"Observations\"><Component name=\"Flashing\">" +
                      observation("Wide", "w", "photo=\"wide.bmp\"") +
                      observation("Small", "s", "photo=\"..\\small.bmp\"") +
                      observation("Old", "o", "photo=\"old.bmp\"") + "</Component></Observations>");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    QStringList lines;
    for (int number = 1; QFile::exists(outputPath(QString("index-%1.html").arg(number))); ++number)
        lines << page(number);
    // The rows are compared as whole lines, so a width attribute on the small photo would fail the
    // test. The path "..\small.bmp" has to be cut to its bare name before the copy is looked up.
    for (
        const char* row :
        {R"(<tr><td>&nbsp;</td><td><a href="images/wide.jpg"><img src="images/wide.jpg" width="800"></a></td></tr>)",
         R"(<tr><td>&nbsp;</td><td><a href="images/small.jpg"><img src="images/small.jpg"></a></td></tr>)",
         R"(<tr><td>&nbsp;</td><td><img src="images/old.bmp" height="260" align="left"></td></tr>)"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(row))) << row;
    // The bitmaps of wide and small are copied as well, although their rows show and link the
    // JPEG.
    for (const char* name : {"wide.jpg", "small.jpg", "wide.bmp", "small.bmp", "old.bmp"})
        EXPECT_EQ(readFile(outputPath(QString("images/") + name)), readFile(reportFolder + "/Images/" + name))
            << name;
    // No display copy is made up for a photo that came without one.
    EXPECT_FALSE(QFile::exists(outputPath("images/old.jpg")));
}

// The page frame (head, style, Back/Next/Index links, footer) is checked whole against the fixture
// pages in reportgolden_test.cpp.

TEST_F(HtmlReport, GeneralInformationPageRows) {
    // Each line of this preference becomes a div of its own at the top of the page.
    prefs.setText(u"GeneralPageHeader", "First line\r\nSecond line");
    const XmlElement address = site().findChild("Address");
    address.setChildValue("Addr1", "12 Main St");
    address.setChildValue("City", "Kingston");
    address.setChildValue("State", "Ontario");
    address.setChildValue("Zip", "K7L 2P4");
    address.setChildValue("Country", "Canada");
    site().setChildValue("MLS", "X-1");
    site().setChildValue("StartTime", "9:30 AM");
    site().setChildValue("Occupied", "Yes");
    // A comment of blanks and line breaks counts as empty: the first expected list has no General
    // Comments heading. A real comment is set further down.
    site().setChildValue("Comments", " \r\n ");
    // People marked "No" get no row, so just two remain of the list; the "Home Owner" entry is
    // printed as "Homeowner :".
    for (XmlElement person : namedChildren(site().findChild("People_Present"))) {
        const QString name = person.attribute("name");
        person.setValue(name == "Purchaser" || name == "Home Owner" ? "Yes" : "No");
    }
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    // An empty value changes the markup of the whole row: the width moves into a style attribute
    // and the second cell holds a single blank. The rows for the people present have that style
    // form together with a value, so they are written out in the list below.
    const auto row = [](const QString& label, const QString& value) {
        return value.isEmpty()
                   ? QString("<tr><td style=\"width:200\" valign=\"top\">%1</td><td> </td></tr>").arg(label)
                   : QString("<tr><td width=\"200\" valign=\"top\">%1</td><td valign=\"top\">%2</td></tr>")
                         .arg(label, value);
    };
    const QString spacer = "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>";
    // City and state are joined by a comma, zip and country by four blanks, both under an empty
    // label. The end time and the temperature are not set in this test. Fields without a value
    // keep their row.
    const QStringList expected = {
        "<tr><td colspan=\"2\"><div>First line</div><div>Second line</div></td></tr>",
        "<tr><td colspan=\"2\"><div>&nbsp;</div></td></tr>",
        "<tr><td colspan=\"2\"><b>Site Information</b></td></tr>",
        row("Address", "12 Main St"),
        row("", "Kingston, Ontario"),
        row("", "K7L 2P4    Canada"),
        spacer,
        row("MLS # :", "X-1"),
        spacer,
        row("Inspection Start Time :", "9:30 AM"),
        row("Inspection End Time :", "8:00 AM"),
        spacer,
        row("Occupied :", "Yes"),
        row("Year Built :", ""),
        row("House Size :", ""),
        row("Construction :", ""),
        row("Furnished :", ""),
        spacer,
        "<tr><td colspan=\"2\"><b>Structure Description</b></td></tr>",
        row("Style :", ""),
        row("Stories :", ""),
        row("Foundation :", ""),
        row("Orientation (Front Facing) :", ""),
        spacer,
        "<tr><td colspan=\"2\"><b>Weather At Time Of Inspection</b></td></tr>",
        row("Climate :", ""),
        row("Last Rain / Snow :", ""),
        row("Temperature :", "25"),
        row("Humidity :", ""),
        row("Soil Conditions :", ""),
        spacer,
        "<tr><td colspan=\"2\"><b>People Present At Inspection</b></td></tr>",
        "<tr><td style=\"width:200\" valign=\"top\">Homeowner :</td><td>Yes</td></tr>",
        "<tr><td style=\"width:200\" valign=\"top\">Purchaser :</td><td>Yes</td></tr>",
        spacer,
        "</table>"};
    // The list ends with the closing table tag, so an additional row anywhere would shift the
    // lines and fail.
    EXPECT_EQ(page(3).mid(21, expected.size()), expected);

    site().setChildValue("Comments", "Cracked\r\nslab\r\n");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    // The comment block takes the place where the closing tag stood, at 21 + size - 1, and pushes
    // the tag behind it. The last line break is dropped, the inner one becomes <br>.
    EXPECT_EQ(page(3).mid(21 + expected.size() - 1, 3),
              QStringList({"<tr><td colspan=\"2\"><b>General Comments</b></td></tr>",
                           row("Comments :", "Cracked<br>slab"), "</table>"}));
}

TEST_F(HtmlReport, SectionGeneralAndDescriptionPages) {
    // The style numbers cover the formats: 3 is bold and italic, 2 italic, while 0 and 9 print
    // plain. The unchecked narrative must not appear.
    setSection(1, "<General name=\"General\"><Component name=\"Scope\">"
                  "<Narrative name=\"a\" chk=\"yes\" style=\"3\">One\r\nTwo</Narrative>"
                  "<Narrative name=\"b\" chk=\"no\">Hidden</Narrative></Component></General>"
                  "<Description name=\"Description\"><Component name=\" Roof  \">"
                  "<Narrative name=\"c\" chk=\"yes\" style=\"0\">Shingles</Narrative>"
                  "<Narrative name=\"d\" chk=\"yes\" style=\"9\">Metal</Narrative></Component></Description>"
                  "<Limitations name=\"Limitations\"><Component name=\"Access\">"
                  "<Narrative name=\"e\" chk=\"yes\" style=\"2\">Snow &amp; ice</Narrative></Component>"
                  "</Limitations>");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    // A general text gets one div per line, unlike an observation's comment, which is broken with
    // <br>.
    EXPECT_EQ(page(4).mid(21, 3),
              QStringList({"<tr><td valign=\"top\">",
                           "<div class=\"pad\"><b><i>One</div><div class=\"pad\">Two</b></i></div>",
                           "</td></tr>"}));
    // The trimmed component name labels the first narrative; the second leaves its label cell
    // empty. One spacer ends the component and another comes before the Limitations heading.
    // Limitations are printed as bullets, and the ampersand, decoded when the XML was read, has to
    // be escaped again.
    EXPECT_EQ(
        page(5).mid(21, 7),
        QStringList({"<tr><td width=\"240\" valign=\"top\">Roof :</td><td valign=\"top\">Shingles</td></tr>",
                     "<tr><td width=\"240\" valign=\"top\"></td><td valign=\"top\">Metal</td></tr>",
                     "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>", "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>",
                     "<tr><td colspan=\"2\" valign=\"top\"><b>Limitations</b></td></tr>",
                     "<tr><td colspan=\"2\" valign=\"top\">",
                     "<div class=\"pad\"><i>&bull; Snow &amp; ice</i></div>"}));
    // A section without an Observations category has no observation pages.
    EXPECT_EQ(indexEntries()[4], "Exterior=6");
}

TEST_F(HtmlReport, SummaryPage) {
    struct Case {
        QString top;
        QString rating; // "-" removes the OverallRating element
        QStringList expected;
    };
    const QString spacer = "<tr><td>&nbsp;</td></tr>";
    // The narrative without text still gives a row with an empty div here, although it would get
    // no observation page. A spacer follows each item, and two more come before the next block.
    const QStringList items = {"<tr><td><b>Exterior</b></td></tr>",
                               "<tr><td><div>Rot</div><div>at sill</div></td></tr>",
                               spacer,
                               "<tr><td><div></div></td></tr>",
                               spacer,
                               spacer,
                               spacer};
    const QString explanation =
        "<tr><td>" + prefs.item(TzvConfig::OverallRatingPosition).text() + "</td></tr>";
    const QStringList comments = {"<tr><td><b>Comments</b></td></tr>", "<tr><td>Fine<br>house</td></tr>",
                                  spacer};
    // One closing line break is dropped from the top text: "Top\r\n" prints as Top, while
    // "Top\r\n\r\n" keeps a <br>. Rating 7 shows sr7.bmp and an empty rating sr5.jpg. Without the
    // element the heading, explanation and picture all go, but the comments stay.
    const Case cases[] = {
        {"Top\r\n", "7",
         QStringList{"<tr><td>Top</td></tr>", spacer} + items +
             QStringList{"<tr><td><b>Overall Rating</b></td></tr>", explanation, spacer,
                         "<tr><td><img src=\"images/sr7.bmp\" align=\"middle\"></td></tr>", spacer, spacer} +
             comments},
        {"Top\r\n\r\n", "",
         QStringList{"<tr><td>Top<br></td></tr>", spacer} + items +
             QStringList{"<tr><td><b>Overall Rating</b></td></tr>", explanation, spacer,
                         "<tr><td><img src=\"images/sr5.jpg\" align=\"middle\"></td></tr>", spacer, spacer} +
             comments},
        {"Top", "-", QStringList{"<tr><td>Top</td></tr>", spacer} + items + comments},
    };
    // Marked for the summary whether checked or not, in the first Observations only; a section without
    // Observations adds nothing.
    setSection(2, "<Observations name=\"Observations\"><Component name=\"Sill\">"
                  "<Narrative name=\"a\" chk=\"no\" addsum=\"yes\">Rot\r\nat sill</Narrative>"
                  "<Narrative name=\"b\" chk=\"yes\" addsum=\"no\">Not in summary</Narrative>"
                  "<Narrative name=\"c\" chk=\"yes\" addsum=\"yes\"></Narrative></Component></Observations>"
                  "<Observations name=\"More\"><Component name=\"Door\">"
                  "<Narrative name=\"d\" chk=\"yes\" addsum=\"yes\">Not in summary</Narrative>"
                  "</Component></Observations>");
    setSection(3, "<General name=\"General\"/>");
    general().findChild("Summary").setChildValue("Comments", "Fine\r\nhouse");
    // The cases work on one and the same report, so the one that removes the rating element comes
    // last.
    for (const Case& c : cases) {
        prefs.setText(u"TopSectionSummary", c.top);
        if (c.rating == "-")
            general().findChild("Summary").findChild("OverallRating").remove();
        else
            general().findChild("Summary").setChildValue("OverallRating", c.rating);
        ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
        // The checked observation in section 2 adds a page, so the summary's number is read from
        // its index entry, the part after the equals sign.
        const int summaryPage = indexEntries().filter("Summary=").first().section('=', 1).toInt();
        // Reads one line more than expected, which must be the closing tag: nothing may follow the
        // comments.
        EXPECT_EQ(page(summaryPage).mid(21, c.expected.size() + 1), c.expected + QStringList{"</table>"})
            << c.top.toStdString() << " " << c.rating.toStdString();
    }
}

TEST_F(HtmlReport, InsertedTextsPrintAsTypedInWindows1252) {
    // The last name mixes a character that Windows-1252 has, the euro sign, with one that it
    // lacks. The second client's name is made of characters with a meaning in HTML, and of braces
    // and a backslash, which have none.
    const XmlElement client1 = general().findChild("Client_Information").findChild("Client1");
    client1.setChildValue("Salutation", "Dr.");
    client1.setChildValue("Firstname", QString::fromUtf8("Ren\u00e9e"));
    client1.setChildValue("Lastname", QString::fromUtf8("\u20ac \u6f22"));
    const XmlElement client2 = general().findChild("Client_Information").findChild("Client2");
    client2.setChildValue("Firstname", "<b>Al</b>");
    client2.setChildValue("Lastname", "\"Q\" & {x}\\");
    prefs.setText(u"Website", "http://my site.org/?a=1&b=\"x\"");
    prefs.setText(u"Email", "o'neil@example.org");
    setSection(1, "<General name=\"General\"><Component name=\"C\"><Narrative name=\"n\" chk=\"yes\">"
                  "&lt;script&gt;alert(1)&lt;/script&gt;</Narrative></Component></General>");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    // The encoding is under test, so the raw bytes are read. The accented e is byte E9 and the
    // euro sign byte 80; U+6F22 has no byte and becomes the reference 28450, its decimal value.
    // The literal is split after \xe9 because the following letter e would be read as another hex
    // digit.
    const QByteArray cover = readFile(outputPath("index-1.html"));
    EXPECT_TRUE(cover.contains("<div style=\"font-size:12pt;\"><b>Dr. Ren\xe9"
                               "e \x80 &#28450; and &lt;b&gt;Al&lt;/b&gt; "
                               "&quot;Q&quot; &amp; {x}\\</b></div>\r\n"));
    // The address has its blank and quotes percent-encoded, while the visible text keeps them as
    // typed, escaped for HTML.
    EXPECT_TRUE(
        cover.contains("<a href=\"http://my%20site.org/?a=1&amp;b=%22x%22\">http://my site.org/?a=1&amp;"
                       "b=&quot;x&quot;</a>"));
    // The apostrophe is escaped inside the attribute but printed as it is in the text.
    EXPECT_TRUE(cover.contains("<a href=\"mailto:o&#39;neil@example.org\">o'neil@example.org</a>"));
    // Reading the XML turns the entities back into real angle brackets, so the page must escape
    // them anew to show the tag as text.
    EXPECT_TRUE(page(4).contains("<div class=\"pad\">&lt;script&gt;alert(1)&lt;/script&gt;</div>"));
}

TEST_F(HtmlReport, CoverLinkKeepsTheTypedScheme) {
    const struct {
        const char* typed;
        const char* link;
    } cases[] = {{"https://secure.example.org", "https://secure.example.org"},
                 {"HTTPS://secure.example.org", "HTTPS://secure.example.org"},
                 {"http://plain.example.org", "http://plain.example.org"},
                 {"www.example.org", "http://www.example.org"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prefs.setText(u"Website", QString::fromLatin1(c.typed));
        ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
        EXPECT_TRUE(readFile(outputPath("index-1.html"))
                        .contains(QByteArray("<a href=\"") + c.link + "\">" + c.typed + "</a>"));
    }
}

TEST_F(HtmlReport, PicturesAreCopiedOnceButTheHousePhotoIsRenewed) {
    // Puts earlier copies in place before the first run, to show which of them are kept and which
    // are replaced.
    ASSERT_TRUE(QDir().mkpath(outputPath("images")));
    writeFile(outputPath("images/index.gif"), "earlier");
    writeFile(outputPath("images/house.bmp"), "earlier");
    writeFile(reportFolder + "/Images/house.bmp", "house");
    writeFile(reportFolder + "/Images/p1.bmp", "first");
    site().setChildValue("Photo", "C:\\pictures\\house.bmp");
    setSection(1,
               "<Observations name=\"Observations\"><Component name=\"C\"><Narrative name=\"n\" chk=\"yes\" "
               "photo=\"../../p1.bmp\">x</Narrative></Component></Observations>");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    // A picture already there is kept, a missing one is filled in from the image set, and the
    // house photo is replaced. Both photo paths, one with backslashes and one with slashes, are
    // reduced to the file name.
    EXPECT_EQ(readFile(outputPath("images/index.gif")), "earlier");
    EXPECT_EQ(readFile(outputPath("images/sr7.bmp")), "set:sr7.bmp");
    EXPECT_EQ(readFile(outputPath("images/house.bmp")), "house");
    EXPECT_TRUE(page(1).contains(
        "<img src=\"images/house.bmp\" border=\"0\" height=\"280\" align=\"absmiddle\"></a>"));
    EXPECT_EQ(readFile(outputPath("images/p1.bmp")), "first");

    // Both sources change before the second run. The observation photo keeps its first copy even
    // though the new content has another length; the house photo follows its source.
    writeFile(reportFolder + "/Images/p1.bmp", "second");
    writeFile(reportFolder + "/Images/house.bmp", "new house");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    EXPECT_EQ(readFile(outputPath("images/p1.bmp")), "first");
    EXPECT_EQ(readFile(outputPath("images/house.bmp")), "new house");

    // A copy carries its source's modification time, which marks it as identical; a photo changed to
    // one of the same size but another time is renewed.
    const QString house = reportFolder + "/Images/house.bmp";
    EXPECT_EQ(QFileInfo(outputPath("images/house.bmp")).lastModified(), QFileInfo(house).lastModified());
    // Has as many characters as "new house", so the size cannot give the change away and the time
    // has to.
    writeFile(house, "NEW HOUSE");
    QFile changed(house);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    // Sets the time a minute ahead, so that it differs from the earlier copy's even when the test
    // runs within one tick of the file system's clock. setFileTime() needs the file to be open.
    ASSERT_TRUE(
        changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    changed.close();
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    EXPECT_EQ(readFile(outputPath("images/house.bmp")), "NEW HOUSE");
}

TEST_F(HtmlReport, RegeneratingOverTheOutputWritesTheSameFiles) {
    writeFile(reportFolder + "/Images/p1.bmp", "photo");
    setSection(2, "<Observations name=\"Observations\"><Component name=\"C\">"
                  "<Narrative name=\"a\" chk=\"yes\" photo=\"p1.bmp\">\u00e9t\u00e9 &amp; \u20ac</Narrative>"
                  "<Narrative name=\"b\" chk=\"yes\">second</Narrative></Component></Observations>");
    // Maps each path below the output folder to its bytes, so one comparison finds missing,
    // additional and changed files.
    const auto files = [&] {
        std::map<QString, QByteArray> contents;
        QDirIterator it(outputPath(""), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            contents[path] = readFile(path);
        }
        return contents;
    };
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    const auto first = files();
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    EXPECT_EQ(files(), first);
    // Guards against a comparison of two empty or nearly empty folders, which would pass as well.
    EXPECT_GT(first.size(), 20u);
}

TEST_F(HtmlReport, OnlyWebAndMailAddressesBecomeLinks) {
    linkEveryWebsite();
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    // With no observation pages the reading list is page 23, as in the report where nothing is
    // checked.
    const QString all = page(23).join('\n');
    for (const QString& site : linkedWebsites())
        EXPECT_TRUE(all.contains("<a href=\"" + site + "\" target=\"_blank\">")) << site.toStdString();
    for (const QString& site : unlinkedWebsites()) {
        // An address that is not linked must still be printed as plain text between two tags.
        EXPECT_TRUE(all.contains(">" + site + "<")) << site.toStdString();
        EXPECT_FALSE(all.contains("href=\"" + site)) << site.toStdString();
    }
}

TEST_F(HtmlReport, RecommendReadingPageAndAttachedDocuments) {
    writeFile(documentsFolder + "/guide.pdf", "guide");
    writeFile(documentsFolder + "/contract one.pdf", "contract");
    // The documents cover the ways an entry can be treated: a link, an included file, an unchecked
    // one, one with fields missing, and an attachment. "Not Applicable" counts as no value for a
    // website or a file.
    docs.documentsList().loadFromData(
        "<Documents>"
        "<Document reference=\"Link\" "
        "chk=\"yes\"><Title>Radon</Title><Topic>Gas</Topic><Publisher>EPA</Publisher>"
        "<ISBN>1-2</ISBN><Cost>$0.00</Cost><Website>https://epa.gov/radon?a=1&amp;b=2</Website>"
        "<File>Not Applicable</File></Document>"
        "<Document reference=\"Include\" "
        "chk=\"yes\"><Title>Guide</Title><Topic>Roofs</Topic><Publisher>P</Publisher>"
        "<ISBN></ISBN><Cost>$1.00</Cost><Website>Not Applicable</Website><File>guide.pdf</File></Document>"
        "<Document reference=\"Include\" chk=\"no\"><Title>Hidden</Title></Document>"
        "<Document reference=\"Include\" "
        "chk=\"yes\"><Title>Short</Title><Topic/><Publisher>P</Publisher></Document>"
        "<Document reference=\"Attach\" "
        "chk=\"yes\"><Title>Contract</Title><Topic>T</Topic><Publisher>P</Publisher>"
        "<ISBN>4</ISBN><Cost>$0.00</Cost><Website>Not Applicable</Website><File>contract "
        "one.pdf</File></Document>"
        "</Documents>");
    prefs.setText(u"RecommendedReading", "Read\r\nthese");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    const auto row = [](const QString& label, const QString& value) {
        return QString("<tr><td width=\"160\" valign=\"top\">%1</td><td valign=\"top\">%2</td></tr>")
            .arg(label, value);
    };
    const QString spacer = "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>";
    // A field without a value drops its own row and no more: "Short" keeps title and publisher.
    // The unchecked document does not appear, and the attached one is not listed on this page.
    const QStringList expected = {"<tr><td colspan=\"2\">Read<br>these</td></tr>",
                                  spacer,
                                  row("Title :  ", "<b>Radon</b>"),
                                  row("Topic :  ", "Gas"),
                                  row("Publisher :  ", "EPA"),
                                  row("ISBN :  ", "1-2"),
                                  row("Cost :  ", "$0.00"),
                                  row("Website :  ",
                                      "<a href=\"https://epa.gov/radon?a=1&amp;b=2\" "
                                      "target=\"_blank\">https://epa.gov/radon?a=1&amp;b=2</a>"),
                                  spacer,
                                  row("Title :  ", "<b>Guide</b>"),
                                  row("Topic :  ", "Roofs"),
                                  row("Publisher :  ", "P"),
                                  row("Cost :  ", "$1.00"), // no ISBN: the fields after it stay
                                  row("File :  ", "<a href=\"Documents/guide.pdf\">guide.pdf</a>"),
                                  spacer,
                                  row("Title :  ", "<b>Short</b>"),
                                  row("Publisher :  ", "P"),
                                  spacer,
                                  "</table>"};
    EXPECT_EQ(page(23).mid(21, expected.size()), expected);
    // Thirteen entries come before this one: cover, index, general information, nine sections and
    // the summary. The attachment's link has its blank written as %20, while the copied file keeps
    // the blank in its name.
    EXPECT_EQ(indexEntries().mid(13),
              QStringList({"Recommend Reading=23", "Contract=Documents/contract%20one.pdf"}));
    EXPECT_TRUE(page(2).contains("<td style=\"padding-right:60;text-align:right\">Attached</td></tr>"));
    EXPECT_EQ(readFile(outputPath("Documents/guide.pdf")), "guide");
    EXPECT_EQ(readFile(outputPath("Documents/contract one.pdf")), "contract");
}

TEST_F(HtmlReport, AFailureStopsTheRunWithItsMessage) {
    // `arrange` breaks one thing before the run, and `message` builds the expected text afterwards
    // from the fixture's current folders. Both take the fixture as an argument because the lambdas
    // capture nothing.
    struct Case {
        const char* what;
        std::function<void(HtmlReport&)> arrange;
        std::function<QString(HtmlReport&)> message;
    };
    const Case cases[] = {
        {"document file missing", [](HtmlReport&) {},
         [](HtmlReport& t) { return "Source file not found: " + t.documentsFolder + "/gone.pdf  "; }},
        {"documents folder missing", [](HtmlReport& t) { QDir(t.documentsFolder).removeRecursively(); },
         [](HtmlReport&) { return QString("Document directory could not be found."); }},
        {"Documents cannot be made",
         [](HtmlReport& t) {
             // A plain file under the folder's name keeps the folder from being created. The
             // output folder has to exist first, or the file could not be written.
             QDir(t.outputPath("Documents")).removeRecursively();
             QDir().mkpath(t.outputPath(""));
             writeFile(t.outputPath("Documents"), "a file in the way");
         },
         [](HtmlReport& t) {
             return "Could not create document directory: " + t.outputPath("Documents") + "  ";
         }},
        {"image set missing", [](HtmlReport& t) { QDir(t.imagesFolder).removeRecursively(); },
         [](HtmlReport&) { return QString("Images directory could not be found."); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the fixture up again for each case, so that a folder removed in one does not spoil
        // the next.
        SetUp();
        // gone.pdf is never written, so the first case needs no arranging. The other cases expect
        // their own messages in spite of it, which means their faults must be met before the
        // missing file is.
        docs.documentsList().loadFromData(
            "<Documents><Document reference=\"Attach\" chk=\"yes\"><Title>T</Title>"
            "<File>gone.pdf</File></Document></Documents>");
        c.arrange(*this);
        const GenerationResult result = run();
        EXPECT_EQ(result.outcome, GenerationResult::Outcome::Stopped);
        EXPECT_EQ(result.message, c.message(*this));
        // The report index page is written only by a run that was not stopped.
        EXPECT_FALSE(QFile::exists(outputPath("index-2.html")));
    }
    // Stands after the loop and so looks at the last case, the missing image set.
    EXPECT_TRUE(QFile::exists(outputPath("index-1.html"))) << "pages written before the stop stay";
}

TEST_F(HtmlReport, CancelWritesTheIndexPageOfWhatWasDone) {
    // Cancels as the exterior step is reported, when the roofing pages 4 and 5 are written and
    // page 6 is not.
    log.cancelAt = "Creating exterior section...";
    EXPECT_EQ(run().outcome, GenerationResult::Outcome::Cancelled);

    // In contrast to a failure, a cancel still writes page 2, listing just the sections that were
    // finished.
    EXPECT_EQ(indexEntries(), QStringList({"Cover Page=1", "Index=2", "General Information=3", "Roofing=4"}));
    EXPECT_TRUE(QFile::exists(outputPath("index-5.html")));
    EXPECT_FALSE(QFile::exists(outputPath("index-6.html")));
    EXPECT_EQ(log.steps.last().text, log.cancelAt) << "nothing is reported after a cancel";
}

TEST_F(HtmlReport, OpensTheCoverPage) {
    FakeDesktop desktop;
    // No report is generated here: openResult() works out the cover page's address from the
    // sources alone and passes it to the desktop as a file URL.
    const HtmlReportGenerator generator(sources());
    generator.openResult(desktop);
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls[0].target, QUrl::fromLocalFile(reportFolder + "/Report/index-1.html").toString());
    EXPECT_EQ(generator.caption(), "Generating HTML Report...");
}
