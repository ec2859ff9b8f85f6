#pragma once

// The inspection page: the section editor's three lists, the hint box, the narrative editor with its
// recommendation fields and "Add to summary", and the component and narrative commands with their
// dialogs. It shows what the SectionEditor decides and hands it every action of the person.

#include "editor/sectioneditor.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QTextEdit;

namespace tavistra {

class GuardedMemo;
class Prompter;
class SpellCheck;
class TfrmMove;
class TfrmNarrative;
class TfrmNewComponent;
class TzvButton;
class TzvComboBox;
class TzvListView;

class InspectPage : public QWidget {
    Q_OBJECT
public:
    // `autoSpellCheck` says whether "Auto Spell Check" is on at the moment it is asked.
    InspectPage(SectionEditor& editor, SpellCheck& spelling, Prompter& prompter,
                std::function<bool()> autoSpellCheck, QWidget* parent = nullptr);
    ~InspectPage() override;

    TzvListView* list(SectionList list) const { return m_lists[static_cast<size_t>(list)]; }
    GuardedMemo* narrativeEditor() const { return m_narrative; }
    TzvComboBox* recommendationField(Recommendation field) const {
        return m_fields[static_cast<size_t>(field)];
    }
    TzvComboBox* severityField() const { return m_severity; }
    QTextEdit* hintBox() const { return m_hint; }
    TfrmNewComponent& componentDialog() const { return *m_componentDialog; }
    TfrmNarrative& narrativeDialog() const { return *m_narrativeDialog; }
    TfrmMove& moveDialog() const { return *m_moveDialog; }

    // Puts a column at the page's right, beside the narrative editor (the photo tray).
    void addBesideEditor(QWidget* column);

    // Writes the field being edited into its narrative (before a save, undo or another section).
    void commitEdits();

    // ---- the commands ----
    void addComponent();
    void editComponent();
    void deleteComponent();
    void addNarrative();
    void editNarrative();
    void deleteNarrative();
    void checkSpelling();
    // Opening the pop-up menu of a list: false when "Move Selected Item" is to be disabled; otherwise the
    // move dialog holds the list's names.
    bool prepareMove(SectionList list);
    // "Move Selected Item" for the list that opened the menu, the dialog placed at `pointer`.
    void moveSelectedItem(SectionList list, QPoint pointer);

signals:
    // The pop-up menu of the component or narrative list is asked for at a point of the screen.
    void moveMenuRequested(tavistra::SectionList list, QPoint globalPosition);
    void addPhotoRequested();
    void addSketchRequested();
    // The undo (true) or redo keys in the narrative editor with no typed text left to take back: the
    // report's own history goes a step.
    void historyRequested(bool undo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool narrativeHasUncommittedText() const;
    bool historyKeyInEditor(QEvent* event);
    TzvListView* createList(SectionList list, const QString& objectName);
    QWidget* createListsColumn();
    QWidget* createNarrativeColumn();
    QWidget* createEditorColumn();
    TzvComboBox* createSeverityField();
    void connectEditor();
    void connectList(SectionList list);

    void showRows(SectionList list);
    void showRow(SectionList list, int row);
    // The row's colour, weight, check mark and marks as the editor's row says.
    void showRowState(SectionList list, int row, const SectionRow& shown);
    void chooseRow(SectionList list, int row);
    void showPanel();
    void showHint(SectionList list, int row);
    void narrativeLeft(bool leavingControl);

    SectionEditor& m_editor;
    SpellCheck& m_spelling;
    Prompter& m_prompter;
    std::function<bool()> m_autoSpellCheck;

    std::array<TzvListView*, 3> m_lists{};
    std::array<TzvComboBox*, 4> m_fields{};
    TzvComboBox* m_severity = nullptr;
    QTextEdit* m_hint = nullptr;
    GuardedMemo* m_narrative = nullptr;
    QCheckBox* m_addToSummary = nullptr;
    TzvButton* m_checkSpelling = nullptr;
    TzvButton* m_addPhoto = nullptr;
    TzvButton* m_addSketch = nullptr;
    TfrmNewComponent* m_componentDialog = nullptr;
    TfrmNarrative* m_narrativeDialog = nullptr;
    TfrmMove* m_moveDialog = nullptr;
    bool m_syncing = false; // the page itself changes a list's rows or selection
};

} // namespace tavistra
