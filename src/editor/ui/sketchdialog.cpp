/*
 * Runs the sketch dialog around a session that owns the canvas and the caption. The surface and
 * the tool buttons work on that one canvas, so whatever changes it from here must also refresh the
 * surface and the Undo button. Each use begins with prepare, which starts the session and shows
 * its state; save hands the caption back to the session and closes the dialog on success.
 */
#include "editor/ui/sketchdialog.h"

#include "editor/ui/dialogparts.h"
#include "editor/ui/sketchsurface.h"
#include "support/command.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvedit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QVBoxLayout>

namespace tavistra {

namespace {

// Built once, at the first call, and kept for the life of the program: the shared drawing tools
// followed by Text.
const QList<SketchToolButtons::Entry>& sketchTools() {
    static const QList<SketchToolButtons::Entry> tools = [] {
        QList<SketchToolButtons::Entry> all = SketchToolButtons::drawingTools();
        all << SketchToolButtons::Entry{SketchTool::Text, "btnText", "Text"};
        return all;
    }();
    return tools;
}

} // namespace

// The session is declared before the surface and the tools in the class, so its canvas exists when
// both are constructed with it. The caption field starts as null and is passed to captionRow,
// which must set it before showSession uses it.
TfrmSketch::TfrmSketch(SectionEditor& editor, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_session(editor, prompter),
      m_surface(new SketchSurface(m_session.canvas(), this)),
      m_tools(new SketchToolButtons(m_session.canvas(), sketchTools(), this)), m_caption(nullptr) {
    setObjectName(QStringLiteral("frmSketch"));
    setWindowTitle(QStringLiteral("Add Sketch"));

    auto* tools = new QHBoxLayout;
    m_tools->addTo(tools);
    TzvButton* clearButton = namedButton(QStringLiteral("btnClear"), QStringLiteral("Clear"), this);
    tools->addWidget(clearButton);
    m_undo = namedButton(QStringLiteral("btnUndo"), QStringLiteral("&Undo"), this);
    tools->addWidget(m_undo);
    m_grid = new QCheckBox(QStringLiteral("Snap to grid"), this);
    m_grid->setObjectName(QStringLiteral("chkGrid"));
    // Checked before the toggled signal is connected, so the canvas does not get its grid here but
    // from showSession.
    m_grid->setChecked(true);
    tools->addWidget(m_grid);
    tools->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_surface, 0, Qt::AlignCenter);
    layout->addLayout(captionRow(this, prompter, m_caption));
    layout->addLayout(saveCancelRow(this, [this] { save(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(clearButton, &QPushButton::clicked, this, &TfrmSketch::clear);
    connect(m_undo, &QPushButton::clicked, this, [this] {
        m_session.canvas().undo();
        m_surface->refresh();
        follow();
    });
    connect(m_grid, &QCheckBox::toggled, this, [this] {
        // A step of 0 turns the grid off.
        m_session.canvas().setGrid(m_grid->isChecked() ? SketchSession::kGridStep : 0);
        m_surface->update();
    });
    connect(m_surface, &SketchSurface::drawn, this, &TfrmSketch::follow);
    // Cancelling the input dialog gives an empty string.
    m_surface->setTextAsker(
        [this] { return QInputDialog::getText(this, QStringLiteral("Text"), QStringLiteral("Label:")); });
}

// Tools are released before the session begins, so no tool is still pressed from the last use.
void TfrmSketch::prepare(const QString& reportFolder) {
    m_tools->releaseAll();
    m_session.begin(reportFolder);
    showSession();
}

void TfrmSketch::run(const QString& reportFolder) {
    prepare(reportFolder);
    exec();
}

void TfrmSketch::showSession() {
    m_caption->setText(m_session.caption());
    // The check box keeps its state between uses, so the grid is set from it again each time.
    m_session.canvas().setGrid(m_grid->isChecked() ? SketchSession::kGridStep : 0);
    m_surface->refresh();
    follow();
}

void TfrmSketch::follow() {
    m_undo->setEnabled(m_session.canvas().canUndo());
}

// Showing the session again also puts its caption in the field, replacing what was typed there.
void TfrmSketch::clear() {
    m_tools->releaseAll();
    m_session.clear();
    showSession();
}

// The dialog closes only if runCommand reports success; otherwise it stays open with the drawing
// and caption still there.
void TfrmSketch::save() {
    if (runCommand(m_prompter, [this] { m_session.save(m_caption->text()); }))
        accept();
}

} // namespace tavistra
