/*
 * Counts a section's required components by walking the root's named children as categories and
 * their children as components; each required one goes either into the ticked count or into the
 * open list, so required equals ticked plus the length of open.
 */
#include "store/sectionprogress.h"

#include "store/reportdocuments.h"

namespace tavistra {

QString SectionProgress::text() const {
    if (required == 0)
        return {};
    return QString::number(ticked) + QLatin1Char('/') + QString::number(required);
}

bool isRequiredComponent(const XmlElement& component) {
    return component.attributeIs("required", "yes");
}

bool hasTickedNarrative(const XmlElement& component) {
    // Stays false for a component without narratives; the "or" below keeps an earlier tick when a
    // later narrative is unticked.
    bool ticked = false;
    forEachNamedChild(component, [&ticked](const XmlElement& narrative) {
        ticked = ticked || narrative.attributeIs("chk", "yes");
    });
    return ticked;
}

SectionProgress sectionProgress(const XmlDocument& section) {
    SectionProgress progress;
    forEachNamedChild(section.documentElement(), [&progress](const XmlElement& category) {
        forEachNamedChild(category, [&](const XmlElement& component) {
            if (!isRequiredComponent(component))
                return;
            ++progress.required;
            if (hasTickedNarrative(component))
                ++progress.ticked;
            else
                progress.open.append({category.attribute("name"), component.attribute("name")});
        });
    });
    return progress;
}

} // namespace tavistra
