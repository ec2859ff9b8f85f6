#pragma once

#include "store/reportdocuments.h"
#include "store/sectionprogress.h"

#include <QObject>
#include <array>

namespace tavistra {

class FinishPage;
class SectionEditor;
class TForm1;
class Workspace;
struct OpenComponentLink;

// The inspection's progress in sight: beside each section link, how many of its required components
// have something ticked ("5/8"), and on the Finish page the ones still without a tick, each a link that
// opens it. Counted anew when a report opens and after every change to a section.
class ProgressWiring : public QObject {
    Q_OBJECT
public:
    // The main window owns the object.
    ProgressWiring(TForm1& form, Workspace& workspace, SectionEditor& editor, FinishPage& finish);

private:
    void showAll();
    void showSection(int section);
    void showStillOpen();
    void open(const OpenComponentLink& link);

    TForm1& m_form;
    Workspace& m_workspace;
    SectionEditor& m_editor;
    FinishPage& m_finish;
    std::array<SectionProgress, ReportDocuments::kSectionCount> m_progress; // as last shown
};

} // namespace tavistra
