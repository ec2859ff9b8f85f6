#include "editor/ui/markupdialog.h"

#include "editor/ui/dialogparts.h"
#include "editor/ui/sketchsurface.h"
#include "support/ui/zvbuttons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavistra {

namespace {

// Red and wide enough to be seen on a photo; strokes can be taken back one by one.
constexpr int kUndoDepth = 50;
SketchPen markUpPen() {
    return {QColor(Qt::red), 3};
}

const QList<SketchToolButtons::Entry>& markUpTools() {
    static const QList<SketchToolButtons::Entry> tools = [] {
        QList<SketchToolButtons::Entry> all = SketchToolButtons::drawingTools();
        all << SketchToolButtons::Entry{SketchTool::Arrow, "btnArrow", "Arrow"}
            << SketchToolButtons::Entry{SketchTool::Circle, "btnCircle", "Circle"};
        return all;
    }();
    return tools;
}

} // namespace

TfrmMarkUp::TfrmMarkUp(QWidget* parent)
    : QDialog(parent), m_canvas(markUpPen(), kUndoDepth), m_surface(new SketchSurface(m_canvas, this)),
      m_tools(new SketchToolButtons(m_canvas, markUpTools(), this)),
      m_undo(namedButton(QStringLiteral("btnUndo"), QStringLiteral("&Undo"), this)) {
    setObjectName(QStringLiteral("frmMarkUp"));
    setWindowTitle(QStringLiteral("Mark Up"));
    auto* tools = new QHBoxLayout;
    m_tools->addTo(tools);
    tools->addWidget(m_undo);
    tools->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_surface, 0, Qt::AlignCenter);
    layout->addLayout(saveCancelRow(this, [this] { accept(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_save = saveButtonOf(this);

    connect(m_surface, &SketchSurface::drawn, this, &TfrmMarkUp::follow);
    connect(m_undo, &QPushButton::clicked, this, &TfrmMarkUp::undo);
}

void TfrmMarkUp::prepare(const QImage& photo) {
    m_tools->releaseAll();
    m_canvas.load(photo);
    m_photo = m_canvas.image();
    m_surface->refresh();
    follow();
}

std::optional<QImage> TfrmMarkUp::markUp(const QImage& photo) {
    prepare(photo);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_canvas.image();
}

// Undo while there is a stroke to take back; Save once the picture differs from the photo.
void TfrmMarkUp::follow() {
    m_undo->setEnabled(m_canvas.canUndo());
    m_save->setEnabled(m_canvas.image() != m_photo);
}

void TfrmMarkUp::undo() {
    m_canvas.undo();
    m_surface->refresh();
    follow();
}

} // namespace tavistra
