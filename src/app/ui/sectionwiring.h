#pragma once

#include "editor/photoimport.h"
#include "editor/sectioneditor.h"

#include <QObject>
#include <memory>

namespace tavistra {

class InspectPage;
class PhotoTrayStrip;
class TraySession;
class TfrmPhoto;
class TfrmSketch;
class SpellCheck;
class TForm1;
class Workspace;

// The section editor attached to the main window: its page in the Inspect frame, the section links,
// the open report's life, "Move Selected Item", Undo / Redo, and the photo and sketch dialogs.
class SectionWiring : public QObject {
    Q_OBJECT
public:
    // The main window owns the object.
    SectionWiring(TForm1& form, Workspace& workspace, SpellCheck& spelling);
    ~SectionWiring() override;

    SectionEditor& editor() const { return *m_editor; }
    InspectPage& page() const { return *m_page; }
    TfrmPhoto& photoDialog() const { return *m_photo; }
    TfrmSketch& sketchDialog() const { return *m_sketch; }
    PhotoTrayStrip& trayStrip() const { return *m_trayStrip; }

private:
    void installCommands();
    void followSession();
    void showCurrentSection();
    void undoOrRedo(bool undo);
    // "Add Photo" / "Add Sketch" on the selected narrative.
    void addPicture(PictureKind kind);
    // A photo of the tray onto a row of the narrative list (-1: the selected narrative).
    void placeTrayPhoto(const QString& file, int row);

    TForm1& m_form;
    Workspace& m_workspace;
    SectionEditor* m_editor;
    InspectPage* m_page;
    TfrmPhoto* m_photo;
    TfrmSketch* m_sketch;
    std::unique_ptr<TraySession> m_tray;
    PhotoTrayStrip* m_trayStrip;
    SectionList m_moveList = SectionList::Components; // the list whose pop-up menu was opened last
};

} // namespace tavistra
