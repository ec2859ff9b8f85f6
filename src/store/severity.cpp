/*
 * Holds the stored value, label and colours of each severity in one table, which the functions
 * look up by the severity's number.
 */
#include "store/severity.h"

namespace tavistra {

namespace {

struct SeverityText {
    const char* value;
    const char* label;
    const char* colour;
    const char* textColour;
};

// Dark red, orange, gold and blue: their greys run from dark to light in the same order.
constexpr std::array<SeverityText, 5> kTexts = {{
    {"safety", "Safety Hazard", "#B00020", "#FFFFFF"},
    {"major", "Major Defect", "#D9480F", "#FFFFFF"},
    {"repair", "Repair", "#F2C200", "#000000"},
    {"maintenance", "Maintenance / Monitor", "#8DB4E2", "#000000"},
    {"", "None", "#FFFFFF", "#000000"},
}};

// The enum's number is the row index, so rows and enumerators must keep the same order: Repair is
// 2 and gets the third row. A new enumerator needs its own row, or the lookup leaves the table.
const SeverityText& textOf(Severity severity) {
    return kTexts[static_cast<size_t>(severity)];
}

} // namespace

QString severityValue(Severity severity) {
    return QString::fromLatin1(textOf(severity).value);
}

Severity severityFromValue(QStringView value) {
    // The comparison is exact, so "Major" gives None; the empty value matches no row here.
    for (const Severity severity : kSeverities) {
        if (value == QLatin1String(textOf(severity).value))
            return severity;
    }
    return Severity::None;
}

QString severityLabel(Severity severity) {
    return QString::fromLatin1(textOf(severity).label);
}

QString severityColour(Severity severity) {
    return QString::fromLatin1(textOf(severity).colour);
}

QString severityTextColour(Severity severity) {
    return QString::fromLatin1(textOf(severity).textColour);
}

} // namespace tavistra
