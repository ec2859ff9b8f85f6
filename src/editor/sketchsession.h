#pragma once

// What the sketch dialog does with the narrative selected in the section editor: it shows the stored
// sketch on the drawing surface, and on Save stores the drawing as a bitmap in the report's Images
// folder and writes its file name and caption into the narrative.

#include "editor/sketchcanvas.h"

#include <QString>

namespace tavistra {

class Prompter;
class SectionEditor;

class SketchSession {
public:
    // Room for a floor plan; a sketch stored before at another size keeps its own.
    static constexpr QSize kSurfaceSize{800, 600};
    static constexpr int kGridStep = 20;

    SketchSession(SectionEditor& editor, Prompter& prompter);

    // Starts a use of the dialog on the selected narrative of a report in that folder. A stored sketch
    // that is missing or unreadable is reported and leaves the surface empty; its name is kept on Save
    // unless something is drawn or the surface cleared.
    void begin(const QString& reportFolder);
    // "Clear": an empty surface that will be stored under a new name.
    void clear();

    SketchCanvas& canvas() { return m_canvas; }
    const QString& fileName() const { return m_fileName; }
    const QString& caption() const { return m_caption; }

    // Stores the drawing (a new drawing under the first free "sketch-N.bmp") and writes `sketch` and
    // `scap`; with nothing drawn and no stored sketch, writes both empty. Throws Error when the Images
    // folder cannot be made or the bitmap written.
    void save(const QString& caption);

private:
    SectionEditor& m_editor;
    Prompter& m_prompter;
    SketchCanvas m_canvas;
    QString m_reportFolder;
    QString m_fileName;
    QString m_caption;
    bool m_unreadable = false; // the stored sketch could not be shown
};

} // namespace tavistra
