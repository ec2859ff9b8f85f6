#pragma once

#include <QString>

namespace tavistra {

class Desktop;
class Prompter;

// The generated report of a report folder to show on screen: Report/index-1.html when it exists, else
// Report/report.pdf, else Report/report.rtf; empty when there is none.
QString finishedReportFile(const QString& reportFolder);

// "View Finished Report": opens the generated report (the HTML report when both exist), or says
// "Cannot file report.  " (caption "View Report") when there is none.
void viewFinishedReport(const QString& reportFolder, Desktop& desktop, Prompter& prompter);

} // namespace tavistra
