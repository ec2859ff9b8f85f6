#pragma once

// Changes to a section document as undoable commands. A command finds its element by position, so it
// stays valid after other commands have replaced elements (a deleted item comes back as a new element).

#include "store/xmldocument.h"

#include <QList>
#include <QString>
#include <QUndoCommand>
#include <memory>
#include <optional>
#include <utility>

namespace tavistra {

// Positions among element children, from the document element down: {category, component, narrative}.
using ElementPath = QList<int>;

ElementPath pathOf(const XmlElement& element);
// The element at a path; null when the path leads nowhere.
XmlElement elementAt(const XmlDocument& document, const ElementPath& path);

// What an edit may change on one element: its attributes (in order) and, for an element without element
// children, its text.
struct ElementState {
    QList<std::pair<QString, QString>> attributes;
    std::optional<QString> text;

    bool operator==(const ElementState&) const = default;
};
ElementState stateOf(const XmlElement& element);
void applyState(const XmlElement& element, const ElementState& state);

// Where the commands apply their changes and whom they tell.
class SectionChangeTarget {
public:
    virtual ~SectionChangeTarget() = default;
    virtual XmlDocument& sectionDocument(int section) = 0;
    // A change was applied to the section; `focus` is the element to show. `reveal` asks to show it even
    // when the change altered nothing the lists show (undo and redo).
    virtual void sectionChanged(int section, const ElementPath& focus, bool structural, bool reveal) = 0;
};

class SectionCommand : public QUndoCommand {
public:
    SectionCommand(SectionChangeTarget& target, int section, const QString& text);

protected:
    XmlDocument& document() const { return m_target.sectionDocument(m_section); }
    void tell(const ElementPath& focus, bool structural, bool reveal) const {
        m_target.sectionChanged(m_section, focus, structural, reveal);
    }

    SectionChangeTarget& m_target;
    int m_section;
};

// Attributes and text of one element: a tick, a recommendation, the summary mark, the narrative text,
// an edit in a dialog.
class EditElementCommand : public SectionCommand {
public:
    EditElementCommand(SectionChangeTarget& target, int section, const ElementPath& path, ElementState before,
                       ElementState after, const QString& text);
    void redo() override;
    void undo() override;

private:
    void apply(const ElementState& state, bool reveal);

    ElementPath m_path;
    ElementState m_before;
    ElementState m_after;
    bool m_pushed = false;
};

// A new element with its subtree, placed among a parent's children (-1 appends).
class InsertElementCommand : public SectionCommand {
public:
    InsertElementCommand(SectionChangeTarget& target, int section, const ElementPath& parent, int position,
                         const XmlElement& element, const QString& text);
    void redo() override;
    void undo() override;
    // Where the element went (valid after the first redo).
    int index() const { return m_index; }

private:
    ElementPath m_parent;
    int m_position;
    int m_index = -1;
    XmlDocument m_copy;
};

// Removes an element with its subtree; undo puts it back whole where it was.
class RemoveElementCommand : public SectionCommand {
public:
    RemoveElementCommand(SectionChangeTarget& target, int section, const ElementPath& path,
                         const QString& text);
    void redo() override;
    void undo() override;

private:
    ElementPath m_path;
    XmlDocument m_copy;
};

// Moves an element among its siblings, keeping its attributes, text and children.
class MoveElementCommand : public SectionCommand {
public:
    // `target` is the position the element is placed before (-1: after the last), counted while the
    // element is still in place.
    MoveElementCommand(SectionChangeTarget& changeTarget, int section, const ElementPath& path, int target,
                       const QString& text);
    void redo() override;
    void undo() override;
    int newIndex() const { return m_newIndex; }

private:
    void moveTo(int from, int to);

    ElementPath m_parent;
    int m_from;
    int m_newIndex;
};

// Where an element placed before `target` (-1: appended) ends up once it has left index `from` among
// `count` siblings.
int movedIndex(int from, int target, int count);

} // namespace tavistra
