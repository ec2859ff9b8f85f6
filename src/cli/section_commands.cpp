#include "cli/section_commands.h"

#include "cli/orderedjson.h"
#include "cli/report_check.h"
#include "editor/sectioneditor.h"
#include "store/datafolders.h"
#include "store/reportdocuments.h"
#include "support/error.h"
#include "support/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavistra::cli {

namespace {

const QString kUsage = QStringLiteral(
    "Usage: tavistra-cli section show REPORT SECTION | section tick REPORT SECTION PATH --on|--off\n"
    "  REPORT is a report number or a report folder; SECTION is roofing ... interior;\n"
    "  PATH is \"Category > Component > Narrative\"");

OrderedJson narrativeJson(const Narrative& narrative) {
    OrderedJson json = OrderedJson::object();
    json.add(QStringLiteral("name"), OrderedJson::text(narrative.name()));
    json.add(QStringLiteral("chk"), OrderedJson::boolean(narrative.checked()));
    json.add(QStringLiteral("addsum"), OrderedJson::boolean(narrative.addToSummary()));
    json.add(QStringLiteral("style"), OrderedJson::integer(narrative.style()));
    for (Recommendation field :
         {Recommendation::Advise, Recommendation::Location, Recommendation::Priority, Recommendation::Cost}) {
        const QString name = recommendationAttribute(field);
        if (narrative.element.hasAttribute(name))
            json.add(name, OrderedJson::text(narrative.attribute(name)));
    }
    for (const char* picture : {"photo", "caption", "sketch", "scap"}) {
        const QString name = QString::fromLatin1(picture);
        if (narrative.element.hasAttribute(name))
            json.add(name, OrderedJson::text(narrative.attribute(name)));
    }
    json.add(QStringLiteral("text"), OrderedJson::text(narrative.text()));
    return json;
}

int show(const XmlDocument& section, Io& io) {
    OrderedJson categories = OrderedJson::array();
    for (const XmlElement& category : namedChildren(section.documentElement())) {
        OrderedJson components = OrderedJson::array();
        for (const XmlElement& component : namedChildren(category)) {
            OrderedJson narratives = OrderedJson::array();
            for (const XmlElement& narrative : namedChildren(component))
                narratives.append(narrativeJson(Narrative{narrative}));
            OrderedJson json = OrderedJson::object();
            json.add(QStringLiteral("name"), OrderedJson::text(component.attribute(QStringLiteral("name"))));
            const QString required = component.attribute(QStringLiteral("required"));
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

// Ticks through the section editor, as the page does, writing the report file itself.
int tick(ReportDocuments& documents, int number, const QString& file, const QString& path, bool on, Io& io) {
    FailingPrompter prompter;
    SectionEditor editor(
        documents, [&](int document) { documents.document(document).save(file); }, prompter);
    editor.showSection(number);
    selectNarrative(editor, path);
    const int row = editor.selectedRow(SectionList::Narratives);
    if (editor.rows(SectionList::Narratives)[row].checked != on)
        editor.setNarrativeChecked(row, on);
    io.out << path << ": " << (on ? "checked" : "unchecked") << "\n";
    return 0;
}

int runSection(const QStringList& arguments, Io& io) {
    const bool isShow = arguments.size() == 3 && arguments[0] == QLatin1String("show");
    const bool isTick = arguments.size() == 5 && arguments[0] == QLatin1String("tick") &&
                        (arguments[4] == QLatin1String("--on") || arguments[4] == QLatin1String("--off"));
    if (!isShow && !isTick) {
        io.err << kUsage << "\n";
        return 2;
    }
    const int number = sectionNumber(arguments[2]);
    const QString file = QDir(reportFolder(arguments[1])).filePath(ReportDocuments::fileName(number));
    ReportDocuments documents;
    documents.section(number).load(file);
    if (isShow)
        return show(documents.section(number), io);
    return tick(documents, number, file, arguments[3], arguments[4] == QLatin1String("--on"), io);
}

// The row of a list with that caption (the first when several share it).
int rowNamed(const SectionEditor& editor, SectionList list, const QString& name) {
    const QList<SectionRow>& rows = editor.rows(list);
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row].caption == name)
            return row;
    throw Error(QStringLiteral("Not found: ") + name);
}

} // namespace

// 1 to 9 for "roofing" ... "interior".
int sectionNumber(const QString& name) {
    for (const SectionInfo& info : ReportDocuments::sections())
        if (QFileInfo(info.file).completeBaseName() == name)
            return info.index;
    throw Error(QStringLiteral("Unknown section: ") + name);
}

PromptAnswer FailingPrompter::show(const PromptMessage& message) {
    if (message.icon == PromptIcon::Error)
        throw Error(message.text);
    return PromptAnswer::Yes;
}

void selectNarrative(SectionEditor& editor, const QString& path) {
    const QStringList names = path.split(QStringLiteral(" > "));
    if (names.size() != 3)
        throw Error(QStringLiteral("PATH names a category, a component and a narrative joined by \" > \"."));
    const std::array lists{SectionList::Categories, SectionList::Components, SectionList::Narratives};
    for (size_t level = 0; level < lists.size(); ++level)
        editor.selectRow(lists[level], rowNamed(editor, lists[level], names[static_cast<int>(level)]));
}

SubcommandEntry sectionSubcommand() {
    return {QStringLiteral("section show REPORT SECTION | section tick REPORT SECTION PATH --on|--off   "
                           "list or tick a section's narratives"),
            runSection};
}

} // namespace tavistra::cli
