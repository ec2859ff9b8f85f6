/*
 * Runs the two commands that bring picture files into a report. PhotoAdd opens one narrative
 * through NarrativeInEditor and drives a PhotoSession on it, either replacing the first photo or
 * appending another; PhotoImport hands a list of pictures to the report's tray. Both print the
 * stored file names on standard output.
 */
#include "cli/photo_commands.h"

#include "cli/report_check.h"
#include "cli/section_commands.h"
#include "editor/photosession.h"
#include "editor/sectioneditor.h"
#include "editor/trayimport.h"
#include "support/error.h"

namespace tavistra::cli {

namespace {

const Argument kImage{QStringLiteral("IMAGE"), QStringLiteral("a picture file")};
const QCommandLineOption kCaption(QStringLiteral("caption"), QStringLiteral("the photo's caption"),
                                  QStringLiteral("TEXT"));
const QCommandLineOption kAnother(QStringLiteral("another"),
                                  QStringLiteral("add the picture after the narrative's photos instead of "
                                                 "replacing its first one"));

const Argument kPictures{QStringLiteral("PATH"), QStringLiteral("a picture file, or a folder of them"), true};

} // namespace

PhotoAdd::PhotoAdd()
    : Subcommand(QStringLiteral("photo add"), QStringLiteral("import a picture as a narrative's photo"),
                 {{kReportOrFolder, kSection, kNarrativePath, kImage}, {{{kCaption}}, {{kAnother}}}}) {}

int PhotoAdd::run(const QCommandLineParser& parser, Io& io) const {
    const QStringList arguments = parser.positionalArguments();
    NarrativeInEditor narrative(arguments[0], arguments[1], arguments[2]);
    // Checked before the session begins, so a narrative of another category is refused before its
    // picture is handled.
    if (!narrative.editor().panel().photosEnabled)
        throw Error(
            QStringLiteral("Photos belong to narratives of a Limitations or an Observations category."));

    PhotoSession photo(narrative.editor(), narrative.prompter());
    photo.begin(narrative.reportFolder(), false);
    // canAddAnother is asked first so that a full narrative ends with an error naming the limit;
    // when addAnother returns false, the exit code is 1 and no file name is printed.
    if (parser.isSet(kAnother)) {
        if (!photo.canAddAnother())
            throw Error(QStringLiteral("The narrative has %1 photos already: no more can be added.")
                            .arg(kMaxNarrativePhotos));
        if (!photo.addAnother(arguments[3], parser.value(kCaption)))
            return 1;
        io.out << photo.photos().last().file << "\n";
        return 0;
    }
    photo.add(arguments[3]);
    // Leaving out --caption saves the caption the session already holds, while an empty --caption
    // counts as set and saves an empty text.
    photo.save(parser.isSet(kCaption) ? parser.value(kCaption) : photo.caption());
    io.out << photo.fileName() << "\n";
    return 0;
}

PhotoImport::PhotoImport()
    : Subcommand(QStringLiteral("photo import"),
                 QStringLiteral("import pictures into a report's photo tray, to be placed later"),
                 {{kReportOrFolder, kPictures}, {}}) {}

int PhotoImport::run(const QCommandLineParser& parser, Io& io) const {
    // takeFirst removes the report, so only the pictures and folders are left in the list.
    QStringList arguments = parser.positionalArguments();
    const QString folder = reportFolder(arguments.takeFirst());
    const TrayImportResult result = importIntoTray(picturesAmong(arguments), folder);
    // Stored names are printed before refusals are looked at, so a partly refused import still
    // lists what went in, and then returns 1.
    for (const QString& name : result.stored)
        io.out << name << "\n";
    if (result.refused.isEmpty())
        return 0;
    io.err << "Not imported:\n" << refusedPicturesText(result) << "\n";
    return 1;
}

} // namespace tavistra::cli
