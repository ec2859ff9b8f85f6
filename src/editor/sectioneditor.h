#pragma once

// The section editor's logic: one section document of the open report shown as three linked lists
// (categories, components of the selected category, narratives of the selected component), the
// selection rules that decide what the narrative panel shows and enables, and every change the page
// makes, each as an undoable command that secures the document in its temporary copy at once.

#include "editor/sectionchanges.h"
#include "editor/sectionforms.h"
#include "store/severity.h"
#include "store/xmldocument.h"

#include <QObject>
#include <QUndoStack>
#include <array>
#include <functional>
#include <optional>

namespace tavistra {

class Prompter;
class ReportDocuments;

enum class SectionList { Categories = 0, Components = 1, Narratives = 2 };
enum class Recommendation { Advise = 0, Location = 1, Priority = 2, Cost = 3 };

// The attribute a recommendation field writes: "advise", "location", "priority", "cost".
QString recommendationAttribute(Recommendation field);
// The suggestions of each recommendation field.
const QStringList& recommendationItems(Recommendation field);

// Hint text with the format codes 2 (bold), 1 (italic) and 21 (underline) as HTML for the hint box.
QString formatCodesToHtml(const QString& text);

// What a narrative's row shows beside its caption, so that the inspector sees at a glance what a
// finding carries.
struct NarrativeMarks {
    bool photo = false;
    bool sketch = false;
    bool recommendation = false;
    Severity severity = Severity::None;

    bool operator==(const NarrativeMarks&) const = default;
};

// One row of a list: the element it stands for, its caption and, for components, the hidden
// `required` value ("no" when missing) and whether one of its narratives is ticked; for narratives the
// check mark and the marks.
struct SectionRow {
    XmlElement element;
    QString caption;
    QString required;
    bool checked = false;
    bool anyTicked = false;
    NarrativeMarks marks;

    // Drawn red: a component whose `required` is exactly "yes".
    bool isRequired() const { return required == QLatin1String("yes"); }
    // A required component with nothing ticked yet.
    bool isOpen() const { return isRequired() && !anyTicked; }
};

// The row a list shows for an element.
SectionRow sectionRow(SectionList list, const XmlElement& element);

// What the narrative panel shows and enables.
struct NarrativePanel {
    bool narrativeSelected = false;
    QString text;
    std::array<QString, 4> recommendations; // by Recommendation
    Severity severity = Severity::None;
    bool addToSummary = false;
    bool checkSpellingEnabled = false;
    bool photosEnabled = false; // "Add Photo", "Add Sketch"
    bool recommendationsEnabled = false;

    bool operator==(const NarrativePanel&) const = default;
};

class SectionEditor : public QObject, private SectionChangeTarget {
    Q_OBJECT
public:
    // Writes a report document's temporary copy; throws Error when it cannot.
    using CopyWriter = std::function<void(int document)>;

    SectionEditor(ReportDocuments& documents, CopyWriter writeCopy, Prompter& prompter,
                  QObject* parent = nullptr);
    ~SectionEditor() override;

    // ---- showing ----
    // Shows section 1 to 9: empties the lists and the panel, then lists the categories. A document
    // without a document element shows nothing and leaves the current section as it was.
    void showSection(int section);
    // Nothing shown (the report was closed or another one opened); forgets the undo history.
    void clear();
    int currentSection() const { return m_section; }

    const QList<SectionRow>& rows(SectionList list) const { return m_rows[index(list)]; }
    int selectedRow(SectionList list) const { return m_selected[index(list)]; }
    const NarrativePanel& panel() const { return m_panel; }

    // ---- the person's actions ----
    void selectRow(SectionList list, int row);
    void deselectRow(SectionList list, int row);
    // A click in the narrative list that met no row.
    void clickedBesideNarratives();
    // The narrative row's check mark was toggled (check column click, double click, Space).
    void setNarrativeChecked(int row, bool checked);
    // Leaving the narrative editor with its text (lines joined by CR LF).
    void narrativeTextLeft(const QString& text);
    void recommendationLeft(Recommendation field, const QString& text);
    void addToSummaryChanged(bool checked);
    // The selected observation's severity; None takes the attribute away.
    void severityChosen(Severity severity);
    // The selected narrative; null when none is selected.
    XmlElement selectedNarrative() const { return selectedElement(SectionList::Narratives); }
    // Writes attributes of the selected narrative (a photo, a sketch and their captions) as one change
    // that can be undone.
    void setNarrativeAttributes(const QList<std::pair<QString, QString>>& values, const QString& text);

    // Selects the component of that name in the category of that name, as a click would, and shows it;
    // false when the section has no such pair.
    bool selectComponent(const QString& category, const QString& component);

    // The hint box text for a row, with the format codes 2 (bold), 1 (italic) and 21 (underline).
    QString hint(SectionList list, int row) const;

    // ---- add, edit, delete, move ----
    // Each prepare step says why it cannot go on (through the Prompter) and returns nothing, or returns
    // the dialog's starting values; the matching step writes the confirmed dialog's values.
    std::optional<ComponentForm> prepareAddComponent();
    void addComponent(const ComponentForm& form);
    std::optional<ComponentForm> prepareEditComponent();
    void editComponent(const ComponentForm& form);
    void deleteComponent();
    std::optional<NarrativeForm> prepareAddNarrative();
    void addNarrative(const NarrativeForm& form);
    std::optional<NarrativeForm> prepareEditNarrative();
    void editNarrative(const NarrativeForm& form);
    void deleteNarrative();
    // The names offered by the move dialog for the list's selected row; nothing when no row is selected
    // ("Move Selected Item" is then disabled).
    std::optional<QStringList> moveChoices(SectionList list) const;
    void move(SectionList list, const ListPosition& position);

    QUndoStack& undoStack() { return m_undo; }

    static QString writeErrorCaption() { return QStringLiteral("Tolvane Error"); }
    static QString writeErrorText() { return QStringLiteral("There was an error writing to the file."); }

signals:
    // A list's rows were replaced: show them anew (nothing selected).
    void rowsReset(tavistra::SectionList list);
    // One row's caption or check mark changed.
    void rowChanged(tavistra::SectionList list, int row);
    // The editor selected a row itself (after an add, a move, undo): select, focus and show it.
    void rowChosen(tavistra::SectionList list, int row);
    void panelChanged();
    // The hint box is to be emptied.
    void hintCleared();
    // A change to a section document (a tick, a text, an undo) was written.
    void sectionEdited(int section);

private:
    static int index(SectionList list) { return static_cast<int>(list); }
    XmlDocument* document() const;

    void fill(SectionList list, const XmlElement& parent);
    // Shows the row of that element anew when what it shows of its narratives changed.
    void refreshRow(SectionList list, const XmlElement& element);
    void empty(SectionList list);
    void clearPanel();
    void showNarrative(int row);
    void setPanel(const NarrativePanel& panel);

    XmlElement selectedElement(SectionList list) const;
    XmlElement selectedNarrativeForWrite();
    // The same for a change of the panel's: nothing, and no message, while no narrative is selected.
    XmlElement selectedNarrativeToChange();
    bool categoryNamed(const char* name) const;
    QStringList siblingNames(SectionList list) const;
    int childPosition(SectionList list, int sibling) const;

    void changeElement(const XmlElement& element, const std::function<void(const XmlElement&)>& edit,
                       const QString& text);
    void removeSelected(SectionList list, const QString& caption, const QString& item);
    void insert(SectionList list, int position, const XmlElement& element, const QString& text);
    void selectPath(const ElementPath& path);

    // SectionChangeTarget
    XmlDocument& sectionDocument(int section) override;
    void sectionChanged(int section, const ElementPath& focus, bool structural, bool reveal) override;
    void writeCopy(int section);

    ReportDocuments& m_documents;
    CopyWriter m_writeCopy;
    Prompter& m_prompter;
    QUndoStack m_undo;

    int m_section = 0; // 1 to 9, 0 for none
    std::array<QList<SectionRow>, 3> m_rows;
    std::array<int, 3> m_selected{-1, -1, -1};
    NarrativePanel m_panel;
};

} // namespace tavistra
