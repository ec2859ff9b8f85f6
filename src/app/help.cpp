/*
 * Maps a help context to a page and anchor, then joins them to the program folder as a local file
 * URL.
 */
#include "app/help.h"

#include <QDir>

namespace tavistra {

QString helpTopic(int context) {
    switch (context) {
    case HelpLicense:
        return QStringLiteral("license.html#license");
    case HelpCredits:
        return QStringLiteral("credits.html#credits");
    default:
        return QStringLiteral("index.html#main-window");
    }
}

QUrl helpUrl(const QString& programFolder, int context) {
    const QString topic = helpTopic(context);
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    // The anchor is set separately, because fromLocalFile takes a '#' as part of the file name.
    QUrl url = QUrl::fromLocalFile(QDir(programFolder).filePath(QStringLiteral("help/") + topic.left(hash)));
    url.setFragment(topic.mid(hash + 1));
    return url;
}

} // namespace tavistra
