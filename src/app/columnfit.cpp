#include "app/columnfit.h"

#include <numeric>

namespace tavistra {

namespace {
int total(const QList<int>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0);
}
} // namespace

QList<int> spreadColumns(QList<int> widths, int clientWidth) {
    const int count = static_cast<int>(widths.size());
    const int missing = clientWidth - total(widths);
    if (count == 0 || missing <= 0)
        return widths;
    // One pixel per column per round: every column gets the whole rounds, the first ones the remainder.
    for (int i = 0; i < count; ++i)
        widths[i] += missing / count + (i < missing % count ? 1 : 0);
    return widths;
}

QList<int> fillWithLastColumn(QList<int> widths, int clientWidth) {
    const int missing = clientWidth - total(widths);
    if (!widths.isEmpty() && missing > 0)
        widths.last() += missing;
    return widths;
}

} // namespace tavistra
