#pragma once

// How serious a finding is. An observation narrative may carry `severity` = "safety" | "major" |
// "repair" | "maintenance"; without it (or with any other value, which a user's own template may hold)
// the finding has none, and reads as it did before severities existed.

#include <QString>
#include <QStringView>
#include <array>

namespace tavistra {

// In order of precedence: the most severe first, None last.
enum class Severity { Safety, Major, Repair, Maintenance, None };

inline constexpr std::array<Severity, 4> kSeverities = {Severity::Safety, Severity::Major, Severity::Repair,
                                                        Severity::Maintenance};

// The stored value ("safety"); empty for None.
QString severityValue(Severity severity);
// The severity a stored value names; None for an empty or unknown value.
Severity severityFromValue(QStringView value);
// What the reader sees: "Safety Hazard", "Major Defect", "Repair", "Maintenance / Monitor"; "None".
QString severityLabel(Severity severity);
// The label's colour as "#RRGGBB". The colours differ in lightness as well as hue, so a greyscale
// print still tells them apart, and the label's word is always printed with it.
QString severityColour(Severity severity);
// The colour of the label's word on that colour.
QString severityTextColour(Severity severity);

// The narrative attribute that holds a severity.
inline constexpr const char* kSeverityAttribute = "severity";

} // namespace tavistra
