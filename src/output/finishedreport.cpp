/*
 * Picks the first finished report that exists as a file, in a fixed order of preference, and opens
 * it on the desktop or tells the user that there is none.
 */
#include "output/finishedreport.h"

#include "support/desktop.h"
#include "support/prompter.h"

#include <QDir>
#include <QFileInfo>

namespace tavistra {

QString finishedReportFile(const QString& reportFolder) {
    // An empty folder would otherwise give the relative path Report, found or missed depending on
    // the working directory.
    if (reportFolder.isEmpty())
        return {};
    const QDir output(QDir(reportFolder).filePath(QStringLiteral("Report")));
    for (const QString& name :
         {QStringLiteral("index-1.html"), QStringLiteral("report.pdf"), QStringLiteral("report.rtf")}) {
        const QString path = output.filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

void viewFinishedReport(const QString& reportFolder, Desktop& desktop, Prompter& prompter) {
    const QString file = finishedReportFile(reportFolder);
    if (file.isEmpty())
        prompter.info(QStringLiteral("View Report"), QStringLiteral("Cannot file report.  "));
    else
        desktop.openFile(file);
}

} // namespace tavistra
