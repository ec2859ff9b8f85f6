#include "output/selection.h"

#include "output/textescape.h"

#include <array>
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

QList<Narrative> reportedNarratives(const XmlElement& component, QList<Narrative>* summaryItems) {
    // The three attributes that decide in one pass over a narrative's attributes: this runs for every
    // narrative of a report.
    static constexpr std::array<const char*, 3> kDeciding = {"name", "chk", "addsum"};
    const auto isYesValue = [](const char* value) { return value && std::strcmp(value, "yes") == 0; };
    QList<Narrative> result;
    for (XmlElement element = component.firstChild(); element; element = element.nextSibling()) {
        std::array<const char*, kDeciding.size()> values{};
        element.attributeValues(kDeciding, values);
        if (!values[0])
            continue; // only named children are narratives
        const Narrative narrative{element};
        if (isYesValue(values[1]) && narrative.hasText())
            result.append(narrative);
        if (summaryItems && isYesValue(values[2]))
            summaryItems->append(narrative);
    }
    return result;
}

ObservationFields::ObservationFields(const Narrative& narrative) {
    static constexpr std::array<const char*, FieldCount> names = {"location", "advise",  "priority", "cost",
                                                                  "photo",    "caption", "sketch",   "scap"};
    narrative.element.attributeValues(names, m_values);
}

QString ObservationFields::text(Field field) const {
    const char* value = m_values[field];
    return value ? QString::fromUtf8(value) : QString();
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
            if (text.isEmpty())
                break;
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
