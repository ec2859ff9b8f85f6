#include "editor/ui/sketchdialog.h"

#include "editor/ui/dialogparts.h"
#include "editor/ui/sketchsurface.h"
#include "support/command.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvedit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavistra {

TfrmSketch::TfrmSketch(SectionEditor& editor, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_session(editor, prompter),
      m_surface(new SketchSurface(m_session.canvas(), this)),
      m_tools(new SketchToolButtons(m_session.canvas(), SketchToolButtons::drawingTools(), this)),
      m_caption(nullptr) {
    setObjectName(QStringLiteral("frmSketch"));
    setWindowTitle(QStringLiteral("Add Sketch"));

    auto* tools = new QHBoxLayout;
    m_tools->addTo(tools);
    TzvButton* clearButton = namedButton(QStringLiteral("btnClear"), QStringLiteral("Clear"), this);
    tools->addWidget(clearButton);
    tools->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_surface, 0, Qt::AlignCenter);
    layout->addLayout(captionRow(this, prompter, m_caption));
    layout->addLayout(saveCancelRow(this, [this] { save(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(clearButton, &QPushButton::clicked, this, &TfrmSketch::clear);
}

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
    m_surface->refresh();
}

void TfrmSketch::clear() {
    m_tools->releaseAll();
    m_session.clear();
    showSession();
}

void TfrmSketch::save() {
    if (runCommand(m_prompter, [this] { m_session.save(m_caption->text()); }))
        accept();
}

} // namespace tavistra
