// The shipped master templates and image set: every report starts from these files, and the program
// writes into the general document's elements and reads the section documents without checking that
// what it needs is there. These tests hold the shipped data to what the program relies on.
#include "store/vocabularies.h"
#include "store/xmldocument.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// Failure messages show texts, not bytes.
std::string str(const QString& text) {
    return text.toStdString();
}
std::string str(const QStringList& list) {
    return list.join(", ").toStdString();
}

// Joins the name onto the shipped Templates folder and does not check that the file exists; a
// wrong name shows up when the caller loads or reads the path.
QString templatePath(const QString& file) {
    return test::resourcesDir() + "/Templates/" + file;
}

// Every text and attribute value below an element, with where it was found.
void collectTexts(const XmlElement& element, const QString& where, QList<QPair<QString, QString>>& out) {
    // The path grows by one tag per level, starting from an empty string at the root. An attribute
    // `a` on element `X` under root `R` is reported as "/R/X@a", so a failure can be found in the
    // template by hand.
    const QString here = where + "/" + element.name();
    // Null means the element has no text of its own, as with a pure container. An empty but
    // non-null text is still listed, which does no harm to a search for brackets.
    if (!element.value().isNull())
        out.append({here, element.value()});
    // The wrapper's attribute() needs a name, so the walk goes to the pugixml node underneath to
    // reach attributes that no test knows about.
    for (const pugi::xml_attribute& a : element.node().attributes())
        out.append({here + "@" + QString::fromUtf8(a.name()), QString::fromUtf8(a.value())});
    for (const XmlElement& child : element.children())
        collectTexts(child, here, out);
}

// Works on parsed values, so the brackets of the markup itself do not count; a hit means that a
// text or attribute value holds one. It uses EXPECT, so one run lists all offending places in the
// document.
void expectNoAngleBrackets(const XmlDocument& doc) {
    QList<QPair<QString, QString>> texts;
    collectTexts(doc.documentElement(), QString(), texts);
    for (const auto& [where, text] : texts)
        EXPECT_FALSE(text.contains('<') || text.contains('>')) << str(where) << ": " << str(text);
}

// ---------------------------------------------------------------------------------------------------
// General document

TEST(MasterGeneralTemplate, HoldsEveryElementThatANewReportIsFilledInto) {
    XmlDocument doc;
    doc.load(templatePath("general.xml"));
    const XmlElement root = doc.documentElement();

    const QStringList address = {"Addr1", "Addr2", "City", "State", "Zip", "Country"};
    const QStringList clientName = {"Salutation", "Firstname", "Lastname"};
    // Paths are relative to the root element, with "/" between tags. The loops below add the
    // repeated groups: 20 paths here, 6 for the two clients, 12 for the two addresses and 21 for
    // the site make 59.
    QStringList paths = {"Completed",
                         "ReportNo",
                         "Inspection_Date",
                         "Inspection_Time",
                         "Client_Information/Phone",
                         "Client_Information/Moblile",
                         "Client_Information/EmailAddress",
                         "Client_Information/Seller_Agent",
                         "Client_Information/Buyer_Agent",
                         "Client_Information/Referred_By",
                         "Client_Information/Booked_By",
                         "InspectorInfo/InspectorName",
                         "InspectorInfo/InspectionFee",
                         "InspectorInfo/InspectionTaxes",
                         "InspectorInfo/PaymentMethod",
                         "InspectorInfo/PaymentStatus",
                         "InspectorInfo/PaymentNote",
                         "InspectorInfo/InspectorNote",
                         "Summary/Comments",
                         "Summary/OverallRating"};
    // One pass adds the same tag for both clients: "Lastname" gives Client1/Lastname and
    // Client2/Lastname. The second client therefore needs the same elements as the first.
    for (const QString& tag : clientName)
        paths << "Client_Information/Client1/" + tag << "Client_Information/Client2/" + tag;
    for (const QString& tag : address)
        paths << "Client_Information/Address/" + tag << "Site_Information/Address/" + tag;
    for (const char* tag :
         {"Occupied",    "HouseSize", "YearBuilt",      "MLS",         "Construction", "Furnished",
          "Style",       "Stories",   "Foundation",     "Orientation", "Climate",      "LastRainSnow",
          "Temperature", "Humidity",  "SoilConditions", "Celcius",     "Fahrenheit",   "StartTime",
          "EndTime",     "Photo",     "Comments"})
        paths << QString("Site_Information/") + tag;

    for (const QString& path : paths) {
        // Follows the path one tag at a time. Once a step finds nothing, the null element is
        // carried through the remaining tags instead of being searched, and the assertion after
        // the loop names the full path.
        XmlElement element = root;
        for (const QString& tag : path.split('/'))
            element = element ? element.findChild(tag) : element;
        // Fatal, because the value checks below would say nothing useful about an element that
        // does not exist. The first missing path ends the test.
        ASSERT_FALSE(element.isNull()) << "missing " << str(path);
        // A new report starts blank, and a non-empty start time would be kept instead of the appointment's.
        if (path == "Completed") {
            EXPECT_EQ(str(element.value()), "No");
        } else {
            EXPECT_TRUE(element.value().isEmpty()) << str(path) << " is not empty";
        }
    }
    expectNoAngleBrackets(doc);
}

TEST(MasterGeneralTemplate, ListsTheTenPeoplePresentByName) {
    XmlDocument doc;
    doc.load(templatePath("general.xml"));
    const XmlElement people = doc.documentElement().findChild("Site_Information").findChild("People_Present");
    ASSERT_FALSE(people.isNull());

    QStringList names;
    for (const XmlElement& person : people.children())
        names << person.attribute("name");
    // Comparing the joined names checks their order and number along with the spelling, and a
    // failure prints both lists as readable text.
    EXPECT_EQ(str(names), str(QStringList{"Home Owner", "Owners Spouse", "Owners Children", "Seller Agent",
                                          "Buyer Agent", "Purchaser", "Purchaser Spouse",
                                          "Purchaser Children", "Neighbour / Friends", "Nobody"}));
}

// ---------------------------------------------------------------------------------------------------
// Section documents

struct Section {
    // File name inside the Templates folder. Its part before the dot also becomes the suffix of
    // the test name.
    const char* file;
    // Must equal the `name` attribute of the document's root exactly, including case and the
    // spaces around a slash.
    const char* title;
};

// Drives both the per-section tests and the search for repeated texts across sections. A section
// added here is covered by both; one left out is checked by neither.
const Section kSections[] = {
    {"roofing.xml", "Roofing"},
    {"exterior.xml", "Exterior"},
    {"structure.xml", "Structure"},
    {"electrical.xml", "Electrical"},
    {"heating.xml", "Heating"},
    {"cooling.xml", "Cooling / Heat Pumps"},
    {"insulation.xml", "Insulation / Ventilation"},
    {"plumbing.xml", "Plumbing"},
    {"interior.xml", "Interior"},
};

// Counts that keep a template useful to an inspector: a scope to report, real choices to tick and
// enough prepared findings per component.
struct CategoryRule {
    // Tag of the category element below the root, also compared when a rule applies to one
    // category only.
    const char* name;
    int minComponents;
    int minNarrativesPerComponent;
    // Least number of narratives in the whole category, summed over its components. For
    // Description (5 x 4 = 20) and Observations (6 x 4 = 24) it equals the product of the two
    // minimums above; for General and Limitations it asks for more than the 1 x 1 they imply.
    int minNarratives;
    // Attributes that each narrative of the category must have, even if their value is empty.
    QStringList extraAttributes;
};

// Listing "addsum" does more than require the attribute: it also switches on the recommendation,
// bold and summary checks in the item test. Observations is the one category that lists it.
const CategoryRule kCategories[] = {
    {"General", 1, 1, 2, {}},
    {"Description", 5, 4, 20, {}},
    {"Limitations", 1, 1, 5, {"photo", "caption"}},
    {"Observations", 6, 4, 24, {"advise", "location", "priority", "cost", "photo", "caption", "addsum"}},
};

// GoogleTest finds this overload through the namespace of Section, so it has to stay beside the
// type. Without it a failing parameter is printed as raw bytes.
void PrintTo(const Section& section, std::ostream* os) {
    *os << section.file;
}

// Exact lower-case match, so "Yes", "1" and an empty value are all refused.
bool isFlag(const QString& value) {
    return value == "yes" || value == "no";
}

// A narrative longer than this reads as an essay in the report.
constexpr int kMaxNarrativeLength = 600;

// The recommendation fields of an observation with the suggestions the section editor offers; a
// suggested value outside them would not match the editor's list or the guide printed in the report.
struct RecommendationField {
    // Attribute of the narrative that holds the chosen value.
    const char* attribute;
    const QStringList& items;
};

// The lists come from the same vocabulary functions that the program's own code uses, so a changed
// vocabulary is tested against the templates at once. The entries refer to those lists and do not
// copy them.
const RecommendationField kRecommendationFields[] = {
    {"advise", recommendations()},
    {"location", locations()},
    {"priority", priorities()},
    {"cost", costClasses()},
};

class SectionTemplate : public ::testing::TestWithParam<Section> {
protected:
    // GoogleTest builds a new fixture for each test and parameter, so each one reads its template
    // afresh and cannot see changes made by another.
    void SetUp() override { doc.load(templatePath(GetParam().file)); }
    XmlDocument doc;
};

TEST_P(SectionTemplate, HasTitleAndTheFourReportedCategories) {
    const XmlElement root = doc.documentElement();
    EXPECT_EQ(str(root.attribute("name")), GetParam().title);
    // Presence is tested apart from emptiness, because a null string also counts as empty and a
    // missing attribute could slip through the second check alone.
    EXPECT_TRUE(root.hasAttribute("reportno"));
    EXPECT_TRUE(root.attribute("reportno").isEmpty());

    QStringList tags, names;
    for (const XmlElement& category : root.children()) {
        tags << category.name();
        names << category.attribute("name");
    }
    // The joined text fixes the order as well as the set: a fifth category, a missing one or two
    // swapped ones fail here.
    EXPECT_EQ(str(tags), "General, Description, Limitations, Observations");
    EXPECT_EQ(str(names), str(tags));
    expectNoAngleBrackets(doc);
}

TEST_P(SectionTemplate, EveryItemIsNamedAndCarriesValidAttributes) {
    for (const CategoryRule& rule : kCategories) {
        const XmlElement category = doc.documentElement().findChild(rule.name);
        // Ends the test for this section, since a missing category leaves no components to examine
        // and the counts below would only repeat the same failure.
        ASSERT_FALSE(category.isNull()) << rule.name;
        const QList<XmlElement> components = category.children();
        EXPECT_GE(components.size(), rule.minComponents) << rule.name;

        int narratives = 0;
        for (const XmlElement& component : components) {
            // Prefix for the messages, such as "Observations/Furnace"; the narrative's name is
            // added to it further down.
            const std::string where = std::string(rule.name) + "/" + str(component.attribute("name"));
            EXPECT_FALSE(component.attribute("name").isEmpty()) << where;
            EXPECT_TRUE(isFlag(component.attribute("required"))) << where;
            // The hint box shows these while the inspector chooses; an empty one leaves them guessing.
            EXPECT_FALSE(component.attribute("system").trimmed().isEmpty()) << where << " has no system";
            EXPECT_FALSE(component.attribute("hint").trimmed().isEmpty()) << where << " has no hint";
            EXPECT_GE(component.childCount(), rule.minNarrativesPerComponent) << where;

            int ticked = 0;
            for (const XmlElement& narrative : component.children()) {
                const std::string item = where + "/" + str(narrative.attribute("name"));
                ++narratives;
                EXPECT_FALSE(narrative.attribute("name").isEmpty()) << item;
                EXPECT_FALSE(narrative.value().trimmed().isEmpty()) << item;
                EXPECT_LE(narrative.value().size(), kMaxNarrativeLength) << item;
                bool numeric = false;
                // toInt returns 0 for a missing or non-numeric value, and 0 lies within the
                // permitted range. The `numeric` flag is what tells a real 0 from a failed
                // conversion.
                const int style = narrative.attribute("style").toInt(&numeric);
                EXPECT_TRUE(numeric && style >= 0 && style <= 7) << item;
                EXPECT_TRUE(isFlag(narrative.attribute("chk"))) << item;
                // Adds 1 for "yes" and 0 for anything else. The total is judged after the loop, by
                // the rule of the category.
                ticked += narrative.attribute("chk") == "yes";
                for (const QString& extra : rule.extraAttributes)
                    EXPECT_TRUE(narrative.hasAttribute(extra)) << item << " lacks " << str(extra);
                if (rule.extraAttributes.contains("addsum")) {
                    EXPECT_EQ(str(narrative.attribute("addsum")), "no") << item;
                    // A safety finding stands out in the report.
                    if (narrative.attribute("advise") == "Safety Issue") {
                        // The lowest bit of the style is bold, so 1, 3, 5 and 7 pass and 0, 2, 4
                        // and 6 fail.
                        EXPECT_TRUE(style & 1) << item << " is a safety finding but not bold";
                    }
                    for (const RecommendationField& field : kRecommendationFields) {
                        const QString value = narrative.attribute(field.attribute);
                        // An empty field is allowed, as a finding need not suggest a value for
                        // each of the four. A filled one must match a list entry exactly,
                        // including case and spaces.
                        EXPECT_TRUE(value.isEmpty() || field.items.contains(value))
                            << item << ": " << field.attribute << " " << str(value);
                    }
                }
            }
            // The scope is always reported; a description offers at most one typical choice;
            // an observation is ticked only when the inspector finds the condition.
            if (QString(rule.name) == "General") {
                // Limitations has no branch here: its narratives may be ticked or not.
                EXPECT_EQ(ticked, component.childCount()) << where;
            } else if (QString(rule.name) == "Description") {
                EXPECT_LE(ticked, 1) << where;
            } else if (QString(rule.name) == "Observations") {
                EXPECT_EQ(ticked, 0) << where;
            }
        }
        EXPECT_GE(narratives, rule.minNarratives) << rule.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, SectionTemplate, ::testing::ValuesIn(kSections),
    [](const ::testing::TestParamInfo<Section>& param) {
        // Cuts "roofing.xml" down to "roofing". GoogleTest accepts only letters, digits and
        // underscores in a parameter name, so the dot could not stay.
        return std::string(param.param.file).substr(0, std::string(param.param.file).find('.'));
    });

TEST(SectionTemplates, OfferEnoughNarrativesAndNoTwoAlike) {
    // Shared by all sections and categories, so a text in roofing also blocks its twin in
    // interior. The message names the later of the two places, in the order of kSections.
    QSet<QString> seen;
    int total = 0, observations = 0, recommended = 0;
    for (const Section& section : kSections) {
        XmlDocument doc;
        doc.load(templatePath(section.file));
        for (const XmlElement& category : doc.documentElement().children())
            for (const XmlElement& component : category.children())
                for (const XmlElement& narrative : component.children()) {
                    ++total;
                    // Runs of white space become one space and case is dropped, so "Clean
                    // the\nGutters" and "clean the gutters" count as the same text.
                    const QString text = narrative.value().simplified().toLower();
                    EXPECT_FALSE(seen.contains(text)) << section.file << ": repeated text: " << str(text);
                    seen.insert(text);
                    if (category.name() == "Observations") {
                        ++observations;
                        recommended += !narrative.attribute("advise").isEmpty();
                    }
                }
    }
    // Well above what the per-category minimums guarantee: 2 + 20 + 5 + 24 = 51 for a section, or
    // 459 for nine.
    EXPECT_GE(total, 1000);
    // A ticked finding should mostly arrive with its recommendation already filled in.
    EXPECT_GE(recommended * 10, observations * 7) << recommended << " of " << observations;
}

// ---------------------------------------------------------------------------------------------------
// The template script: the shipped files are its output, and it refuses data that break a rule.

struct ScriptRun {
    // Stays -1 when the script could not be started, ran out of time or crashed, which keeps those
    // cases apart from the 0 and 1 that the tests expect.
    int exitCode = -1;
    QString err;
};

QString sourceDir() {
    return QStringLiteral(TAVISTRA_SOURCE_DIR);
}

// Runs the script with python3 from the search path and waits for it. The arguments are passed as
// a list without a shell, so folders with spaces need no quoting.
ScriptRun runTemplateScript(const QString& dataDir, const QString& outDir) {
    QProcess process;
    process.start("python3",
                  {sourceDir() + "/scripts/make-templates.py", "--data", dataDir, "--out", outDir});
    // Also false when python3 cannot be started. The result then has an empty error text, so a
    // failure with no message points to the interpreter or the two-minute limit.
    if (!process.waitForFinished(120000))
        return {};
    // The exit code has no meaning after a crash, so the exit status is looked at first.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// Gives an empty array when the file cannot be opened. A template that the script did not write
// therefore compares as different from a shipped file with content.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A copy of the shipped section data that a case can plant a fault in.
class TemplateData {
public:
    // Creates and fills the data folder but leaves the output folder alone. The refusal tests
    // depend on that: if the output folder exists afterwards, the script made it.
    TemplateData() {
        const QDir source(sourceDir() + "/scripts/templates");
        QDir().mkpath(dataDir());
        for (const QString& name : source.entryList({"*.txt"}, QDir::Files))
            QFile::copy(source.filePath(name), dataDir() + "/" + name);
    }
    QString dataDir() const { return m_dir.filePath("data"); }
    QString outDir() const { return m_dir.filePath("out"); }
    QString sectionPath(const QString& file) const { return dataDir() + "/" + file + ".txt"; }
    QString read(const QString& file) const { return QString::fromUtf8(fileBytes(sectionPath(file))); }
    // Replaces the whole file. A failed ASSERT leaves this function only, so the calling test
    // carries on with the failure recorded.
    void write(const QString& file, const QString& text) const {
        QFile out(sectionPath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
    }
    void append(const QString& file, const QString& text) const { write(file, read(file) + text); }

private:
    // Removed with everything in it when the object goes, so the object must outlive both the
    // script run and the reading of its output.
    QTemporaryDir m_dir;
};

TEST(TemplateScript, RegeneratesTheShippedTemplatesByteForByte) {
    TemplateData data;
    const ScriptRun run = runTemplateScript(data.dataDir(), data.outDir());
    ASSERT_EQ(run.exitCode, 0) << str(run.err);
    const QStringList files = QDir(test::resourcesDir() + "/Templates").entryList({"*.xml"}, QDir::Files);
    // The nine section documents plus general.xml and documents.xml.
    EXPECT_EQ(files.size(), 11);
    // Compared inside EXPECT_TRUE so that a difference prints the file name and not the full
    // contents of two templates.
    for (const QString& file : files)
        EXPECT_TRUE(fileBytes(data.outDir() + "/" + file) == fileBytes(templatePath(file)))
            << str(file) << " differs from what the script makes of scripts/templates";
}

struct PlantedFault {
    // Becomes the last part of the test name, so it may hold only letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    // Name of a section data file without folder or ".txt", as TemplateData takes it.
    const char* file;
    // Replaces the first occurrence of `find` with `replace`; an empty `find` appends `replace`.
    // "{long}" in `replace` stands for a text of more than 600 characters.
    const char* find;
    const char* replace;
    // A part of the error output is enough; the script may print more around it.
    const char* message;
};

// Each `find` is quoted from the shipped data and must be updated when that text changes. An empty
// `replace` deletes the line, as in ComponentWithoutHint. The first two cases differ by one word,
// "ground" against "soil", to hold the exact and the near comparison apart.
const PlantedFault kFaults[] = {
    {"RepeatedText", "interior", "",
     "\n> Planted\nsystem: s\nhint: h\n- Copy | rec: repair | sev: repair\n"
     "Gutters are clogged with leaves and debris. Water overflows the gutters and soaks the ground at the "
     "foundation, and can back up under the roof edge. Clean the gutters at least twice a year.\n",
     "same text as roofing/Observations/Gutters and Downspouts/Clogged gutters"},
    {"NearlyRepeatedText", "interior", "",
     "\n> Planted\nsystem: s\nhint: h\n- Near copy | rec: repair | sev: repair\n"
     "Gutters are clogged with leaves and debris. Water overflows the gutters and soaks the soil at the "
     "foundation, and can back up under the roof edge. Clean the gutters at least twice a year.\n",
     "nearly the same text as roofing/Observations/Gutters and Downspouts/Clogged gutters"},
    {"ComponentWithoutHint", "roofing",
     "hint: Tick the main material; describe secondary roof areas in the narrative.\n", "",
     "Description/Roof Covering has no hint"},
    {"ComponentWithoutSystem", "plumbing", "system: Conditions found in the gas piping and meter.\n", "",
     "Observations/Fuel Piping has no system"},
    {"ObservationWithoutRecommendation", "heating", "- Dirty filter | rec: repair; now; <100",
     "- Dirty filter", "Observations/Furnace/Dirty filter has no rec"},
    {"RecommendationOutsideTheList", "heating", "- Dirty filter | rec: repair; now; <100",
     "- Dirty filter | rec: repair; soon; <100", "unknown priority 'soon'"},
    {"NarrativeTooLong", "cooling", "", "- Long | rec: monitor\n{long}\n", "longer than 600 characters"},
    {"SafetyFindingNotBold", "electrical", "- Open knockouts | bold | rec: safety",
     "- Open knockouts | rec: safety",
     "Observations/Distribution Panel/Open knockouts: a safety finding is bold"},
    {"ObservationWithoutSeverity", "heating", "- Dirty filter | rec: repair; now; <100 | sev: maintenance",
     "- Dirty filter | rec: repair; now; <100", "Observations/Furnace/Dirty filter has no sev"},
    {"SeverityOutsideTheList", "heating", "| sev: maintenance", "| sev: minor", "unknown severity 'minor'"},
    {"BoldFindingNotSafety", "plumbing", "- Open drain pipe | bold | rec: repair; now; <100 | sev: safety",
     "- Open drain pipe | bold | rec: repair; now; <100 | sev: repair",
     "Open drain pipe: a bold finding is a safety finding"},
    {"SafetySeverityNotBold", "heating", "- Dirty filter | rec: repair; now; <100 | sev: maintenance",
     "- Dirty filter | rec: repair; now; <100 | sev: safety",
     "Observations/Furnace/Dirty filter: a safety finding is bold"},
    {"HintInTheNarrativeText", "plumbing", "- Polybutylene | hint: Gray flexible plastic pipe",
     "- Polybutylene\nhint: Gray flexible plastic pipe", "a hint in the narrative's text reaches the client"},
};

void PrintTo(const PlantedFault& fault, std::ostream* os) {
    *os << fault.name;
}

class TemplateScriptRefuses : public ::testing::TestWithParam<PlantedFault> {};

TEST_P(TemplateScriptRefuses, PlantedFaultAndWritesNothing) {
    const PlantedFault& fault = GetParam();
    TemplateData data;
    QString text = data.read(fault.file);
    // "Long text. " has 11 characters, and 61 of them make 671, past the limit of 600. Entries
    // without the placeholder are left as they are.
    const QString replace =
        QString::fromUtf8(fault.replace).replace("{long}", QString("Long text. ").repeated(61));
    if (QString(fault.find).isEmpty()) {
        text += replace;
    } else {
        // Without this stop, an outdated `find` would leave the data unchanged and the script
        // would rightly accept them, which would look like a broken rule in the script.
        ASSERT_TRUE(text.contains(fault.find)) << "the shipped data no longer hold: " << fault.find;
        // Only the first occurrence is replaced. The length is taken from the QString, in the same
        // units as indexOf, and not from the bytes of the literal.
        text.replace(text.indexOf(fault.find), QString(fault.find).size(), replace);
    }
    data.write(fault.file, text);

    const ScriptRun run = runTemplateScript(data.dataDir(), data.outDir());
    // Python also exits with 1 on an uncaught exception, so the code alone does not prove a
    // refusal; the expected message in the next check does.
    EXPECT_EQ(run.exitCode, 1) << str(run.err);
    EXPECT_TRUE(run.err.contains(fault.message)) << str(run.err);
    EXPECT_FALSE(QDir(data.outDir()).exists()) << "templates were written from refused data";
}

INSTANTIATE_TEST_SUITE_P(Planted, TemplateScriptRefuses, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<PlantedFault>& param) {
                             return param.param.name;
                         });

// ---------------------------------------------------------------------------------------------------
// Documents list

TEST(MasterDocumentsTemplate, OffersLinkedReadingInTheStoredFieldOrder) {
    XmlDocument doc;
    doc.load(templatePath("documents.xml"));
    const XmlElement root = doc.documentElement();
    EXPECT_TRUE(root.hasAttribute("reportno"));
    EXPECT_TRUE(root.attribute("reportno").isEmpty());

    const QList<XmlElement> documents = root.children();
    EXPECT_GE(documents.size(), 8);
    // Titles must be unique within the list. They also serve as the place named in the failure
    // messages.
    QSet<QString> titles;
    for (const XmlElement& document : documents) {
        const QString title = document.childValue("Title");
        const std::string where = str(title);
        EXPECT_FALSE(title.isEmpty());
        EXPECT_FALSE(titles.contains(title)) << where;
        titles.insert(title);
        EXPECT_EQ(str(document.name()), "Document") << where;
        EXPECT_EQ(str(document.attribute("reference")), "Link") << where;
        EXPECT_EQ(str(document.attribute("chk")), "no") << where;

        QStringList tags;
        for (const XmlElement& child : document.children())
            tags << child.name();
        // Compares the tags in sequence, so a swapped, extra or missing field fails even when the
        // values checked below are right.
        EXPECT_EQ(str(tags), "Title, Topic, Publisher, ISBN, Cost, Website, File") << where;
        EXPECT_FALSE(document.childValue("Topic").isEmpty()) << where;
        EXPECT_FALSE(document.childValue("Publisher").isEmpty()) << where;
        EXPECT_EQ(str(document.childValue("Cost")), "$0.00") << where;
        EXPECT_TRUE(document.childValue("Website").startsWith("https://")) << where;
        EXPECT_EQ(str(document.childValue("File")), "Not Applicable") << where;
    }
    expectNoAngleBrackets(doc);
}

// ---------------------------------------------------------------------------------------------------
// Image set

struct Picture {
    QString file;
    // The bytes the file must start with; they also select the extra check for bitmaps.
    QByteArray magic;
};

QList<Picture> imageSet() {
    // "GIF8" is the common start of both GIF variants, GIF87a and GIF89a. The JPEG marker is raw
    // bytes and not text, so its length is given.
    const QByteArray gif("GIF8"), bmp("BM"), jpeg("\xFF\xD8", 2);
    QList<Picture> set = {{"house_sm.gif", gif},    {"next-normal.gif", gif}, {"next-hover.gif", gif},
                          {"next-hot.gif", gif},    {"back-normal.gif", gif}, {"back-hover.gif", gif},
                          {"back-hot.gif", gif},    {"index.gif", gif},       {"sr5.jpg", jpeg},
                          {"generichouse.bmp", bmp}};
    // Adds sr1.bmp to sr10.bmp to the ten fixed entries, 20 pictures in all. Rating 5 exists
    // twice, as a JPEG above and as a bitmap here.
    for (int rating = 1; rating <= 10; ++rating)
        set.append({QString("sr%1.bmp").arg(rating), bmp});
    return set;
}

TEST(ImageSet, EveryPictureIsPresentInItsFormatAndReadable) {
    for (const Picture& picture : imageSet()) {
        const QString path = test::resourcesDir() + "/Images/" + picture.file;
        const std::string name = str(picture.file);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith(picture.magic)) << name;
        // Rating pictures and the house picture are 24-bit Windows bitmaps, which every viewer reads.
        if (picture.magic == "BM") {
            // The next check reads bytes 28 and 29, so a shorter file has to stop the test before
            // that.
            ASSERT_GE(bytes.size(), 30) << name;
            // The bitmap header keeps the bits per pixel there, low byte first: 24 and 0 give 24 |
            // 0 << 8 = 24. The casts matter where char is signed, since a byte above 127 would
            // otherwise turn negative and spoil the result.
            EXPECT_EQ(static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8, 24)
                << name;
        }
        // The first bytes show only what the file claims to be. Decoding it with Qt also catches a
        // truncated or damaged header, and needs Qt's support for GIF and JPEG where the tests
        // run.
        EXPECT_FALSE(QImage(path).isNull()) << name;
    }
}

} // namespace
} // namespace tavistra
