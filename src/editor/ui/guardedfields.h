#pragma once

// Text fields of the section editor and its dialogs refuse "<" and ">", typed or pasted: report
// documents are XML. A paste holding either character is refused whole, with the same message.

#include "support/ui/zvcontrols.h"

class QComboBox;
class QLineEdit;

namespace tavistra {

class Prompter;

// Tells the person that "<" and ">" are refused (caption "Tolvane Editor", information icon).
void showAngleBracketRefusal(Prompter& prompter);
bool containsAngleBracket(const QString& text);

// Line edits and the edit part of editable combo boxes: typed keys, pastes and drops alike.
void refuseAngleBrackets(QLineEdit* edit, Prompter& prompter);
void refuseAngleBrackets(QComboBox* combo, Prompter& prompter);

// A memo that refuses "<" and ">" and tells whenever it loses the focus, also to another window.
class GuardedMemo : public TzvMemo {
    Q_OBJECT
public:
    explicit GuardedMemo(Prompter& prompter, QWidget* parent = nullptr);

signals:
    // The focus went elsewhere; `leavingControl` is false when only the window lost it (or a pop-up
    // took it).
    void focusLost(bool leavingControl);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Prompter& m_prompter;
};

} // namespace tavistra
