/*
 * Lets the user draw marks over a photo in a modal window and hands them back as a list. The view
 * turns mouse positions into fractions of the shown photo and passes them to one MarkUpEditor,
 * which the tool, colour and undo buttons work on too. follow() then reads the editor's state back
 * into the buttons and repaints. A use starts with prepare(), which loads the marks and resets the
 * tools; markUp() calls it and then waits for the user.
 */
#include "editor/ui/markupdialog.h"

#include "editor/ui/dialogparts.h"
#include "support/ui/zvbuttons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavistra {

namespace {

// The largest the photo is shown: it fits the window on a laptop's screen.
constexpr QSize kViewBounds(1000, 660);

struct ToolEntry {
    MarkTool tool;
    const char* objectName;
    const char* caption;
};
// The button ids come from the enum, so entries can be reordered freely. Arrow has to stay:
// createToolRow() and prepare() look its button up and use it without a null test.
constexpr ToolEntry kTools[] = {{MarkTool::Arrow, "btnArrow", "Arrow"},
                                {MarkTool::Circle, "btnCircle", "Circle"},
                                {MarkTool::Rectangle, "btnRectangle", "Rectangle"},
                                {MarkTool::Line, "btnLine", "Line"},
                                {MarkTool::Freehand, "btnFreehand", "Freehand"},
                                {MarkTool::Text, "btnText", "Text"}};

// A one-pixel pen draws a rectangle one pixel wider and higher than its size, so 15 by 15 reaches
// the last column and row of the square.
QIcon colourSquare(const QColor& colour) {
    QPixmap square(16, 16);
    square.fill(colour);
    QPainter painter(&square);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(square);
}

} // namespace

// The photo, fitted, with the marks drawn over it at the size it is shown; the mouse draws.
class MarkUpView : public QWidget {
public:
    MarkUpView(MarkUpEditor& editor, std::function<void(QPointF)> label, std::function<void()> changed,
               QWidget* parent)
        : QWidget(parent), m_editor(editor), m_label(std::move(label)), m_changed(std::move(changed)) {
        setObjectName(QStringLiteral("MarkUpView"));
        setCursor(Qt::CrossCursor);
    }

    void showPhoto(const QImage& photo) {
        // Small photos are enlarged just as large ones are shrunk: 4000 by 3000 and 400 by 300
        // both become 880 by 660, as the height limit is met first. A null photo gets an area of
        // fixed size instead.
        const QSize size =
            photo.isNull() ? QSize(400, 300) : photo.size().scaled(kViewBounds, Qt::KeepAspectRatio);
        // The size already has the photo's proportions, so the image can fill it to the pixel and
        // the marks, painted over the widget's size, stay in place on it.
        m_photo =
            photo.isNull() ? QImage() : photo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        setFixedSize(size);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_photo);
        paintMarks(painter, size(), m_editor.shown());
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        // A label needs words and no drag, so the dialog's callback takes over and press() is not
        // called.
        if (m_editor.tool() == MarkTool::Text) {
            m_label(fraction(event));
            return;
        }
        m_editor.press(fraction(event));
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        m_editor.move(fraction(event));
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        m_editor.release(fraction(event));
        m_changed();
    }

private:
    // Makes positions independent of the shown size: in a view 880 pixels wide, x = 220 gives
    // 0.25. During a drag Qt also reports positions outside the widget, which the clamp moves to
    // the nearest edge: x = -10 gives 0.
    QPointF fraction(const QMouseEvent* event) const {
        const QPointF at = event->position();
        return {std::clamp(at.x() / width(), 0.0, 1.0), std::clamp(at.y() / height(), 0.0, 1.0)};
    }

    MarkUpEditor& m_editor;
    std::function<void(QPointF)> m_label;
    std::function<void()> m_changed;
    QImage m_photo;
};

// The view keeps a reference to m_editor, so that member must stay declared before m_view. The
// callbacks use members set up later, which works because they run on mouse input.
TfrmMarkUp::TfrmMarkUp(QWidget* parent)
    : QDialog(parent), m_view(new MarkUpView(
                           m_editor,
                           [this](QPointF at) {
                               m_editor.addLabel(at, m_askText());
                               follow();
                           },
                           [this] { follow(); }, this)),
      m_tools(new QButtonGroup(this)), m_colours(new QButtonGroup(this)), m_width(new QComboBox(this)),
      m_undo(namedButton(QStringLiteral("btnUndo"), QStringLiteral("&Undo"), this)),
      m_redo(namedButton(QStringLiteral("btnRedo"), QStringLiteral("&Redo"), this)),
      m_remove(namedButton(QStringLiteral("btnRemoveMarkUp"), QStringLiteral("Remove mark-up"), this)) {
    setObjectName(QStringLiteral("frmMarkUp"));
    setWindowTitle(QStringLiteral("Mark Up"));
    m_askText = [this] {
        return QInputDialog::getText(this, QStringLiteral("Text"), QStringLiteral("Label:"));
    };

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(createToolRow());
    layout->addLayout(createColourRow());
    layout->addWidget(m_view, 0, Qt::AlignCenter);
    layout->addLayout(saveCancelRow(this, [this] { accept(); }));
    // The dialog takes its size from its content, so it follows when showPhoto() gives the view
    // another fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // m_save is null up to here and follow() uses it without a test, so follow() must not be
    // called earlier.
    m_save = saveButtonOf(this);

    connect(m_undo, &QPushButton::clicked, this, [this] {
        m_editor.undo();
        follow();
    });
    connect(m_redo, &QPushButton::clicked, this, [this] {
        m_editor.redo();
        follow();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        m_editor.clear();
        follow();
    });
}

QLayout* TfrmMarkUp::createToolRow() {
    auto* row = new QHBoxLayout;
    for (const ToolEntry& entry : kTools) {
        QPushButton* button =
            namedButton(QLatin1String(entry.objectName), QLatin1String(entry.caption), this);
        button->setCheckable(true);
        m_tools->addButton(button, static_cast<int>(entry.tool));
        row->addWidget(button);
    }
    m_tools->button(static_cast<int>(MarkTool::Arrow))->setChecked(true);
    connect(m_tools, &QButtonGroup::idClicked, this,
            [this](int tool) { m_editor.chooseTool(static_cast<MarkTool>(tool)); });
    row->addSpacing(16);
    row->addWidget(m_undo);
    row->addWidget(m_redo);
    row->addWidget(m_remove);
    row->addStretch();
    return row;
}

QLayout* TfrmMarkUp::createColourRow() {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Colour:"), this));
    const QList<MarkColour>& colours = markColours();
    for (int i = 0; i < colours.size(); ++i) {
        QPushButton* button = namedButton(QStringLiteral("btn") + QLatin1String(colours[i].name),
                                          QLatin1String(colours[i].name), this);
        button->setIcon(colourSquare(colours[i].colour));
        button->setCheckable(true);
        m_colours->addButton(button, i);
        row->addWidget(button);
    }
    m_colours->button(0)->setChecked(true);
    connect(m_colours, &QButtonGroup::idClicked, this,
            [this](int index) { m_editor.setColour(markColours().at(index).colour); });
    row->addSpacing(16);
    row->addWidget(new QLabel(QStringLiteral("Width:"), this));
    m_width->setObjectName(QStringLiteral("cmbWidth"));
    m_width->addItems({QStringLiteral("Thin"), QStringLiteral("Medium"), QStringLiteral("Thick")});
    // Set before the connection is made, so this choice does not reach the editor; prepare() gives
    // it the width.
    m_width->setCurrentIndex(1);
    // Indexes start at 0 and widths at 1, so Medium, index 1, is width 2.
    connect(m_width, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_editor.setWidth(index + 1); });
    row->addWidget(m_width);
    row->addStretch();
    return row;
}

QWidget* TfrmMarkUp::surface() const {
    return m_view;
}

// Sets editor and buttons separately, because setChecked() does not send the group's idClicked.
// Both sides have to agree: width 2 belongs to index 1, the first colour to button 0.
void TfrmMarkUp::prepare(const QImage& photo, const QList<MarkShape>& shapes) {
    m_editor.load(shapes);
    m_editor.chooseTool(MarkTool::Arrow);
    m_editor.setColour(markColours().constFirst().colour);
    m_editor.setWidth(2);
    m_tools->button(static_cast<int>(MarkTool::Arrow))->setChecked(true);
    m_colours->button(0)->setChecked(true);
    m_width->setCurrentIndex(1);
    m_view->showPhoto(photo);
    follow();
}

// No value means cancelled or unchanged, so the caller has nothing to store. An empty list is a
// real answer: the marks were taken off.
std::optional<QList<MarkShape>> TfrmMarkUp::markUp(const QImage& photo, const QList<MarkShape>& shapes) {
    prepare(photo, shapes);
    if (exec() != QDialog::Accepted || !m_editor.changed())
        return std::nullopt;
    return m_editor.shapes();
}

// Undo and Redo while there is a change to take back or give again; Save once the marks differ.
void TfrmMarkUp::follow() {
    m_undo->setEnabled(m_editor.canUndo());
    m_redo->setEnabled(m_editor.canRedo());
    m_remove->setEnabled(!m_editor.shapes().isEmpty());
    m_save->setEnabled(m_editor.changed());
    // Undo, redo and removal change the marks without a mouse event in the view, so the repaint is
    // asked for here.
    m_view->update();
}

} // namespace tavistra
