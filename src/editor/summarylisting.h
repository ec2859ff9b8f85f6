#pragma once

// The summary items of the open report as the summary viewer lists them.

#include "store/severity.h"

#include <QStringList>
#include <optional>

namespace tavistra {

class ReportDocuments;

// The lines of the listing: for each section document that has summary items (narratives under a
// component of its `Observations` whose `addsum` is exactly "yes"), a heading with the section's name in
// bold (format code 2), then each item's text followed by an empty line. An item's own line breaks
// stay inside its entry. Sections are taken in their navigation order, items in document order. With
// `only`, just the items of that severity (Severity::None: the items without one).
QStringList summaryListing(const ReportDocuments& documents, std::optional<Severity> only = std::nullopt);

} // namespace tavistra
