#pragma once

// The sketch dialog (caption "Add Sketch"): an 800 × 600 drawing surface with the Line, Rectangle,
// Freehand and Text tools, "Clear", "&Undo", "Snap to grid" (`chkGrid`, on: the ends of lines and
// rectangles land on a 20-pixel grid shown on the surface), a caption, "&Save" and "&Cancel".

#include "editor/sketchsession.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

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
    void follow();

    Prompter& m_prompter;
    SketchSession m_session;
    SketchSurface* m_surface;
    SketchToolButtons* m_tools;
    TzvEdit* m_caption;
    QPushButton* m_undo = nullptr;
    QCheckBox* m_grid = nullptr;
};

} // namespace tavistra
