/*
 * Lists the narratives of one report section as JSON, and ticks or unticks a single narrative.
 * Both commands go through loadSection, which turns the section's name into its number and loads
 * that one file. Listing then walks the XML from categories through components to narratives
 * without an editor. Ticking builds a NarrativeInEditor, which checks that the report may be
 * written, selects the narrative by its path in a SectionEditor and gives that editor the callback
 * that saves the file.
 */
#include "cli/section_commands.h"

#include "cli/orderedjson.h"
#include "cli/report_check.h"
#include "editor/sectioneditor.h"
#include "store/datafolders.h"
#include "store/narrativephotos.h"
#include "store/reportdocuments.h"
#include "store/severity.h"
#include "store/userdata.h"
#include "support/error.h"
#include "support/picture.h"
#include "support/prompter.h"
#include "team/teamreports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavistra::cli {

namespace {

const QCommandLineOption kOn(QStringLiteral("on"), QStringLiteral("tick the narrative"));
const QCommandLineOption kOff(QStringLiteral("off"), QStringLiteral("take the narrative's tick away"));

// 1 to 9 for "roofing" ... "interior".
int sectionNumber(const QString& name) {
    // The name is compared with the section's file name without its extension, and case counts: a
    // file roofing.xml answers to "roofing" but not to "Roofing".
    for (const SectionInfo& info : ReportDocuments::sections())
        if (QFileInfo(info.file).completeBaseName() == name)
            return info.index;
    throw Error(QStringLiteral("Unknown section: ") + name);
}

// `imagesFolder` is the report's Images folder, where a photo's display copy is looked for.
OrderedJson narrativeJson(const Narrative& narrative, const QString& imagesFolder) {
    OrderedJson json = OrderedJson::object();
    json.add(QStringLiteral("name"), OrderedJson::text(narrative.name()));
    json.add(QStringLiteral("chk"), OrderedJson::boolean(narrative.checked()));
    json.add(QStringLiteral("addsum"), OrderedJson::boolean(narrative.addToSummary()));
    json.add(QStringLiteral("style"), OrderedJson::integer(narrative.style()));
    for (Recommendation field :
         {Recommendation::Advise, Recommendation::Location, Recommendation::Priority, Recommendation::Cost}) {
        const QString name = recommendationAttribute(field);
        // An attribute that is absent is left out of the object, while one that is present but
        // empty is written as "", so a reader can tell the two apart.
        if (narrative.element.hasAttribute(name))
            json.add(name, OrderedJson::text(narrative.attribute(name)));
    }
    // Every narrative names its severity, "" for none, so a script need not know which carry one.
    json.add(QString::fromLatin1(kSeverityAttribute),
             OrderedJson::text(severityValue(severityFromValue(narrative.attribute(kSeverityAttribute)))));
    // Each place of a photo in turn ("photo", "caption", then "photo2", "caption2", …), then the sketch:
    // only the attributes the narrative has.
    QStringList pictures;
    for (int place = 1; place <= kMaxNarrativePhotos; ++place)
        pictures << narrativePhotoAttribute(place) << narrativeCaptionAttribute(place);
    pictures << QStringLiteral("sketch") << QStringLiteral("scap");
    for (const QString& name : pictures) {
        if (!narrative.element.hasAttribute(name))
            continue;
        const QString value = narrative.attribute(name);
        // Cutting the five letters of "photo" keeps the place number: "photo2" gives "display2"
        // and "photo" gives "display". Captions and the sketch fail the prefix test and get no
        // display entry.
        json.add(name, OrderedJson::text(value));
        // A photo's display copy, named only where there is one: "display", "display2", ….
        if (name.startsWith(QLatin1String("photo")) && !displayCopyPath(imagesFolder, value).isEmpty())
            json.add(QStringLiteral("display") + name.mid(5), OrderedJson::text(displayCopyName(value)));
    }
    json.add(QStringLiteral("text"), OrderedJson::text(narrative.text()));
    return json;
}

// Builds the tree from the inside out. Each child is moved into its parent, so it must be complete
// by then and is not touched afterwards. The whole text is written at the end, so a failure on the
// way leaves no half-written JSON.
int show(const XmlDocument& section, const QString& reportFolder, Io& io) {
    const QString imagesFolder = QDir(reportFolder).filePath(QStringLiteral("Images"));
    OrderedJson categories = OrderedJson::array();
    for (const XmlElement& category : namedChildren(section.documentElement())) {
        OrderedJson components = OrderedJson::array();
        for (const XmlElement& component : namedChildren(category)) {
            OrderedJson narratives = OrderedJson::array();
            for (const XmlElement& narrative : namedChildren(component))
                narratives.append(narrativeJson(Narrative{narrative}, imagesFolder));
            OrderedJson json = OrderedJson::object();
            json.add(QStringLiteral("name"), OrderedJson::text(component.attribute(QStringLiteral("name"))));
            const QString required = component.attribute(QStringLiteral("required"));
            // Only a null value is written as "no"; an empty but non-null one is kept as it
            // stands.
            json.add(QStringLiteral("required"),
                     OrderedJson::text(required.isNull() ? QStringLiteral("no") : required));
            json.add(QStringLiteral("narratives"), std::move(narratives));
            components.append(std::move(json));
        }
        OrderedJson json = OrderedJson::object();
        json.add(QStringLiteral("name"), OrderedJson::text(category.attribute(QStringLiteral("name"))));
        json.add(QStringLiteral("components"), std::move(components));
        categories.append(std::move(json));
    }
    OrderedJson result = OrderedJson::object();
    result.add(QStringLiteral("section"),
               OrderedJson::text(section.documentElement().attribute(QStringLiteral("name"))));
    result.add(QStringLiteral("categories"), std::move(categories));
    io.out << result.toText() << "\n";
    return 0;
}

// The section document of a report, loaded: its number, the report's folder and the section's file.
struct LoadedSection {
    // Zero until loadSection fills it in; no section has that number.
    int number = 0;
    QString folder;
    QString file;
};

// The section's name is resolved first, so an unknown section fails before the report is looked
// for. The result holds only the number and the paths: the loaded XML stays in the caller's
// documents, which must live as long as the section is used.
LoadedSection loadSection(ReportDocuments& documents, const QString& report, const QString& section) {
    LoadedSection loaded;
    loaded.number = sectionNumber(section);
    loaded.folder = reportFolder(report);
    loaded.file = QDir(loaded.folder).filePath(ReportDocuments::fileName(loaded.number));
    documents.section(loaded.number).load(loaded.file);
    return loaded;
}

// The row of a list with that caption (the first when several share it).
int rowNamed(const SectionEditor& editor, SectionList list, const QString& name) {
    const QList<SectionRow>& rows = editor.rows(list);
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row].caption == name)
            return row;
    throw Error(QStringLiteral("Not found: ") + name);
}

// Splits on " > " with one space on each side. "Roof > Shingles" gives two names and is refused,
// and so is a path whose caption itself contains " > ", since it gives more than three.
void selectNarrative(SectionEditor& editor, const QString& path) {
    const QStringList names = path.split(QStringLiteral(" > "));
    if (names.size() != 3)
        throw Error(QStringLiteral("PATH names a category, a component and a narrative joined by \" > \"."));
    const std::array lists{SectionList::Categories, SectionList::Components, SectionList::Narratives};
    // Goes from the top down: the rows of a level are read only after the level above has been
    // selected, so the order of the lists above matters.
    for (size_t level = 0; level < lists.size(); ++level)
        editor.selectRow(lists[level], rowNamed(editor, lists[level], names[static_cast<int>(level)]));
}

} // namespace

// An error is thrown through the editor code that raised it, up to the command. Any other message
// is answered Yes without being shown, so questions and warnings of the editor go ahead
// unattended.
PromptAnswer FailingPrompter::show(const PromptMessage& message) {
    if (message.icon == PromptIcon::Error)
        throw Error(message.text);
    return PromptAnswer::Yes;
}

NarrativeInEditor::NarrativeInEditor(const QString& report, const QString& section, const QString& path) {
    const LoadedSection loaded = loadSection(m_documents, report, section);
    m_folder = loaded.folder;
    // A team's report changes only in the folder that holds it.
    UserData data(DataFolders::standard());
    // Done before the editor exists, so a refusal here comes before anything could be saved.
    TeamReports(data).requireWritable(m_folder);
    // The callback keeps its own copy of the file path, because loaded ends with this constructor.
    // It also captures this, so the object must stay where it was built; the unique_ptr member
    // rules out copying, and the declared destructor keeps a move from being generated.
    m_editor = std::make_unique<SectionEditor>(
        m_documents, [this, file = loaded.file](int document) { m_documents.document(document).save(file); },
        m_prompter);
    // The section must be shown before the path is looked up in the editor's rows.
    m_editor->showSection(loaded.number);
    selectNarrative(*m_editor, path);
}

// Defined here because unique_ptr needs the complete SectionEditor to delete it, and the header
// only declares that class. The editor is the last member and so is destroyed first, before the
// documents and the prompter it was given.
NarrativeInEditor::~NarrativeInEditor() = default;

// A const object at namespace scope is private to its file unless declared extern; the header's
// declaration is what lets other files share these two.
const Argument kSection{
    QStringLiteral("SECTION"),
    QStringLiteral(
        "roofing, exterior, structure, electrical, heating, cooling, insulation, plumbing or interior")};
const Argument kNarrativePath{QStringLiteral("PATH"), QStringLiteral("\"Category > Component > Narrative\"")};

SectionShow::SectionShow()
    : Subcommand(QStringLiteral("section show"), QStringLiteral("list a section's narratives as JSON"),
                 {{kReportOrFolder, kSection}, {}}) {}

int SectionShow::run(const QCommandLineParser& parser, Io& io) const {
    ReportDocuments documents;
    const QStringList arguments = parser.positionalArguments();
    // Indexing needs no check: execute calls run only when the number of arguments matches the
    // syntax.
    const LoadedSection loaded = loadSection(documents, arguments[0], arguments[1]);
    return show(documents.section(loaded.number), loaded.folder, io);
}

SectionTick::SectionTick()
    : Subcommand(QStringLiteral("section tick"),
                 QStringLiteral("tick a section's narrative or take its tick away"),
                 {{kReportOrFolder, kSection, kNarrativePath}, {{{kOn, kOff}, true}}}) {}

// Ticks through the section editor, as the page does.
int SectionTick::run(const QCommandLineParser& parser, Io& io) const {
    const QStringList arguments = parser.positionalArguments();
    NarrativeInEditor narrative(arguments[0], arguments[1], arguments[2]);
    SectionEditor& editor = narrative.editor();
    // The syntax demands exactly one of --on and --off, so a missing --on means --off.
    const bool on = parser.isSet(kOn);
    const int row = editor.selectedRow(SectionList::Narratives);
    // A narrative already in the wanted state is not set again; the line below is printed either
    // way.
    if (editor.rows(SectionList::Narratives)[row].checked != on)
        editor.setNarrativeChecked(row, on);
    io.out << arguments[2] << ": " << (on ? "checked" : "unchecked") << "\n";
    return 0;
}

} // namespace tavistra::cli
