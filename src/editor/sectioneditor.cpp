/*
 * Drives the editing of one report section: three dependent lists of rows (categories, components,
 * narratives) and a panel for the selected narrative. Selecting a row fills the next list and
 * resets what lies below. Edits, insertions, removals and moves are pushed as commands on one undo
 * stack; each command applies its change and calls back into sectionChanged, which writes a copy,
 * announces the edit and then refreshes a row or rebuilds the lists. Rows hold element handles, so
 * structural changes need that rebuild. The prepare methods check the selection and fill a form
 * before the matching add or edit method applies it.
 */
#include "editor/sectioneditor.h"

#include "store/narrativephotos.h"
#include "store/reportdocuments.h"
#include "store/sectionprogress.h"
#include "store/vocabularies.h"
#include "support/command.h"
#include "support/prompter.h"

namespace tavistra {

namespace {

const QString kName = QStringLiteral("name");
const QString kHint = QStringLiteral("hint");
const QString kChk = QStringLiteral("chk");
// These are the control characters that formatCodesToHtml turns into bold and italic, and hint
// builds its text with them.
const QChar kBold(2);
const QChar kItalic(1);
const QString kLineBreak = QStringLiteral("\r\n");

QString attributeText(const XmlElement& element, const QString& name) {
    const QString value = element.attribute(name);
    return value.isNull() ? QString(QLatin1String("")) : value;
}

// Sets a hint when there is one and removes it otherwise.
void writeHint(const XmlElement& element, const QString& hint) {
    if (!hint.isEmpty())
        element.setAttribute(kHint, hint);
    else if (element.hasAttribute(kHint))
        element.removeAttribute(kHint);
}

} // namespace

// Each code switches its style on or off where it stands, so the same character opens and closes.
// For example, character 2, A, character 2, CR, LF, B gives a bold A, one line break and a plain
// B. CR is dropped and LF alone makes the break, so the pair does not count twice.
QString formatCodesToHtml(const QString& text) {
    QString html;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    auto toggle = [&html](bool& on, const char* tag) {
        on = !on;
        html += QStringLiteral("<%1%2>").arg(on ? QString() : QStringLiteral("/"), QLatin1String(tag));
    };
    for (const QChar c : text) {
        if (c == kBold)
            toggle(bold, "b");
        else if (c == kItalic)
            toggle(italic, "i");
        else if (c == QChar(21))
            toggle(underline, "u");
        else if (c == QLatin1Char('\r'))
            continue;
        else if (c == QLatin1Char('\n'))
            html += QStringLiteral("<br>");
        else
            html += QString(c).toHtmlEscaped();
    }
    return html;
}

QString recommendationAttribute(Recommendation field) {
    // The enum value is the index, so this table and the one in recommendationItems must keep the
    // order of Recommendation.
    static const std::array<QString, 4> names{QStringLiteral("advise"), QStringLiteral("location"),
                                              QStringLiteral("priority"), QStringLiteral("cost")};
    return names[static_cast<size_t>(field)];
}

const QStringList& recommendationItems(Recommendation field) {
    static const std::array<const QStringList*, 4> items{&recommendations(), &locations(), &priorities(),
                                                         &costClasses()};
    return *items[static_cast<size_t>(field)];
}

// Category rows get only the element and caption; the other fields belong to one list each and
// keep their defaults elsewhere.
SectionRow sectionRow(SectionList list, const XmlElement& element) {
    SectionRow row;
    row.element = element;
    row.caption = element.attribute(kName);
    if (list == SectionList::Components) {
        row.required = element.hasAttribute(QStringLiteral("required"))
                           ? element.attribute(QStringLiteral("required"))
                           : QStringLiteral("no");
        row.anyTicked = hasTickedNarrative(element);
    } else if (list == SectionList::Narratives) {
        row.checked = isYes(element.attribute(kChk));
        row.marks.photo = !narrativePhotos(Narrative{element}).isEmpty();
        row.marks.sketch = !element.attribute(QStringLiteral("sketch")).isEmpty();
        row.marks.recommendation =
            !element.attribute(recommendationAttribute(Recommendation::Advise)).isEmpty();
        row.marks.severity = severityFromValue(element.attribute(kSeverityAttribute));
    }
    return row;
}

SectionEditor::SectionEditor(ReportDocuments& documents, CopyWriter writeCopy, Prompter& prompter,
                             QObject* parent)
    : QObject(parent), m_documents(documents), m_writeCopy(std::move(writeCopy)), m_prompter(prompter) {}

SectionEditor::~SectionEditor() {
    // The commands hold on to this editor as their target: they go first.
    m_undo.clear();
}

// Null until a section has been shown and again after clear, because section numbers start at 1
// and 0 stands for none.
XmlDocument* SectionEditor::document() const {
    return m_section > 0 ? &m_documents.section(m_section) : nullptr;
}

// ---- showing
// ------------------------------------------------------------------------------------------------

void SectionEditor::showSection(int section) {
    // The lists and the panel are emptied before the check, so that a number out of range or an
    // empty section document leaves nothing of the previous section on display.
    for (SectionList list : {SectionList::Categories, SectionList::Components, SectionList::Narratives})
        empty(list);
    clearPanel();
    emit hintCleared();
    if (section < 1 || section > ReportDocuments::kSectionCount || m_documents.section(section).isEmpty())
        return;
    m_section = section;
    fill(SectionList::Categories, m_documents.section(section).documentElement());
}

void SectionEditor::clear() {
    // Commands know their elements only by section number and path, so they must go before other
    // documents can take the place of these. Clearing the stack deletes them without undoing
    // anything.
    m_undo.clear();
    for (SectionList list : {SectionList::Categories, SectionList::Components, SectionList::Narratives})
        empty(list);
    clearPanel();
    emit hintCleared();
    m_section = 0;
}

void SectionEditor::fill(SectionList list, const XmlElement& parent) {
    QList<SectionRow>& rows = m_rows[index(list)];
    rows.clear();
    const QList<XmlElement> children = namedChildren(parent);
    rows.reserve(children.size());
    for (const XmlElement& child : children)
        rows.append(sectionRow(list, child));
    // With new rows the old index would name a different entry, so it is reset before rowsReset
    // lets listeners look.
    m_selected[index(list)] = -1;
    emit rowsReset(list);
}

void SectionEditor::empty(SectionList list) {
    m_rows[index(list)].clear();
    m_selected[index(list)] = -1;
    emit rowsReset(list);
}

void SectionEditor::clearPanel() {
    setPanel({});
}

void SectionEditor::setPanel(const NarrativePanel& panel) {
    // The comparison keeps panelChanged quiet when a write method has already put the new value
    // into m_panel and showNarrative then builds the same panel.
    if (panel == m_panel)
        return;
    m_panel = panel;
    emit panelChanged();
}

void SectionEditor::showNarrative(int row) {
    const XmlElement narrative = m_rows[index(SectionList::Narratives)].value(row).element;
    NarrativePanel panel;
    panel.narrativeSelected = true;
    panel.text = narrative.value();
    for (Recommendation field :
         {Recommendation::Advise, Recommendation::Location, Recommendation::Priority, Recommendation::Cost})
        panel.recommendations[static_cast<size_t>(field)] =
            currentSpelling(narrative.attribute(recommendationAttribute(field)));
    panel.severity = severityFromValue(narrative.attribute(kSeverityAttribute));
    panel.addToSummary = isYes(narrative.attribute(QStringLiteral("addsum")));
    panel.checkSpellingEnabled = true;
    // The selected category decides what the panel offers: Observations enables photos and
    // recommendations, Limitations photos only, and other names neither.
    const bool limitations = categoryNamed("Limitations");
    const bool observations = categoryNamed("Observations");
    panel.photosEnabled = limitations || observations;
    panel.recommendationsEnabled = observations;
    setPanel(panel);
}

bool SectionEditor::categoryNamed(const char* name) const {
    return selectedElement(SectionList::Categories).attribute(kName) == QLatin1String(name);
}

XmlElement SectionEditor::selectedElement(SectionList list) const {
    // QList::value returns a default row for an index outside the list, so a selection of -1 gives
    // a null element and no read out of bounds.
    return m_rows[index(list)].value(m_selected[index(list)]).element;
}

// ---- selection
// ---------------------------------------------------------------------------------------------

void SectionEditor::selectRow(SectionList list, int row) {
    if (row < 0 || row >= rows(list).size())
        return;
    m_selected[index(list)] = row;
    switch (list) {
    case SectionList::Categories:
        // fill also resets the selection of the list it fills, so the earlier component choice is
        // forgotten. The narratives are emptied separately, because no component is selected yet.
        fill(SectionList::Components, rows(list)[row].element);
        empty(SectionList::Narratives);
        clearPanel();
        emit hintCleared();
        break;
    case SectionList::Components:
        fill(SectionList::Narratives, rows(list)[row].element);
        clearPanel();
        break;
    case SectionList::Narratives:
        showNarrative(row);
        break;
    }
}

void SectionEditor::deselectRow(SectionList list, int row) {
    // A late notice about a row that has already lost the selection is ignored: if row 3 was
    // selected after row 2, deselecting 2 must not empty the lists that now belong to 3.
    if (row != m_selected[index(list)])
        return;
    m_selected[index(list)] = -1;
    switch (list) {
    case SectionList::Categories:
        empty(SectionList::Components);
        empty(SectionList::Narratives);
        clearPanel();
        emit hintCleared();
        break;
    case SectionList::Components:
        empty(SectionList::Narratives);
        clearPanel();
        break;
    case SectionList::Narratives: {
        // The text and the other values stay on the panel; only the selected flag and the summary
        // tick go. clickedBesideNarratives, in contrast, clears the whole panel.
        NarrativePanel panel = m_panel;
        panel.narrativeSelected = false;
        panel.addToSummary = false;
        setPanel(panel);
        break;
    }
    }
}

void SectionEditor::clickedBesideNarratives() {
    m_selected[index(SectionList::Narratives)] = -1;
    clearPanel();
    emit hintCleared();
}

// ---- writing the selected narrative ---------------------------------------------------------------------

XmlElement SectionEditor::selectedNarrativeForWrite() {
    // Tells the user when there is no narrative, whereas selectedNarrativeToChange returns null
    // silently if no row is selected. Callers either test the result or hand it to changeElement,
    // which ignores a null element.
    const XmlElement narrative = selectedElement(SectionList::Narratives);
    if (!narrative)
        m_prompter.error(writeErrorCaption(), writeErrorText());
    return narrative;
}

XmlElement SectionEditor::selectedNarrativeToChange() {
    if (m_selected[index(SectionList::Narratives)] < 0)
        return {};
    return selectedNarrativeForWrite();
}

void SectionEditor::setNarrativeChecked(int row, bool checked) {
    QList<SectionRow>& narratives = m_rows[index(SectionList::Narratives)];
    if (row < 0 || row >= narratives.size())
        return;
    // Works on the given row, selected or not. changeElement receives a reference into this row,
    // which sectionChanged overwrites during the push, so changeElement has to take the path
    // before pushing and must not rely on the reference afterwards.
    narratives[row].checked = checked;
    changeElement(
        narratives[row].element, [checked](const XmlElement& e) { e.setAttribute(kChk, yesNo(checked)); },
        checked ? tr("Tick") : tr("Untick"));
}

void SectionEditor::narrativeTextLeft(const QString& text) {
    const XmlElement narrative = selectedNarrativeToChange();
    if (!narrative)
        return;
    // m_panel is set first so that the refresh coming back through sectionChanged builds an equal
    // panel and setPanel emits nothing. The write methods below do the same with their own fields.
    // If the value read back differs, panelChanged is still emitted.
    m_panel.text = text;
    changeElement(
        narrative, [&text](const XmlElement& e) { e.setValue(text); }, tr("Narrative Text"));
}

void SectionEditor::recommendationLeft(Recommendation field, const QString& text) {
    const XmlElement narrative = selectedNarrativeToChange();
    if (!narrative)
        return;
    m_panel.recommendations[static_cast<size_t>(field)] = text;
    changeElement(
        narrative, [&](const XmlElement& e) { e.setAttribute(recommendationAttribute(field), text); },
        tr("Recommendation"));
}

void SectionEditor::addToSummaryChanged(bool checked) {
    const XmlElement narrative = selectedNarrativeToChange();
    if (!narrative)
        return;
    m_panel.addToSummary = checked;
    changeElement(
        narrative,
        [checked](const XmlElement& e) { e.setAttribute(QStringLiteral("addsum"), yesNo(checked)); },
        tr("Add to Summary"));
}

void SectionEditor::severityChosen(Severity severity) {
    if (severity == m_panel.severity)
        return;
    const XmlElement narrative = selectedNarrativeToChange();
    if (!narrative)
        return;
    m_panel.severity = severity;
    changeElement(
        narrative,
        [severity](const XmlElement& e) {
            // Having no severity is stored as the absence of the attribute, not as a value of its
            // own.
            if (severity == Severity::None)
                e.removeAttribute(kSeverityAttribute);
            else
                e.setAttribute(kSeverityAttribute, severityValue(severity));
        },
        tr("Severity"));
}

void SectionEditor::setNarrativeAttributes(const QList<std::pair<QString, QString>>& values,
                                           const QString& text) {
    // A null result needs no test here, since changeElement returns at once for it and the error
    // has already been shown. All the values together make one undo step.
    const XmlElement narrative = selectedNarrativeForWrite();
    changeElement(
        narrative,
        [&values](const XmlElement& e) {
            for (const auto& [name, value] : values)
                e.setAttribute(name, value);
        },
        text);
}

// ---- hints
// --------------------------------------------------------------------------------------------------

QString SectionEditor::hint(SectionList list, int row) const {
    if (list == SectionList::Categories || row < 0 || row >= rows(list).size())
        return {};
    const XmlElement element = rows(list)[row].element;
    // The text carries format codes: a component named Roof with the system Exterior gives Roof
    // between bold codes, a line break and Exterior between italic codes.
    QString text = kBold + element.attribute(kName) + kBold;
    if (list == SectionList::Components) {
        const QString system = element.attribute(QStringLiteral("system"));
        if (!system.isEmpty())
            text += kLineBreak + kItalic + system + kItalic;
        // A component's hint adds a line whenever the attribute exists, even if it is empty; a
        // narrative's hint, further down, adds one only when it has text.
        if (element.hasAttribute(kHint))
            text += kLineBreak + element.attribute(kHint);
        return text;
    }
    const QString hint = element.attribute(kHint);
    if (!hint.isEmpty())
        text += kLineBreak + kItalic + hint + kItalic;
    const QString narrative = element.value();
    if (!narrative.isNull())
        text += kLineBreak + narrative.trimmed();
    return text;
}

// ---- components and narratives ---------------------------------------------------------------------------

QStringList SectionEditor::siblingNames(SectionList list) const {
    QStringList names;
    for (const SectionRow& row : rows(list))
        names.append(row.caption);
    return names;
}

int SectionEditor::childPosition(SectionList list, int sibling) const {
    // The entry names a row; the element it stands for may have unnamed siblings before it.
    if (sibling < 0)
        return sibling;
    // A row past the end becomes -1, which appends. Otherwise, with the children unnamed, A and B,
    // row 0 stands for A and the result is 1.
    if (sibling >= rows(list).size())
        return -1;
    return rows(list)[sibling].element.indexInParent();
}

std::optional<ComponentForm> SectionEditor::prepareAddComponent() {
    if (m_selected[index(SectionList::Categories)] < 0) {
        m_prompter.info(QStringLiteral("Add Component"),
                        QStringLiteral("Cannot add component. Category must be selected first?"));
        return std::nullopt;
    }
    ComponentForm form;
    form.siblings = siblingNames(SectionList::Components);
    // The form starts at the first sibling; with no siblings 0 would name no row, so it starts at
    // -1.
    form.position.sibling = form.siblings.isEmpty() ? -1 : 0;
    return form;
}

void SectionEditor::addComponent(const ComponentForm& form) {
    // The scratch document lives only until this method returns. That is enough, because the
    // insert command takes its own deep copy when it is constructed.
    XmlDocument scratch;
    const XmlElement component = scratch.createDocumentElement(QStringLiteral("Component"));
    component.setAttribute(kName, form.name);
    component.setAttribute(QStringLiteral("system"), form.system);
    component.setAttribute(QStringLiteral("required"), yesNo(form.required));
    if (!form.hint.isEmpty())
        component.setAttribute(kHint, form.hint);
    insert(SectionList::Components, childPosition(SectionList::Components, form.position.index()), component,
           tr("Add Component"));
}

std::optional<ComponentForm> SectionEditor::prepareEditComponent() {
    const XmlElement component = selectedElement(SectionList::Components);
    if (!component) {
        m_prompter.info(QStringLiteral("Edit Component"),
                        QStringLiteral("Cannot edit component. Component must be selected first?"));
        return std::nullopt;
    }
    ComponentForm form;
    form.name = component.attribute(kName);
    form.system = attributeText(component, QStringLiteral("system"));
    form.hint = attributeText(component, kHint);
    form.required = isYes(component.attribute(QStringLiteral("required")));
    form.positionEnabled = false;
    return form;
}

void SectionEditor::editComponent(const ComponentForm& form) {
    const XmlElement component = selectedElement(SectionList::Components);
    if (!component)
        return;
    // The whole form is written in one edit, so it makes a single undo step, and nothing is pushed
    // if the element's state comes out equal.
    changeElement(
        component,
        [&form](const XmlElement& e) {
            e.setAttribute(kName, form.name);
            e.setAttribute(QStringLiteral("system"), form.system);
            e.setAttribute(QStringLiteral("required"), yesNo(form.required));
            writeHint(e, form.hint);
        },
        tr("Edit Component"));
}

void SectionEditor::deleteComponent() {
    removeSelected(SectionList::Components, QStringLiteral("Delete Component"), QStringLiteral("component"));
}

std::optional<NarrativeForm> SectionEditor::prepareAddNarrative() {
    if (m_selected[index(SectionList::Components)] < 0) {
        m_prompter.info(QStringLiteral("Add Narrative"),
                        QStringLiteral("Cannot add narrative. Component must be selected first?"));
        return std::nullopt;
    }
    NarrativeForm form;
    form.siblings = siblingNames(SectionList::Narratives);
    form.position.sibling = form.siblings.isEmpty() ? -1 : 0;
    return form;
}

void SectionEditor::addNarrative(const NarrativeForm& form) {
    XmlDocument scratch;
    const XmlElement narrative = scratch.createDocumentElement(QStringLiteral("Narrative"));
    narrative.setAttribute(kName, form.name);
    narrative.setValue(form.text);
    // The category decides which further attributes a new narrative starts with: photo and caption
    // under Limitations, these two and the four recommendation attributes under Observations, none
    // of them elsewhere.
    QStringList empties;
    if (categoryNamed("Limitations"))
        empties = {QStringLiteral("photo"), QStringLiteral("caption")};
    else if (categoryNamed("Observations"))
        empties = {QStringLiteral("advise"), QStringLiteral("location"), QStringLiteral("priority"),
                   QStringLiteral("cost"),   QStringLiteral("photo"),    QStringLiteral("caption")};
    for (const QString& name : empties)
        narrative.setAttribute(name, QString(QLatin1String("")));
    narrative.setAttribute(QStringLiteral("style"), QString::number(form.style));
    narrative.setAttribute(kChk, yesNo(form.checkedByDefault));
    if (!form.hint.isEmpty())
        narrative.setAttribute(kHint, form.hint);
    insert(SectionList::Narratives, childPosition(SectionList::Narratives, form.position.index()), narrative,
           tr("Add Narrative"));
}

std::optional<NarrativeForm> SectionEditor::prepareEditNarrative() {
    const XmlElement narrative = selectedElement(SectionList::Narratives);
    if (!narrative) {
        m_prompter.info(QStringLiteral("Edit Narrative"),
                        QStringLiteral("Cannot edit narrative. Narrative must be selected first?"));
        return std::nullopt;
    }
    NarrativeForm form;
    form.name = narrative.attribute(kName);
    form.hint = attributeText(narrative, kHint);
    form.text = narrative.value();
    form.checkedByDefault = isYes(narrative.attribute(kChk));
    bool number = false;
    // A missing or non-numeric style counts as 0, while "2" gives 2.
    const int style = narrative.attribute(QStringLiteral("style")).toInt(&number);
    form.style = number ? style : 0;
    form.positionEnabled = false;
    return form;
}

void SectionEditor::editNarrative(const NarrativeForm& form) {
    const XmlElement narrative = selectedElement(SectionList::Narratives);
    if (!narrative)
        return;
    changeElement(
        narrative,
        [&form](const XmlElement& e) {
            e.setAttribute(kName, form.name);
            e.setValue(form.text);
            e.setAttribute(QStringLiteral("style"), QString::number(form.style));
            e.setAttribute(kChk, yesNo(form.checkedByDefault));
            writeHint(e, form.hint);
        },
        tr("Edit Narrative"));
}

void SectionEditor::deleteNarrative() {
    removeSelected(SectionList::Narratives, QStringLiteral("Delete Narrative"), QStringLiteral("narrative"));
}

// "Cannot delete component. Component must be selected first?", the question, the removal and
// "Component deleted successfully?" (likewise for narratives).
void SectionEditor::removeSelected(SectionList list, const QString& caption, const QString& item) {
    const XmlElement element = selectedElement(list);
    QString capitalised = item;
    capitalised[0] = capitalised[0].toUpper();
    if (!element) {
        m_prompter.info(
            caption, QStringLiteral("Cannot delete %1. %2 must be selected first?").arg(item, capitalised));
        return;
    }
    if (!m_prompter.askYes(caption, QStringLiteral("Are you sure you want to delete this %1?").arg(item)))
        return;
    // The push runs redo at once, which removes the element and rebuilds the rows, so element must
    // not be used after this line.
    m_undo.push(new RemoveElementCommand(*this, m_section, pathOf(element), caption));
    m_prompter.info(caption, QStringLiteral("%1 deleted successfully?").arg(capitalised));
}

std::optional<QStringList> SectionEditor::moveChoices(SectionList list) const {
    if (list == SectionList::Categories || m_selected[index(list)] < 0)
        return std::nullopt;
    // The names include the selected entry itself, so a position in this list is also a row index
    // that childPosition can take.
    return siblingNames(list);
}

void SectionEditor::move(SectionList list, const ListPosition& position) {
    const XmlElement element = selectedElement(list);
    if (list == SectionList::Categories || !element)
        return;
    // The path and the target are both counted with the element still in place, as
    // MoveElementCommand expects; it works out the final index itself. With A, B and C, all named,
    // moving A before C passes 2 and A ends at 1.
    m_undo.push(new MoveElementCommand(*this, m_section, pathOf(element),
                                       childPosition(list, position.index()), tr("Move Item")));
}

// ---- changes ----------------------------------------------------------------------------------------------

void SectionEditor::changeElement(const XmlElement& element,
                                  const std::function<void(const XmlElement&)>& edit, const QString& text) {
    if (!element || m_section == 0)
        return;
    // The edit runs on the live element between two snapshots, so callers need not know whether it
    // alters anything. The push then calls redo, which writes the after state to the same element
    // once more and, through tell, brings sectionChanged into play.
    const ElementState before = stateOf(element);
    edit(element);
    const ElementState after = stateOf(element);
    if (after == before)
        return;
    m_undo.push(new EditElementCommand(*this, m_section, pathOf(element), before, after, text));
}

void SectionEditor::insert(SectionList list, int position, const XmlElement& element, const QString& text) {
    // The parent is the selected entry one level up: the category for a component, the component
    // for a narrative.
    const XmlElement parent =
        selectedElement(list == SectionList::Components ? SectionList::Categories : SectionList::Components);
    if (!parent)
        return;
    m_undo.push(new InsertElementCommand(*this, m_section, pathOf(parent), position, element, text));
}

XmlDocument& SectionEditor::sectionDocument(int section) {
    return m_documents.section(section);
}

void SectionEditor::writeCopy(int section) {
    // Sections count from 1 here, so section 1 goes to kFirstSection and section 3 to
    // kFirstSection + 2.
    runCommand(m_prompter, [&] { m_writeCopy(ReportDocuments::kFirstSection + section - 1); });
}

void SectionEditor::sectionChanged(int section, const ElementPath& focus, bool structural, bool reveal) {
    // The copy and the signal come before the check for the shown section, because the undo stack
    // spans sections: undo may change one that is not on display, and its copy has to be written
    // too.
    writeCopy(section);
    emit sectionEdited(section);
    if (section != m_section)
        return;
    // Insertions, removals and moves create or delete elements, so the row handles cannot be kept
    // and the lists are rebuilt from the document. Undo and redo of a plain edit also go this way,
    // which brings the changed element into view. After a deletion, focus is the parent of the
    // removed element.
    if (structural || reveal) {
        showSection(section);
        selectPath(focus);
        return;
    }
    // A value of a listed row changed: its row shows it, the panel follows the selected narrative.
    const XmlElement element = elementAt(m_documents.section(section), focus);
    // A path of three positions names a narrative and gives depth 2, so the cast below relies on
    // SectionList running from Categories at 0 to Narratives at 2. An empty path gives -1 and is
    // ignored.
    const int depth = static_cast<int>(focus.size()) - 1;
    if (depth < 0 || depth > 2)
        return;
    const auto list = static_cast<SectionList>(depth);
    QList<SectionRow>& listRows = m_rows[index(list)];
    for (int row = 0; row < listRows.size(); ++row) {
        if (!(listRows[row].element == element))
            continue;
        listRows[row] = sectionRow(list, element);
        emit rowChanged(list, row);
        if (list == SectionList::Narratives && row == m_selected[index(list)])
            showNarrative(row);
    }
    // A tick given or taken decides whether the narrative's component still has nothing ticked.
    if (list == SectionList::Narratives)
        refreshRow(SectionList::Components, element.parent());
}

bool SectionEditor::selectComponent(const QString& category, const QString& component) {
    const auto rowNamed = [this](SectionList list, const QString& name) {
        const QList<SectionRow>& listRows = rows(list);
        for (int row = 0; row < listRows.size(); ++row) {
            if (listRows[row].caption == name)
                return row;
        }
        return -1;
    };
    // Names are compared exactly and the first match wins. The category has to be selected first,
    // because that fills the component rows searched next. If only the component is not found, the
    // result is false but the category stays selected.
    const int categoryRow = rowNamed(SectionList::Categories, category);
    if (categoryRow < 0)
        return false;
    selectRow(SectionList::Categories, categoryRow);
    emit rowChosen(SectionList::Categories, categoryRow);
    const int componentRow = rowNamed(SectionList::Components, component);
    if (componentRow < 0)
        return false;
    selectRow(SectionList::Components, componentRow);
    emit rowChosen(SectionList::Components, componentRow);
    return true;
}

void SectionEditor::refreshRow(SectionList list, const XmlElement& element) {
    QList<SectionRow>& listRows = m_rows[index(list)];
    for (int row = 0; row < listRows.size(); ++row) {
        if (!(listRows[row].element == element))
            continue;
        const SectionRow updated = sectionRow(list, element);
        // An edit to a narrative leaves the component's own attributes alone, so only anyTicked
        // needs comparing. A second tick under the same component therefore causes no signal.
        if (updated.anyTicked != listRows[row].anyTicked) {
            listRows[row] = updated;
            emit rowChanged(list, row);
        }
    }
}

void SectionEditor::selectPath(const ElementPath& path) {
    const XmlDocument& doc = m_documents.section(m_section);
    // For {1, 0, 2} the elements at {1}, {1, 0} and {1, 0, 2} are selected in turn. The order
    // matters, since selectRow on one level fills the rows searched on the next.
    for (int depth = 0; depth < std::min<qsizetype>(path.size(), 3); ++depth) {
        const auto list = static_cast<SectionList>(depth);
        const XmlElement element = elementAt(doc, path.mid(0, depth + 1));
        // Rows are matched by element and not by path position, because unnamed children count in
        // the path but have no row. If an element is not listed, the levels above it stay
        // selected.
        int found = -1;
        for (int row = 0; row < rows(list).size(); ++row)
            if (rows(list)[row].element == element)
                found = row;
        if (found < 0)
            return;
        selectRow(list, found);
        emit rowChosen(list, found);
    }
}

} // namespace tavistra

// The meta-object code goes with the class: a program that links one class does not link the others.
#include "moc_sectioneditor.cpp"
