/*
 * Ties the eleven report documents to fixed positions and file names, loads and saves them as a
 * set, and gives typed readings of their XML. The position is the shared key: the same number
 * selects the document in memory and its file name in a folder. Section contents are reached by
 * walking three levels, category, component and narrative, and elements without a `name` attribute
 * are skipped at each of them.
 */
#include "store/reportdocuments.h"

#include <QDir>

namespace tavistra {

const std::array<SectionInfo, ReportDocuments::kSectionCount>& ReportDocuments::sections() {
    static const std::array<SectionInfo, kSectionCount> table = {{
        {QStringLiteral("Roofing"), QStringLiteral("roofing.xml"), 1},
        {QStringLiteral("Exterior"), QStringLiteral("exterior.xml"), 2},
        {QStringLiteral("Structure"), QStringLiteral("structure.xml"), 3},
        {QStringLiteral("Electrical"), QStringLiteral("electrical.xml"), 4},
        {QStringLiteral("Heating"), QStringLiteral("heating.xml"), 5},
        {QStringLiteral("Cooling / Heat Pumps"), QStringLiteral("cooling.xml"), 6},
        {QStringLiteral("Insulation / Ventilation"), QStringLiteral("insulation.xml"), 7},
        {QStringLiteral("Plumbing"), QStringLiteral("plumbing.xml"), 8},
        {QStringLiteral("Interior"), QStringLiteral("interior.xml"), 9},
    }};
    return table;
}

// Sections start at position 1, so the table is read at index - 1: position 4 gives row 3,
// "electrical.xml". A position outside 0 to 10 makes at() throw std::out_of_range.
QString ReportDocuments::fileName(int index) {
    if (index == kGeneral)
        return QStringLiteral("general.xml");
    if (index == kDocuments)
        return QStringLiteral("documents.xml");
    return sections().at(static_cast<size_t>(index - kFirstSection)).file;
}

// Cutting four characters relies on every report file name ending in ".xml".
QString ReportDocuments::tempFileName(int index) {
    QString name = fileName(index);
    name.chop(4); // ".xml"
    return name + QStringLiteral(".~xml");
}

QStringList ReportDocuments::fileNames() {
    QStringList names;
    for (int i = 0; i < kCount; ++i)
        names << fileName(i);
    return names;
}

// If one file fails, the documents before it have already been loaded; the set is not rolled back.
void ReportDocuments::loadFolder(const QString& folder) {
    const QDir dir(folder);
    for (int i = 0; i < kCount; ++i)
        document(i).load(dir.filePath(fileName(i)));
}

void ReportDocuments::saveFolder(const QString& folder) const {
    const QDir dir(folder);
    for (int i = 0; i < kCount; ++i) {
        // An empty document is skipped, not written as an empty file, so a file of that name
        // already in the folder remains.
        if (!document(i).isEmpty())
            document(i).save(dir.filePath(fileName(i)));
    }
}

void ReportDocuments::clear() {
    for (XmlDocument& doc : m_documents)
        doc.clear();
}

QList<XmlElement> namedChildren(const XmlElement& parent) {
    QList<XmlElement> result;
    forEachNamedChild(parent, [&](const XmlElement& child) { result.append(child); });
    return result;
}

bool isYes(const QString& flag) {
    return flag == QLatin1String("yes");
}

QString yesNo(bool flag) {
    return flag ? QStringLiteral("yes") : QStringLiteral("no");
}

// The capital matters: isYes() compares exactly and would take this "Yes" as false, so the two
// spellings must not be mixed.
QString generalYesNo(bool flag) {
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The value is a sum of NarrativeStyle bits: "5" is 1 + 4, bold and underlined. A missing
// attribute, "8" or "-1" gives 0, plain text.
int Narrative::style() const {
    bool ok = false;
    const int value = element.attribute("style").toInt(&ok);
    return ok && value >= 0 && value <= 7 ? value : 0;
}

// Each callback is optional and tested first, since calling an empty std::function throws. A
// parent is visited before its children.
void walkSection(const XmlDocument& section, const SectionVisitor& visitor) {
    for (const XmlElement& category : namedChildren(section.documentElement())) {
        if (visitor.category)
            visitor.category(category);
        for (const XmlElement& component : namedChildren(category)) {
            if (visitor.component)
                visitor.component(category, component);
            // Without a narrative callback the deepest level need not be listed at all.
            if (!visitor.narrative)
                continue;
            for (const XmlElement& narrative : namedChildren(component))
                visitor.narrative(category, component, Narrative{narrative});
        }
    }
}

// Matches the tag, yet a category lacking the `name` attribute is not considered. The first match
// wins, and without one a null element is returned.
XmlElement categoryOfKind(const XmlDocument& section, const QString& kind) {
    for (const XmlElement& category : namedChildren(section.documentElement())) {
        if (category.name() == kind)
            return category;
    }
    return {};
}

bool GeneralInfo::completed() const {
    return m_root.childValue(QStringLiteral("Completed"))
               .compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// The number becomes part of the tag, so 1 looks for "Client1".
XmlElement GeneralInfo::client(int number) const {
    return clientInformation().findChild(QStringLiteral("Client") + QString::number(number));
}

const QStringList& peoplePresentNames() {
    static const QStringList names = {
        QStringLiteral("Home Owner"),          QStringLiteral("Owners Spouse"),
        QStringLiteral("Owners Children"),     QStringLiteral("Seller Agent"),
        QStringLiteral("Buyer Agent"),         QStringLiteral("Purchaser"),
        QStringLiteral("Purchaser Spouse"),    QStringLiteral("Purchaser Children"),
        QStringLiteral("Neighbour / Friends"), QStringLiteral("Nobody")};
    return names;
}

} // namespace tavistra
