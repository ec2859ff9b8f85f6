#pragma once

// The three small windows of the section editor: the component dialog, the narrative dialog and the
// move dialog. They collect and check input; the section editor prepares and reads them.

#include "editor/sectionforms.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace tavistra {

class GuardedMemo;
class Prompter;
class SpellCheck;
class TzvButton;
class TzvCheckBox;
class TzvComboBox;
class TzvEdit;
class TzvGroupBox;
class TzvRadioButton;

// The "First / Last / Before" group shared by the three windows.
class ListPositionGroup : public QObject {
    Q_OBJECT
public:
    // `editable`: the sibling list takes typed text (the move dialog).
    ListPositionGroup(QWidget* owner, const QString& listName, bool editable);

    TzvGroupBox* box() const { return m_box; }
    void set(const ListPosition& position, const QStringList& siblings);
    void setKind(ListPosition::Kind kind);
    ListPosition position() const;

private:
    TzvGroupBox* m_box;
    TzvRadioButton* m_first;
    TzvRadioButton* m_last;
    TzvRadioButton* m_before;
    QComboBox* m_siblings;
};

// Whether "Auto Spell Check" is on, asked at the moment a dialog closes.
using AutoSpellCheckFlag = std::function<bool()>;

class TfrmNewComponent : public QDialog {
    Q_OBJECT
public:
    TfrmNewComponent(Prompter& prompter, SpellCheck& spelling, AutoSpellCheckFlag autoSpellCheck,
                     QWidget* parent = nullptr);

    void setForm(const ComponentForm& form);
    ComponentForm form() const;

    void save();
    void spellCheck();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Prompter& m_prompter;
    SpellCheck& m_spelling;
    AutoSpellCheckFlag m_autoSpellCheck;
    TzvEdit* m_name;
    TzvEdit* m_system;
    TzvCheckBox* m_required;
    ListPositionGroup* m_position;
    GuardedMemo* m_hint;
};

class TfrmNarrative : public QDialog {
    Q_OBJECT
public:
    TfrmNarrative(Prompter& prompter, SpellCheck& spelling, AutoSpellCheckFlag autoSpellCheck,
                  QWidget* parent = nullptr);

    void setForm(const NarrativeForm& form);
    NarrativeForm form() const;
    int styleBits() const { return m_styleBits; }

    void save();
    void spellCheck();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void restyle();

    Prompter& m_prompter;
    SpellCheck& m_spelling;
    AutoSpellCheckFlag m_autoSpellCheck;
    int m_styleBits = 0;
    TzvEdit* m_name;
    TzvCheckBox* m_checkedByDefault;
    ListPositionGroup* m_position;
    TzvEdit* m_hint;
    TzvCheckBox* m_bold;
    TzvCheckBox* m_italic;
    TzvCheckBox* m_underline;
    GuardedMemo* m_memo;
};

class TfrmMove : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMove(QWidget* parent = nullptr);

    // The names of the moved item and its siblings; the first is chosen.
    void setChoices(const QStringList& names);
    ListPosition position() const { return m_position->position(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ListPositionGroup* m_position;
};

} // namespace tavistra
