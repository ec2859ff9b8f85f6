/*
 * Turns changes to a section's XML into undo commands that address elements by path, a list of
 * child positions, so a command holds no element handle between calls. redo and undo resolve the
 * path in the current document, change it and report through tell with the element to show.
 * Recorded positions hold only while the stack replays commands in order, since insertions,
 * removals and moves shift siblings. When the path no longer resolves, redo or undo changes
 * nothing and reports nothing.
 */
#include "editor/sectionchanges.h"

namespace tavistra {

namespace {

QString fromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

XmlElement childAt(const XmlElement& parent, int index) {
    if (index < 0)
        return {};
    XmlElement child = parent.firstChild();
    for (int i = 0; child && i < index; ++i)
        child = child.nextSibling();
    return child;
}

bool hasElementChildren(const XmlElement& element) {
    return !element.firstChild().isNull();
}

// Keeps a deep copy of an element in a document of its own.
void keepCopy(XmlDocument& store, const XmlElement& element) {
    XmlElement root = store.createDocumentElement(QStringLiteral("copy"));
    root.insertCopy(element);
}

} // namespace

ElementPath pathOf(const XmlElement& element) {
    ElementPath path;
    // The walk stops at the document element, whose parent is not an element, so that element
    // yields an empty path and its third child yields {2}.
    for (XmlElement e = element; e && e.parent() && e.parent().node().type() == pugi::node_element;
         e = e.parent())
        path.prepend(e.indexInParent());
    return path;
}

XmlElement elementAt(const XmlDocument& document, const ElementPath& path) {
    XmlElement element = document.documentElement();
    for (int index : path) {
        element = childAt(element, index);
        if (!element)
            return {};
    }
    return element;
}

ElementState stateOf(const XmlElement& element) {
    ElementState state;
    for (const pugi::xml_attribute attribute : element.node().attributes())
        state.attributes.append({fromUtf8(attribute.name()), fromUtf8(attribute.value())});
    if (!hasElementChildren(element))
        state.text = element.value();
    return state;
}

void applyState(const XmlElement& element, const ElementState& state) {
    // Removing all attributes first lets the loop write them back in the recorded order and drops
    // those the state lacks.
    element.node().remove_attributes();
    for (const auto& [name, value] : state.attributes)
        element.setAttribute(name, value);
    if (state.text && !hasElementChildren(element))
        element.setValue(*state.text);
}

int movedIndex(int from, int target, int count) {
    // With five siblings, moving index 1 before target 3 gives 2, because the element's own
    // departure shifts the target down by one; moving index 3 before 1 gives 1. A target out of
    // range gives the last index, 4.
    if (target < 0 || target >= count)
        return count - 1;
    return from < target ? target - 1 : target;
}

// ---- commands --------------------------------------------------------------------------------------------

SectionCommand::SectionCommand(SectionChangeTarget& target, int section, const QString& text)
    : QUndoCommand(text), m_target(target), m_section(section) {}

EditElementCommand::EditElementCommand(SectionChangeTarget& target, int section, const ElementPath& path,
                                       ElementState before, ElementState after, const QString& text)
    : SectionCommand(target, section, text), m_path(path), m_before(std::move(before)),
      m_after(std::move(after)) {}

void EditElementCommand::redo() {
    // The first call comes from the push, when the editor has already changed the element, so it
    // does not ask to reveal; later calls do.
    apply(m_after, m_pushed);
    m_pushed = true;
}

void EditElementCommand::undo() {
    apply(m_before, true);
}

void EditElementCommand::apply(const ElementState& state, bool reveal) {
    const XmlElement element = elementAt(document(), m_path);
    if (!element)
        return;
    applyState(element, state);
    tell(m_path, false, reveal);
}

InsertElementCommand::InsertElementCommand(SectionChangeTarget& target, int section,
                                           const ElementPath& parent, int position, const XmlElement& element,
                                           const QString& text)
    : SectionCommand(target, section, text), m_parent(parent), m_position(position) {
    keepCopy(m_copy, element);
}

void InsertElementCommand::redo() {
    const XmlElement parent = elementAt(document(), m_parent);
    if (!parent)
        return;
    const XmlElement added = parent.insertCopy(m_copy.documentElement().firstChild(), m_position);
    // The real index is read back for undo, because m_position may be -1.
    m_index = added.indexInParent();
    tell(m_parent + ElementPath{m_index}, true, true);
}

void InsertElementCommand::undo() {
    const XmlElement parent = elementAt(document(), m_parent);
    XmlElement added = childAt(parent, m_index);
    if (!added)
        return;
    added.remove();
    tell(m_parent, true, true);
}

RemoveElementCommand::RemoveElementCommand(SectionChangeTarget& target, int section, const ElementPath& path,
                                           const QString& text)
    : SectionCommand(target, section, text), m_path(path) {
    // The copy must be taken here, since pushing the command runs redo, which removes the element.
    keepCopy(m_copy, elementAt(document(), path));
}

void RemoveElementCommand::redo() {
    XmlElement element = elementAt(document(), m_path);
    if (!element)
        return;
    element.remove();
    tell(m_path.mid(0, m_path.size() - 1), true, true);
}

void RemoveElementCommand::undo() {
    const XmlElement parent = elementAt(document(), m_path.mid(0, m_path.size() - 1));
    if (!parent)
        return;
    parent.insertCopy(m_copy.documentElement().firstChild(), m_path.last());
    tell(m_path, true, true);
}

MoveElementCommand::MoveElementCommand(SectionChangeTarget& changeTarget, int section,
                                       const ElementPath& path, int target, const QString& text)
    : SectionCommand(changeTarget, section, text), m_parent(path.mid(0, path.size() - 1)),
      m_from(path.last()) {
    m_newIndex = movedIndex(m_from, target, elementAt(document(), m_parent).childCount());
}

void MoveElementCommand::redo() {
    moveTo(m_from, m_newIndex);
}

void MoveElementCommand::undo() {
    moveTo(m_newIndex, m_from);
}

void MoveElementCommand::moveTo(int from, int to) {
    const XmlElement parent = elementAt(document(), m_parent);
    XmlElement element = childAt(parent, from);
    if (!element)
        return;
    // Going from 1 to 2, the copy enters at 3 and removing the original brings it to 2. Going from
    // 2 to 1, it enters at 1 and stays there.
    if (to != from) {
        // The copy goes in first, so that the element is never out of the document.
        parent.insertCopy(element, to > from ? to + 1 : to);
        element.remove();
    }
    tell(m_parent + ElementPath{to}, true, true);
}

} // namespace tavistra
