#pragma once

// Mark-up of a photo (`frmMarkUp`, caption "Mark Up"): the untouched photo fitted to the window with its
// marks over it; the tools Arrow, Circle, Rectangle, Line, Freehand and Text; the colours red, yellow,
// white, black and blue; three widths (`cmbWidth`); "&Undo", "&Redo", "Remove mark-up" (takes every mark
// off); "&Save" hands back the marks, the photo itself is never touched.

#include "editor/markupeditor.h"

#include <QDialog>
#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QPushButton;

namespace tavistra {

class MarkUpView;

class TfrmMarkUp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMarkUp(QWidget* parent = nullptr);

    // Shows the photo with its marks; the marks when saved changed.
    std::optional<QList<MarkShape>> markUp(const QImage& photo, const QList<MarkShape>& shapes);
    // Puts the photo and marks in the window without showing it (what markUp does before it waits).
    void prepare(const QImage& photo, const QList<MarkShape>& shapes);

    MarkUpEditor& editor() { return m_editor; }
    QWidget* surface() const;
    // Tests give a label's words in place of the question.
    void setTextAsker(std::function<QString()> asker) { m_askText = std::move(asker); }

private:
    QLayout* createToolRow();
    QLayout* createColourRow();
    void follow();

    MarkUpEditor m_editor;
    MarkUpView* m_view;
    QButtonGroup* m_tools;
    QButtonGroup* m_colours;
    QComboBox* m_width;
    QPushButton* m_undo;
    QPushButton* m_redo;
    QPushButton* m_remove;
    QPushButton* m_save = nullptr;
    std::function<QString()> m_askText;
};

} // namespace tavistra
