/*
 * Orders two version texts by cutting each into exactly four parts and letting the first differing
 * pair decide.
 */
#include "update/versioncompare.h"

#include <QStringList>

namespace tavistra {

namespace {

constexpr int kParts = 4;

QStringList versionParts(const QString& value) {
    QStringList parts = value.split(QLatin1Char('.'));
    while (parts.size() < kParts)
        parts << QStringLiteral("0");
    return parts.mid(0, kParts);
}

// The part as a whole number, or -1 for text that is not one.
long long partNumber(const QString& part) {
    bool ok = false;
    const long long number = part.toLongLong(&ok);
    return ok && number >= 0 ? number : -1;
}

} // namespace

int compareVersions(const QString& offered, const QString& installed) {
    const QStringList offeredParts = versionParts(offered);
    const QStringList installedParts = versionParts(installed);
    for (int i = 0; i < kParts; ++i) {
        const long long a = partNumber(offeredParts[i]);
        const long long b = partNumber(installedParts[i]);
        // One part that is no number makes the pair compare as text; otherwise "1.10" beats "1.9",
        // as 10 > 9.
        if (a < 0 || b < 0) {
            const int order = offeredParts[i].toLower().compare(installedParts[i].toLower());
            if (order != 0)
                return order;
        } else if (a != b) {
            return a > b ? 1 : -1;
        }
    }
    return 0;
}

} // namespace tavistra
