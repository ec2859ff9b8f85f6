// Every type that carries one of the program's unit names (TForm1, TfrmAbout, TzvListView, TvrServer, ...)
// is explained in docs/GLOSSARY.md, so that a reader meeting the name finds its file and role.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A unit name: T followed by a capital (TForm1, TItem) or by one of the family prefixes (Tfrm, Tfm, Tzv,
// Tvr), or a bare zv/ps prefix. Plain words that begin with T (TextWord, TreeCopy) are not unit names.
const QRegularExpression& unitName() {
    static const QRegularExpression name(
        QStringLiteral(R"(^(T(frm|fm|zv|vr|ps)?[A-Z]\w*|(zv|ps)[A-Z]\w*)$)"));
    return name;
}

// The names of the types a source text defines (classes, structs, enumerations, aliases).
QSet<QString> definedTypes(const QString& text) {
    static const QRegularExpression definition(
        QStringLiteral(R"(^\s*(?:class|struct|enum class|enum|using)\s+(\w+)\s*(?:final\s*)?(?:[:{=]|$))"),
        QRegularExpression::MultilineOption);
    QSet<QString> types;
    for (auto it = definition.globalMatch(text); it.hasNext();) {
        const QString type = it.next().captured(1);
        if (unitName().match(type).hasMatch())
            types.insert(type);
    }
    return types;
}

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(Glossary, ListsEveryUnitNamedTypeOfTheSources) {
    const QString glossary = readText(QStringLiteral(TAVISTRA_SOURCE_DIR "/docs/GLOSSARY.md"));
    ASSERT_FALSE(glossary.isEmpty()) << "docs/GLOSSARY.md is missing";
    QStringList missing;
    QDirIterator it(QStringLiteral(TAVISTRA_SOURCE_DIR "/src"), {"*.h", "*.cpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    int named = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        for (const QString& type : definedTypes(readText(path))) {
            ++named;
            const bool listed = glossary.contains(QStringLiteral("`%1`").arg(type)) ||
                                glossary.contains(QStringLiteral("::%1`").arg(type)); // TInspections::TItem
            if (!listed)
                missing << QStringLiteral("%1 (%2)").arg(type, path.section(u'/', -3));
        }
    }
    ASSERT_GT(named, 0) << "no unit-named type found under src/";
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "not in docs/GLOSSARY.md: " << missing.join(u", ").toStdString();
}

TEST(Glossary, TellsUnitNamesFromPlainWords) {
    const QString source = QStringLiteral("class TForm1 : public QMainWindow {\n"
                                          "class TfrmAbout;\n" // a declaration, not a definition
                                          "struct TItem {\n"
                                          "enum class TvrDay { Sunday };\n"
                                          "using TServerFiles = std::vector<TServerFile>;\n"
                                          "class TzvListView final : public QTreeView {\n"
                                          "class TreeCopy {\n"
                                          "struct TextWord {\n"
                                          "class Tick {\n"
                                          "class Workspace {\n");
    const QSet<QString> expected{"TForm1", "TItem", "TvrDay", "TServerFiles", "TzvListView"};
    EXPECT_EQ(definedTypes(source), expected);
}

} // namespace
