#pragma once

// Which parts of a report the finished report shows: the rules both generators share.

#include "store/reportdocuments.h"

#include <QList>
#include <QString>
#include <QStringView>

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

// A narrative is reported when it is checked ("yes") and its text is not empty.
bool isReported(const Narrative& narrative);
// The reported narratives of a component, in document order.
QList<Narrative> reportedNarratives(const XmlElement& component);

// An optional narrative attribute (location, advise, priority, cost, photo, sketch) is used when it is
// present and not empty.
bool hasOptional(const Narrative& narrative, const char* attribute);

// The summary items of a section: every narrative marked for the summary ("addsum" "yes") in the
// first `Observations` category, checked or not, with or without text.
QList<Narrative> summaryNarratives(const XmlDocument& section);

// One field of a document of the documents list.
struct DocumentField {
    QString tag; // "Title", "Topic", "Publisher", "ISBN", "Cost", "Website", "File"
    QString text;
};

// A document of the documents list that the client receives.
struct UsedDocument {
    bool attached = false; // reference "Attach": listed in the index, not on the reading page
    // Its fields in stored order, up to (not including) the first field whose text is empty.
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
