#pragma once

// Which parts of a report the finished report shows: the rules both generators share.

#include "store/reportdocuments.h"
#include "store/severity.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <utility>

namespace tavistra {

// The section's title in the output: the `name` attribute of its document element, unchanged.
QString sectionName(const XmlDocument& section);

// Every child of the section's document element with this tag ("General", "Description",
// "Limitations", "Observations"), in document order. Categories are recognised by tag alone.
QList<XmlElement> categoriesOfKind(const XmlDocument& section, QStringView kind);

// The components of a category: its children that carry a `name`, in document order.
QList<XmlElement> componentsOf(const XmlElement& category);
// A component's name without leading and trailing blanks.
QString componentName(const XmlElement& component);
// The same in UTF-8, a view of the document's text.
QByteArrayView componentNameUtf8(const XmlElement& component);

// The reported narratives of a component, in document order: its named children checked ("yes") with
// a text that is not empty. With `summaryItems`, the component's narratives marked for the summary are
// added to it on the same walk.
QList<Narrative> reportedNarratives(const XmlElement& component, QList<Narrative>* summaryItems = nullptr);

// The reported narratives of every component of a category, in document order: a category with none
// prints nothing, not even its heading.
QList<Narrative> reportedNarrativesOfCategory(const XmlElement& category);

// The optional fields of an observation narrative, read in one pass over its attributes: a report has
// thousands of observations, and looking each field up alone walks all of them again.
class ObservationFields {
public:
    enum Field {
        Location,
        Advise,
        Priority,
        Cost,
        Photo,
        Caption,
        Sketch,
        SketchCaption,
        Severity,
        FieldCount
    };

    explicit ObservationFields(const Narrative& narrative);

    // An optional field (location, advise, priority, cost, photo, sketch) is used when it is present
    // and not empty.
    bool has(Field field) const { return m_values[field] && *m_values[field]; }
    bool isPresent(Field field) const { return m_values[field] != nullptr; }
    // The field's text: a null QString when the narrative has no such attribute.
    QString text(Field field) const;
    // The same in UTF-8, a view of the document's text; empty when the narrative has no such attribute.
    QByteArrayView utf8(Field field) const {
        return m_values[field] ? QByteArrayView(m_values[field]) : QByteArrayView();
    }
    // How serious the finding is; None without the attribute or with a value that names no severity.
    tavistra::Severity severity() const;

private:
    std::array<const char*, FieldCount> m_values;
};

// The optional rows of an observation below its name, in the order shown, with their labels.
inline constexpr std::array<std::pair<const char*, ObservationFields::Field>, 4> kObservationRows = {{
    {"Location", ObservationFields::Location},
    {"Recommend", ObservationFields::Advise},
    {"Priority", ObservationFields::Priority},
    {"Cost", ObservationFields::Cost},
}};

// The summary items of a section: every narrative marked for the summary ("addsum" "yes") in the
// first `Observations` category, checked or not, with or without text.
QList<Narrative> summaryNarratives(const XmlDocument& section);

// Visits the reported narratives of every `Observations` category of a section with their components,
// in document order, and returns the section's summary items (as summaryNarratives), gathered on the
// same walk: the narratives of a large report are many, and each walk over them waits on memory.
template <typename Visit> QList<Narrative> forEachObservation(const XmlDocument& section, Visit visit) {
    QList<Narrative> summaryItems;
    bool first = true;
    for (const XmlElement& category : categoriesOfKind(section, u"Observations")) {
        for (const XmlElement& component : componentsOf(category)) {
            for (const Narrative& narrative : reportedNarratives(component, first ? &summaryItems : nullptr))
                visit(component, narrative);
        }
        first = false;
    }
    return summaryItems;
}

// One field of a document of the documents list.
struct DocumentField {
    QString tag; // "Title", "Topic", "Publisher", "ISBN", "Cost", "Website", "File"
    QString text;
};

// A document of the documents list that the client receives.
struct UsedDocument {
    bool attached = false; // reference "Attach": listed in the index, not on the reading page
    // Its fields that have a text, in stored order: an empty one is left out, the ones after it stay.
    QList<DocumentField> fields;
};

// A file of an attached document with the title stored before it.
struct AttachedFile {
    QString title;
    QString file;
};
QList<AttachedFile> attachedFiles(const UsedDocument& document);

// The checked documents of the documents list, in document order.
QList<UsedDocument> usedDocuments(const XmlDocument& documentsList);

// The text of a `File` or `Website` field that has no link.
bool isNotApplicable(const QString& text);

} // namespace tavistra
