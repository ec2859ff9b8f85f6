#pragma once

// Where the program keeps a report's documents and what they are called, spelled without Qt: the
// command line starts reading them before it loads Qt.

#include <array>

namespace tavistra {

// The program's folder below the user's application-data folder.
inline constexpr char kAppDataSubfolder[] = "Orlenwick/Tavistra";
// The folder of the reports, one folder each (named by its number), below the program's folder.
inline constexpr char kReportsFolderName[] = "Reports";
// A report's documents in the order of ReportDocuments: the general information, the nine sections in
// the report's order, the list of attached documents.
inline constexpr std::array<const char*, 11> kReportDocumentFiles = {
    "general.xml", "roofing.xml",    "exterior.xml", "structure.xml", "electrical.xml", "heating.xml",
    "cooling.xml", "insulation.xml", "plumbing.xml", "interior.xml",  "documents.xml",
};

} // namespace tavistra
