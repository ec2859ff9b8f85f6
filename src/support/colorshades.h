#pragma once

#include <QColor>

namespace tavistra {

// Each channel raised by amount (at most 255); a result whose mean is above limit becomes the grey
// limit, limit, limit.
QColor lighterShade(const QColor& color, int amount, int limit);

// Each channel lowered by amount (at least 0); a result whose mean is below limit becomes the grey
// limit, limit, limit.
QColor darkerShade(const QColor& color, int amount, int limit);

// The fill of a selected row: the average of both colours moved to a light tone that no channel
// pushes past white.
QColor selectionBlend(const QColor& a, const QColor& b);

} // namespace tavistra
