#pragma once

#include "store/xmldocument.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace tavistra {

// One of the nine inspection sections, in navigation order.
struct SectionInfo {
    QString caption; // the navigation link's caption
    QString file;    // the section document's file name in the report folder
    int index;       // 1 to 9
};

// The eleven report files, in their fixed order: general, the nine sections, the documents list.
class ReportDocuments {
public:
    static constexpr int kCount = 11;
    static constexpr int kGeneral = 0;
    static constexpr int kFirstSection = 1;
    static constexpr int kSectionCount = 9;
    static constexpr int kDocuments = 10;

    static const std::array<SectionInfo, kSectionCount>& sections();
    // "general.xml", "roofing.xml", ..., "documents.xml".
    static QString fileName(int index);
    // The temporary copy's name: "roofing.~xml".
    static QString tempFileName(int index);
    static QStringList fileNames();

    XmlDocument& document(int index) { return m_documents.at(static_cast<size_t>(index)); }
    const XmlDocument& document(int index) const { return m_documents.at(static_cast<size_t>(index)); }
    XmlDocument& general() { return document(kGeneral); }
    const XmlDocument& general() const { return document(kGeneral); }
    // Section 1 to 9.
    XmlDocument& section(int number) { return document(kFirstSection + number - 1); }
    const XmlDocument& section(int number) const { return document(kFirstSection + number - 1); }
    XmlDocument& documentsList() { return document(kDocuments); }
    const XmlDocument& documentsList() const { return document(kDocuments); }

    // Loads the eleven files of a folder (a report folder or the templates folder). Throws Error naming
    // the file that could not be read.
    void loadFolder(const QString& folder);
    // Saves every loaded document into a folder under its report file name. Each file is replaced
    // atomically; throws Error naming the first file that could not be written.
    void saveFolder(const QString& folder) const;
    void clear();

private:
    std::array<XmlDocument, kCount> m_documents;
};

// ---- reading a section document -----------------------------------------------------------------------

// The children of an element that carry a `name` attribute, in document order. Readers that list
// categories, components, narratives or people present use this, so stray nodes are never listed.
QList<XmlElement> namedChildren(const XmlElement& parent);
// The same children, visited without a list.
template <typename Visit> void forEachNamedChild(const XmlElement& parent, Visit visit) {
    for (XmlElement e = parent.firstChild(); e; e = e.nextSibling()) {
        if (e.hasAttribute("name"))
            visit(e);
    }
}

// "yes" flag of section documents and the documents list (exact comparison).
bool isYes(const QString& flag);
QString yesNo(bool flag);
// "Yes" / "No" flag of the general document.
QString generalYesNo(bool flag);

// A narrative's font style bits.
enum NarrativeStyle { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4 };

// Typed view of a narrative element.
struct Narrative {
    XmlElement element;

    QString name() const { return element.attribute("name"); }
    QByteArrayView nameUtf8() const { return element.attributeUtf8("name"); }
    QString text() const { return element.value(); }
    // text() in UTF-8 (XmlElement::valueUtf8).
    QByteArrayView textUtf8(QByteArray& gathered) const { return element.valueUtf8(gathered); }
    bool hasText() const { return element.hasValue(); }
    int style() const; // 0 to 7; anything else reads as 0
    bool checked() const { return element.attributeIs("chk", "yes"); }
    bool addToSummary() const { return element.attributeIs("addsum", "yes"); }
    QString attribute(const QString& name) const { return element.attribute(name); }
    QString attribute(const char* name) const { return element.attribute(name); }
};

// Visits every named category, component and narrative of a section document in document order.
struct SectionVisitor {
    std::function<void(const XmlElement& category)> category;
    std::function<void(const XmlElement& category, const XmlElement& component)> component;
    std::function<void(const XmlElement& category, const XmlElement& component, const Narrative& narrative)>
        narrative;
};
void walkSection(const XmlDocument& section, const SectionVisitor& visitor);

// The category of a section whose tag is `kind` ("General", "Description", "Limitations", "Observations").
XmlElement categoryOfKind(const XmlDocument& section, const QString& kind);

// ---- reading the general document -----------------------------------------------------------------------

// Typed access to the general document's elements. Finds children by tag without creating them.
class GeneralInfo {
public:
    explicit GeneralInfo(const XmlDocument& general) : m_root(general.documentElement()) {}

    XmlElement root() const { return m_root; }
    // Only "yes" in any case counts as completed.
    bool completed() const;
    QString reportNo() const { return m_root.childValue(QStringLiteral("ReportNo")); }
    QString inspectionDate() const { return m_root.childValue(QStringLiteral("Inspection_Date")); }
    QString inspectionTime() const { return m_root.childValue(QStringLiteral("Inspection_Time")); }

    XmlElement clientInformation() const { return m_root.findChild(QStringLiteral("Client_Information")); }
    // Client 1 or 2.
    XmlElement client(int number) const;
    XmlElement clientAddress() const { return clientInformation().findChild(QStringLiteral("Address")); }
    XmlElement inspectorInfo() const { return m_root.findChild(QStringLiteral("InspectorInfo")); }
    XmlElement siteInformation() const { return m_root.findChild(QStringLiteral("Site_Information")); }
    XmlElement siteAddress() const { return siteInformation().findChild(QStringLiteral("Address")); }
    XmlElement peoplePresent() const { return siteInformation().findChild(QStringLiteral("People_Present")); }
    XmlElement summary() const { return m_root.findChild(QStringLiteral("Summary")); }
    // The Summary's OverallRating element; null when missing.
    XmlElement overallRating() const { return summary().findChild(QStringLiteral("OverallRating")); }

    // Value of a child of Client_Information, InspectorInfo or Site_Information; null when missing.
    QString client(const QString& tag) const { return clientInformation().childValue(tag); }
    QString inspector(const QString& tag) const { return inspectorInfo().childValue(tag); }
    QString site(const QString& tag) const { return siteInformation().childValue(tag); }

private:
    XmlElement m_root;
};

// The ten kinds of people present, in their fixed order, as their `name` values.
const QStringList& peoplePresentNames();

} // namespace tavistra
