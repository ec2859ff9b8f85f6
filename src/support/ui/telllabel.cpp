/*
 * Measures with the label's current font, so a font change alters the shortening.
 */
#include "support/ui/telllabel.h"

namespace tavistra {

QString TellLabel::shortened(const QString& text, int width) const {
    return shortenToWidth(text, width, ellipseType(), fontTextWidth(fontMetrics()));
}

} // namespace tavistra
