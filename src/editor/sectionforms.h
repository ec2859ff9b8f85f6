#pragma once

// What the component, narrative and move dialogs collect, as the section editor prepares and reads it.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace tavistra {

// "First", "Last" or "Before" an entry of the sibling list.
struct ListPosition {
    enum class Kind { First, Last, Before };
    Kind kind = Kind::Last;
    int sibling = -1; // entry of the sibling list chosen for "Before"; -1 for none

    // First 0, Last -1, Before the chosen entry (-1, the end, when none is chosen).
    int index() const;
};

struct ComponentForm {
    QString name; // as typed, blanks included
    QString system;
    QString hint;
    bool required = false;
    ListPosition position;
    QStringList siblings; // names for "Before"; empty when editing
    bool positionEnabled = true;
};

struct NarrativeForm {
    QString name;
    QString hint;
    QString text; // lines separated by CR LF
    bool checkedByDefault = false;
    int style = 0; // 1 bold, 2 italic, 4 underline
    ListPosition position;
    QStringList siblings;
    bool positionEnabled = true;
};

// The style boxes for stored style bits: only 0 to 7 tick any box.
struct StyleBoxes {
    bool bold = false;
    bool italic = false;
    bool underline = false;

    static StyleBoxes fromBits(int bits);
    int bits() const;
};

// Where the move dialog opens: 15 pixels right of the pointer and 10 above it, lifted to end 10 pixels
// above the main window's bottom when it would reach past it, and kept on the screen.
QPoint moveDialogPosition(QPoint pointer, QSize dialog, const QRect& mainWindow, const QRect& screen);

// A name the dialogs accept: something besides blanks.
bool isBlankName(const QString& name);

} // namespace tavistra
