#pragma once

#include "cli/subcommand.h"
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

// The argument of the commands that take a report by its number or its folder.
extern const Argument kReportOrFolder;

// `report check REPORT`: loads the eleven documents, names the damaged ones, counts the findings.
class ReportCheck final : public Subcommand {
public:
    ReportCheck();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

} // namespace tavistra::cli
