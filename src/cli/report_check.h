#pragma once

#include "cli/subcommands.h"
#include "store/reportdocuments.h"

#include <array>
#include <exception>

namespace tavistra::cli {

// A report folder given by its path, or a report of the user's data folders by its number.
QString reportFolder(const QString& report);

// Loads the eleven documents of a report folder two at a time (parsing a large report's sections is
// most of the time before its first page): the failure of each document that could not be loaded.
std::array<std::exception_ptr, ReportDocuments::kCount> loadTwoAtATime(ReportDocuments& documents,
                                                                       const QString& folder);

// `report check REPORT`: the words after "check".
int runReportCheck(const QStringList& arguments, Io& io);

} // namespace tavistra::cli
