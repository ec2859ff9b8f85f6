#pragma once

#include <QString>

namespace tavistra {

// Compares an offered version with the installed one, part by part for the first four parts separated
// by "." (a missing part is "0"): numbers by value, other text by its lower-case characters.
// Dates "yyyy-mm-dd hh:nn:ss" compare as text, which orders them in time.
// Returns > 0 when the offered version is newer, 0 when it is the same, < 0 when it is older.
int compareVersions(const QString& offered, const QString& installed);

} // namespace tavistra
