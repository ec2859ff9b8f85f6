#include "output/selection.h"

#include "output/textescape.h"
#include "store/vocabularies.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tavistra {

QString sectionName(const XmlDocument& section) {
    return section.documentElement().attribute(QStringLiteral("name"));
}

QList<XmlElement> categoriesOfKind(const XmlDocument& section, QStringView kind) {
    QList<XmlElement> result;
    for (XmlElement e = section.documentElement().firstChild(); e; e = e.nextSibling()) {
        if (e.name() == kind)
            result.append(e);
    }
    return result;
}

QList<XmlElement> componentsOf(const XmlElement& category) {
    return namedChildren(category);
}

QString componentName(const XmlElement& component) {
    return trimBlanks(component.attribute("name"));
}

QByteArrayView componentNameUtf8(const XmlElement& component) {
    // Blanks and controls are single bytes in UTF-8: trimmed here as trimBlanks trims the name's QString.
    QByteArrayView name = component.attributeUtf8("name");
    while (!name.isEmpty() && static_cast<uchar>(name.front()) <= 0x20)
        name = name.sliced(1);
    while (!name.isEmpty() && static_cast<uchar>(name.back()) <= 0x20)
        name.chop(1);
    return name;
}

namespace {

// The documents are parsed in place: the attributes and texts of the narratives that follow one lie just
// after its name in the document's text. Asked for ahead of the walk, line by line and each line once,
// they are at hand when it comes to them; otherwise the walk waits on memory for every narrative of a
// report, which was most of its time. Returns how far the text has been asked for, for the next call.
std::uintptr_t prefetchFollowing(const char* name, std::uintptr_t prefetched) {
    constexpr std::uintptr_t kAhead = 1024;
    constexpr std::uintptr_t kLine = 64;
    const auto at = reinterpret_cast<std::uintptr_t>(name);
    std::uintptr_t line = prefetched > at && prefetched < at + kAhead ? prefetched : at;
    for (; line < at + kAhead; line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
    return line;
}

} // namespace

QList<Narrative> reportedNarratives(const XmlElement& component, QList<Narrative>* summaryItems) {
    // The three attributes that decide in one pass over a narrative's attributes: this runs for every
    // narrative of a report.
    static constexpr std::array<const char*, 3> kDeciding = {"name", "chk", "addsum"};
    const auto isYesValue = [](const char* value) { return value && std::strcmp(value, "yes") == 0; };
    QList<Narrative> result;
    std::uintptr_t prefetched = 0;
    for (XmlElement element = component.firstChild(); element; element = element.nextSibling()) {
        std::array<const char*, kDeciding.size()> values{};
        element.attributeValues(kDeciding, values);
        if (!values[0])
            continue; // only named children are narratives
        prefetched = prefetchFollowing(values[0], prefetched);
        const Narrative narrative{element};
        if (isYesValue(values[1]) && narrative.hasText())
            result.append(narrative);
        if (summaryItems && isYesValue(values[2]))
            summaryItems->append(narrative);
    }
    return result;
}

QList<Narrative> reportedNarrativesOfCategory(const XmlElement& category) {
    QList<Narrative> narratives;
    for (const XmlElement& component : componentsOf(category))
        narratives += reportedNarratives(component);
    return narratives;
}

ObservationFields::ObservationFields(const Narrative& narrative) {
    static constexpr std::array<const char*, FieldCount> names = {
        "location", "advise", "priority", "cost", "photo", "caption", "sketch", "scap", kSeverityAttribute};
    narrative.element.attributeValues(names, m_values);
    m_values[Priority] = currentSpelling(m_values[Priority]);
}

QString ObservationFields::text(Field field) const {
    const char* value = m_values[field];
    return value ? QString::fromUtf8(value) : QString();
}

tavistra::Severity ObservationFields::severity() const {
    return severityFromValue(text(Severity));
}

QList<Narrative> summaryNarratives(const XmlDocument& section) {
    return forEachObservation(section, [](const XmlElement&, const Narrative&) {});
}

QList<UsedDocument> usedDocuments(const XmlDocument& documentsList) {
    QList<UsedDocument> result;
    for (XmlElement document = documentsList.documentElement().firstChild(); document;
         document = document.nextSibling()) {
        if (!isYes(document.attribute(QStringLiteral("chk"))))
            continue;
        UsedDocument used;
        used.attached = document.attribute(QStringLiteral("reference")) == QLatin1String("Attach");
        for (XmlElement field = document.firstChild(); field; field = field.nextSibling()) {
            const QString text = field.value();
            if (!text.isEmpty())
                used.fields.append({field.name(), text});
        }
        result.append(used);
    }
    return result;
}

bool isNotApplicable(const QString& text) {
    return text == QLatin1String("Not Applicable");
}

QList<AttachedFile> attachedFiles(const UsedDocument& document) {
    QList<AttachedFile> files;
    QString title;
    for (const DocumentField& field : document.fields) {
        if (field.tag == QLatin1String("Title"))
            title = field.text;
        else if (field.tag == QLatin1String("File"))
            files.append({title, field.text});
    }
    return files;
}

} // namespace tavistra
