#include "cli/photo_commands.h"

#include "cli/section_commands.h"
#include "editor/photosession.h"
#include "editor/sectioneditor.h"
#include "store/reportdocuments.h"
#include "support/error.h"

#include <QDir>

namespace tavistra::cli {

namespace {

const QString kUsage =
    QStringLiteral("Usage: tavistra-cli photo add REPORT SECTION PATH IMAGE [--caption TEXT]\n"
                   "  REPORT is a report number or a report folder; SECTION is roofing ... interior;\n"
                   "  PATH is \"Category > Component > Narrative\"; IMAGE is a picture file");

int addPhoto(const QStringList& arguments, Io& io) {
    const QString folder = reportFolder(arguments[1]);
    const int number = sectionNumber(arguments[2]);
    const QString file = QDir(folder).filePath(ReportDocuments::fileName(number));
    ReportDocuments documents;
    documents.section(number).load(file);
    FailingPrompter prompter;
    SectionEditor editor(
        documents, [&](int document) { documents.document(document).save(file); }, prompter);
    editor.showSection(number);
    selectNarrative(editor, arguments[3]);
    if (!editor.panel().photosEnabled)
        throw Error(
            QStringLiteral("Photos belong to narratives of a Limitations or an Observations category."));

    PhotoSession photo(editor, prompter);
    photo.begin(folder, false);
    photo.add(arguments[4]);
    photo.save(arguments.size() == 7 ? arguments[6] : photo.caption());
    io.out << photo.fileName() << "\n";
    return 0;
}

int runPhoto(const QStringList& arguments, Io& io) {
    const bool plain = arguments.size() == 5;
    const bool captioned = arguments.size() == 7 && arguments[5] == QLatin1String("--caption");
    if (arguments.value(0) != QLatin1String("add") || (!plain && !captioned)) {
        io.err << kUsage << "\n";
        return 2;
    }
    return addPhoto(arguments, io);
}

} // namespace

SubcommandEntry photoSubcommand() {
    return {QStringLiteral("photo add REPORT SECTION PATH IMAGE [--caption TEXT]   "
                           "import a picture as a narrative's photo"),
            runPhoto};
}

} // namespace tavistra::cli
