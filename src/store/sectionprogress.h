#pragma once

// How far the inspection of a section has come: of its required components, how many have a ticked
// narrative, and which still have none. Shown beside each section while inspecting and listed before
// the report is made, as a reminder, never as a block.

#include <QList>
#include <QString>

namespace tavistra {

class XmlDocument;
class XmlElement;

// A required component with nothing ticked.
struct OpenComponent {
    QString category;  // the category's name
    QString component; // the component's name
};

struct SectionProgress {
    int required = 0; // components whose `required` is exactly "yes"
    int ticked = 0;   // of those, the ones with a ticked narrative
    QList<OpenComponent> open;

    // "5/8"; empty for a section without required components.
    QString text() const;
};

SectionProgress sectionProgress(const XmlDocument& section);

// True when the component is required ("yes", exactly as the component list draws it red).
bool isRequiredComponent(const XmlElement& component);
// True when one of the component's narratives is ticked.
bool hasTickedNarrative(const XmlElement& component);

} // namespace tavistra
