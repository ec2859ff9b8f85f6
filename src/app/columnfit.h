#pragma once

// Fitting the columns of a list to its client width.

#include <QList>

namespace tavistra {

// The first fitting: while the columns are narrower in total than the client width, widen them by one
// pixel each in turn, starting again at the first after the last. The result is also each column's new
// minimum width.
QList<int> spreadColumns(QList<int> widths, int clientWidth);

// Later fittings: when the columns are narrower in total than the client width, the last column takes
// the rest.
QList<int> fillWithLastColumn(QList<int> widths, int clientWidth);

} // namespace tavistra
