/*
 * Checks the in-memory report documents: their fixed file order, the walk over a section, the
 * read-only view of the general document, and a round trip through a folder. The first three tests
 * work on static tables and literal XML, while the last writes to a temporary directory and reads
 * back through a second object, so nothing can pass from memory alone.
 */
#include "store/reportdocuments.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra;

TEST(ReportDocuments, FileNamesInTheirFixedOrder) {
    EXPECT_EQ(ReportDocuments::fileNames(),
              QStringList({"general.xml", "roofing.xml", "exterior.xml", "structure.xml", "electrical.xml",
                           "heating.xml", "cooling.xml", "insulation.xml", "plumbing.xml", "interior.xml",
                           "documents.xml"}));
    // A file's place in the list is its document index: general.xml is 0, plumbing.xml is 8.
    EXPECT_EQ(ReportDocuments::tempFileName(8), "plumbing.~xml");
    EXPECT_EQ(ReportDocuments::tempFileName(ReportDocuments::kGeneral), "general.~xml");
    // sections() leaves out the general document, so its positions run one behind the document
    // indexes: cooling.xml is document 6 but entry 5 here.
    EXPECT_EQ(ReportDocuments::sections()[5].caption, "Cooling / Heat Pumps");
    EXPECT_EQ(ReportDocuments::sections()[6].caption, "Insulation / Ventilation");
}

TEST(ReportDocuments, WalkListsOnlyNamedItemsInOrder) {
    XmlDocument section;
    section.loadFromData(
        "<S name=\"Roofing\">stray<!-- c -->"
        "<Description name=\"Description\">"
        "<Component name=\"Roof\"><Narrative name=\"n1\" style=\"5\" chk=\"yes\">a</Narrative>"
        "<NoName>x</NoName><Narrative name=\"n2\" style=\"9\" chk=\"Yes\">b</Narrative></Component>"
        "<Component>unnamed</Component></Description>"
        "<Observations name=\"Observations\"/></S>");
    QStringList seen;
    walkSection(section,
                {[&](const XmlElement& c) { seen << "cat:" + c.attribute("name"); },
                 [&](const XmlElement&, const XmlElement& c) { seen << "comp:" + c.attribute("name"); },
                 [&](const XmlElement&, const XmlElement&, const Narrative& n) {
                     // Style 5 is kept while 9 reads as 0, and chk counts only in lower case:
                     // "yes" gives 1, "Yes" gives 0.
                     seen << QString("nar:%1:%2:%3").arg(n.name()).arg(n.style()).arg(n.checked());
                 }});
    EXPECT_EQ(seen,
              QStringList({"cat:Description", "comp:Roof", "nar:n1:5:1", "nar:n2:0:0", "cat:Observations"}));
    EXPECT_EQ(categoryOfKind(section, "Observations").attribute("name"), "Observations");
    EXPECT_TRUE(categoryOfKind(section, "Limitations").isNull());
}

TEST(ReportDocuments, GeneralInfoReadsWithoutCreating) {
    XmlDocument general;
    general.loadFromData(
        "<General><Completed>YES</Completed><Client_Information><Client1><Firstname>Ann</Firstname>"
        "</Client1></Client_Information><Site_Information><Address><City>Kingston</City></Address>"
        "</Site_Information></General>");
    const GeneralInfo info(general);
    EXPECT_TRUE(info.completed());
    EXPECT_EQ(info.client(1).childValue("Firstname"), "Ann");
    EXPECT_TRUE(info.client(2).isNull());
    EXPECT_EQ(info.siteAddress().childValue("City"), "Kingston");
    EXPECT_TRUE(info.peoplePresent().isNull());
    EXPECT_TRUE(info.overallRating().isNull());
    // The lookups above must answer with null elements and leave the document unchanged.
    EXPECT_TRUE(general.documentElement().findChild("Summary").isNull());
    EXPECT_EQ(peoplePresentNames().size(), 10);
}

TEST(ReportDocuments, SaveAndLoadAFolder) {
    QTemporaryDir dir;
    ReportDocuments docs;
    // Each document carries its own index, so two files swapped on the way would show.
    for (int i = 0; i < ReportDocuments::kCount; ++i)
        docs.document(i).createDocumentElement("Doc").setAttribute("n", QString::number(i));
    docs.saveFolder(dir.path());
    ReportDocuments again;
    again.loadFolder(dir.path());
    for (int i = 0; i < ReportDocuments::kCount; ++i)
        EXPECT_EQ(again.document(i).documentElement().attribute("n"), QString::number(i));
    // Unlike sections(), section() takes the document index, so 9 is interior.xml.
    EXPECT_EQ(again.section(9).fileName(), dir.filePath("interior.xml"));
}
