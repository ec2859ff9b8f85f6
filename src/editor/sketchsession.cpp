#include "editor/sketchsession.h"

#include "editor/photoimport.h"
#include "editor/sectioneditor.h"
#include "store/newreport.h"
#include "support/fileops.h"
#include "support/picture.h"

#include <QDir>

namespace tavistra {

namespace {

// Strokes that can be taken back one by one.
constexpr int kUndoDepth = 50;

} // namespace

SketchSession::SketchSession(SectionEditor& editor, Prompter& prompter)
    : m_editor(editor), m_prompter(prompter), m_canvas(SketchPen{}, kUndoDepth) {}

void SketchSession::clear() {
    m_canvas.reset(kSurfaceSize);
    m_fileName.clear();
    m_caption.clear();
    m_unreadable = false;
}

void SketchSession::begin(const QString& reportFolder) {
    m_reportFolder = reportFolder;
    clear();
    const XmlElement narrative = m_editor.selectedNarrative();
    m_caption = narrative.attribute(QStringLiteral("scap"));
    // A name from the document never leads out of the Images folder.
    m_fileName = bareFileName(narrative.attribute(QStringLiteral("sketch")));
    if (m_fileName.isEmpty())
        return;
    const QImage stored =
        readStoredPicture(m_prompter, QDir(reportFolder).filePath(QStringLiteral("Images")), m_fileName);
    m_unreadable = stored.isNull();
    if (m_unreadable)
        return;
    m_canvas.load(stored, true);
}

void SketchSession::save(const QString& caption) {
    m_caption = caption.trimmed();
    if (!m_canvas.hasPicture() && !m_unreadable) {
        m_fileName.clear();
        m_caption.clear();
    } else if (m_canvas.hasPicture()) {
        const QString folder = ensureImagesFolder(m_reportFolder);
        // A drawing made where a stored sketch could not be shown must not replace that file.
        if (m_fileName.isEmpty() || m_unreadable)
            m_fileName = freeSketchName(folder);
        writeBitmap(m_canvas.image(), QDir(folder).filePath(m_fileName));
        m_unreadable = false;
    }
    m_editor.setNarrativeAttributes(
        {{QStringLiteral("sketch"), m_fileName}, {QStringLiteral("scap"), m_caption}},
        QStringLiteral("Sketch"));
}

} // namespace tavistra
