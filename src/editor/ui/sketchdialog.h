#pragma once

// The sketch dialog (caption "Add Sketch"): a 342 × 256 drawing surface with the
// Line, Rectangle and Freehand tools, "Clear", a caption, "&Save" and "&Cancel".

#include "editor/sketchsession.h"

#include <QDialog>

namespace tavistra {

class Prompter;
class SectionEditor;
class SketchSurface;
class SketchToolButtons;
class TzvEdit;

class TfrmSketch : public QDialog {
    Q_OBJECT
public:
    TfrmSketch(SectionEditor& editor, Prompter& prompter, QWidget* parent = nullptr);

    // Shows the dialog modally for the selected narrative of the report in that folder.
    void run(const QString& reportFolder);
    // Starts a use of the dialog without showing it (what run does before it waits).
    void prepare(const QString& reportFolder);

    SketchSession& session() { return m_session; }

    void clear();
    void save();

private:
    void showSession();

    Prompter& m_prompter;
    SketchSession m_session;
    SketchSurface* m_surface;
    SketchToolButtons* m_tools;
    TzvEdit* m_caption;
};

} // namespace tavistra
