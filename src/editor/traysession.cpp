/*
 * Keeps the photo tray of the open report and connects it with the narratives: which photos still
 * wait, importing more, and placing one in the selected narrative. open() has to come first, since
 * it sets the folder and the tray the other methods work on. Without a tray they do nothing or
 * return an empty result.
 */
#include "editor/traysession.h"

#include "editor/markup.h"
#include "editor/photosession.h"
#include "editor/sectioneditor.h"
#include "store/narrativephotos.h"
#include "support/command.h"
#include "support/error.h"
#include "support/prompter.h"

#include <QDir>

namespace tavistra {

namespace {

const QString kCaption = QStringLiteral("Photo Tray");

} // namespace

TraySession::TraySession(SectionEditor& editor, const ReportDocuments& documents, Prompter& prompter)
    : m_editor(editor), m_documents(documents), m_prompter(prompter) {}

void TraySession::open(const QString& reportFolder) {
    m_reportFolder = reportFolder;
    // The old tray goes first, so an empty folder name or a failed load leaves no tray instead of
    // the previous report's.
    m_tray.reset();
    if (reportFolder.isEmpty())
        return;
    try {
        m_tray.emplace(reportFolder);
    } catch (const Error& error) {
        m_prompter.error(kCaption, error.message());
    }
}

QString TraySession::imagesFolder() const {
    return QDir(m_reportFolder).filePath(QStringLiteral("Images"));
}

QList<TrayPhoto> TraySession::waiting() const {
    if (!m_tray || m_tray->photos().isEmpty())
        return {}; // the narratives need no reading
    // A marked photo stands for the untouched one it was drawn on: that one is placed too.
    QSet<QString> placed = placedPhotos(m_documents);
    // The loop runs over a copy because inserting into a set while iterating over it would
    // invalidate the iterators.
    const QSet<QString> named = placed;
    for (const QString& file : named)
        if (const std::optional<MarkUpRecord> marks = storedMarkUp(imagesFolder(), file))
            placed.insert(marks->original);
    return m_tray->unplaced(placed);
}

TrayImportResult TraySession::import(const QStringList& sources, const TrayImportProgress& progress) {
    TrayImportResult result;
    if (!m_tray)
        return result;
    // The result is declared outside the command, so it stays empty when the import throws before
    // returning one.
    runCommand(m_prompter, [&] { result = importIntoTray(sources, m_reportFolder, progress); });
    // The import works through a PhotoTray object of its own, so this one has to be built again to
    // show the new photos.
    open(m_reportFolder); // what the import added, read back
    if (!result.refused.isEmpty())
        m_prompter.warning(QStringLiteral("Import Photos"),
                           QStringLiteral("These pictures were not imported:\n") +
                               refusedPicturesText(result));
    return result;
}

bool TraySession::place(const QString& file) {
    if (!m_tray)
        return false;
    // The checks go from the selection to the kind of narrative, so the user is told the first
    // thing to put right. Nothing is attached until both pass.
    if (!m_editor.selectedNarrative()) {
        m_prompter.info(kCaption,
                        QStringLiteral("Select the narrative the photo belongs to, then place it."));
        return false;
    }
    if (!m_editor.panel().photosEnabled) {
        m_prompter.info(
            kCaption,
            QStringLiteral("Photos belong to narratives of a Limitations or an Observations category."));
        return false;
    }
    PhotoSession photos(m_editor, m_prompter);
    photos.begin(m_reportFolder, false);
    // The tray's caption goes along with the photo. The tray itself is not changed here; waiting()
    // leaves the photo out once a narrative names it.
    if (!photos.attachStored({file, m_tray->caption(file)})) {
        m_prompter.info(kCaption, QStringLiteral("The narrative has %1 photos already: no more can be added.")
                                      .arg(kMaxNarrativePhotos));
        return false;
    }
    return true;
}

void TraySession::remove(const QString& file) {
    // Does nothing without a tray, as in setCaption(); m_tray must be tested before the command
    // dereferences it.
    if (m_tray)
        runCommand(m_prompter, [&] { m_tray->remove(file); });
}

void TraySession::setCaption(const QString& file, const QString& caption) {
    if (m_tray)
        runCommand(m_prompter, [&] { m_tray->setCaption(file, caption); });
}

QString TraySession::caption(const QString& file) const {
    // An empty caption can therefore also mean that no tray is open.
    return m_tray ? m_tray->caption(file) : QString();
}

} // namespace tavistra
