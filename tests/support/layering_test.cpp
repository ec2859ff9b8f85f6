// The source tree keeps its layers: a file includes only its own layer and those below, logic outside
// ui/ never includes a widget header, and the command line never includes the program's windows.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// From the bottom; subsystems of one rank may include each other.
const QHash<QString, int>& layerRanks() {
    // cli has no rank here because violation() settles it by a rule of its own before ranks are
    // compared.
    static const QHash<QString, int> ranks{{"support", 0}, {"store", 1}, {"output", 2}, {"tools", 2},
                                           {"update", 2},  {"team", 2},  {"editor", 3}, {"app", 4}};
    return ranks;
}

// Headers of Qt Widgets (the module's own folder or its well-known classes).
bool isWidgetHeader(const QString& header) {
    // The pattern is anchored at both ends, so a name must match in full: QStyle is caught,
    // QStyleOption alone is not, but QtWidgets/QStyleOption is caught by its folder.
    static const QRegularExpression widgets(
        QStringLiteral("^(QtWidgets/.*|QtWidgets|Q(Application|Widget|Dialog|MainWindow|LineEdit|ComboBox|"
                       "Label|PushButton|MessageBox|Menu|MenuBar|Action|ActionGroup|TextEdit|PlainTextEdit|"
                       "AbstractButton|CheckBox|RadioButton|ListView|TreeView|TableView|Splitter|"
                       "StackedWidget|ToolBar|StatusBar|ProgressBar|SpinBox|DateTimeEdit|FileDialog|Style|"
                       "BoxLayout|VBoxLayout|HBoxLayout|GridLayout|FormLayout|Frame|ScrollArea|GroupBox|"
                       "TabWidget|HeaderView|AbstractItemView|ToolButton|ButtonGroup|SplashScreen))$"));
    return widgets.match(header).hasMatch();
}

// One include directive as violation() judges it; the line number serves only the report.
struct Include {
    QString file; // relative to src/
    int line;
    QString target; // between the quotes or angle brackets
    bool quoted;
};

QList<Include> includesUnder(const QString& srcFolder) {
    // Group 1 is the opening character, which tells a quoted include from an angled one, and group
    // 2 is the target. Only white space may stand before the #, so a directive behind // does not
    // match.
    static const QRegularExpression directive(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^">]+)[">])"));
    QList<Include> found;
    QDirIterator it(srcFolder, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        // Drops the folder and one separator, so srcFolder must come without a trailing slash:
        // /x/src/app/main.cpp under /x/src becomes app/main.cpp.
        const QString relative = path.mid(srcFolder.size() + 1);
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const auto match = directive.match(QString::fromUtf8(file.readLine()));
            if (match.hasMatch())
                found.append({relative, number, match.captured(2), match.captured(1) == u"\""});
        }
    }
    return found;
}

// Why the include breaks the layers; empty when it is allowed.
QString violation(const Include& include) {
    const QStringList from = include.file.split(u'/');
    const QString subsystem = from.first();
    // The program's entry point builds the windows.
    const bool fromWindows = from.contains(u"ui") || include.file == u"app/main.cpp";
    // Angled includes are checked for widget headers alone. Files in a ui folder, the entry point
    // and unranked subsystems such as cli may use them.
    if (!include.quoted)
        return !fromWindows && layerRanks().contains(subsystem) && isWidgetHeader(include.target)
                   ? QStringLiteral("logic includes a widget header")
                   : QString();
    const QStringList to = include.target.split(u'/');
    const QString targetSubsystem = to.first();
    // The first part is the subsystem, so only a ui folder below it counts, as in
    // output/ui/reportprogress.h.
    const bool toWindows = to.mid(1).contains(u"ui");
    // Must come before the rank lookup: cli is not in the table and would be let through there.
    if (subsystem == u"cli")
        return targetSubsystem == u"app" || toWindows
                   ? QStringLiteral("the command line includes the program")
                   : QString();
    // value() returns 0, the rank of support, for a name not in the table, so unranked names have
    // to leave before the comparison. A quoted header without a folder is its own first part and
    // leaves here too.
    if (!layerRanks().contains(subsystem) || !layerRanks().contains(targetSubsystem))
        return {};
    // Only a strictly higher rank is refused: output to tools is 2 to 2 and passes, store to app
    // is 1 to 4 and does not.
    if (layerRanks().value(targetSubsystem) > layerRanks().value(subsystem))
        return QStringLiteral("includes a layer above its own");
    // Catches what ranks cannot see, a window of the same or a lower layer:
    // editor/sectionmodel.cpp may include its own subsystem, but not editor/ui/page.h.
    if (toWindows && !fromWindows)
        return QStringLiteral("logic includes a window");
    return {};
}

TEST(Layering, EveryIncludePointsToItsOwnLayerOrBelow) {
    const QString src = QStringLiteral(TAVISTRA_SOURCE_DIR "/src");
    const QList<Include> includes = includesUnder(src);
    // With no includes found the loop would report no problems and the test would pass without
    // having checked a thing.
    ASSERT_FALSE(includes.isEmpty()) << "no sources under " << src.toStdString();
    QStringList problems;
    for (const Include& include : includes)
        if (const QString why = violation(include); !why.isEmpty())
            problems << QStringLiteral("src/%1:%2: %3 (%4)")
                            .arg(include.file, QString::number(include.line), include.target, why);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// Feeds violation() hand-made includes, so the rules are tested without reading the source tree.
// Each case compares only whether a reason came back, not which one.
TEST(Layering, TheRulesCatchWhatTheyForbid) {
    struct Case {
        Include include;
        bool allowed;
    };
    const Case cases[] = {
        {{"store/reportsession.cpp", 1, "app/workspace.h", true}, false},
        {{"support/ui/zvcontrols.cpp", 1, "output/reportfiles.h", true}, false},
        {{"editor/sectionmodel.cpp", 1, "editor/ui/page.h", true}, false},
        {{"tools/backup.cpp", 1, "QWidget", false}, false},
        {{"cli/main.cpp", 1, "app/workspace.h", true}, false},
        {{"cli/main.cpp", 1, "output/ui/reportprogress.h", true}, false},
        {{"output/staging.cpp", 1, "tools/filesprocess.h", true}, true},
        {{"editor/ui/page.cpp", 1, "QWidget", false}, true},
        {{"app/main.cpp", 1, "app/ui/mainwindow.h", true}, true},
        {{"app/workspace.cpp", 1, "app/ui/mainwindow.h", true}, false},
        {{"app/workspace.cpp", 1, "store/reportsession.h", true}, true},
        {{"team/teamsync.cpp", 1, "store/userdata.h", true}, true},
        {{"team/teamsync.cpp", 1, "editor/sectioneditor.h", true}, false},
        {{"store/reportsession.cpp", 1, "team/teambooking.h", true}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(violation(c.include).isEmpty(), c.allowed)
            << c.include.file.toStdString() << " -> " << c.include.target.toStdString();
}

} // namespace
