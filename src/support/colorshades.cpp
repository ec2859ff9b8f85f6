/*
 * Derives lighter, darker and selection colours by integer arithmetic on 8-bit RGB channels.
 * Inputs pass through toRgb first, so colours held in another model work too. A shade that passes
 * its limit loses its hue and becomes a plain grey.
 */
#include "support/colorshades.h"

#include <algorithm>

namespace tavistra {

namespace {

int mean(int red, int green, int blue) {
    return (red + green + blue) / 3;
}

QColor grey(int level) {
    return QColor(level, level, level);
}

} // namespace

QColor lighterShade(const QColor& color, int amount, int limit) {
    const QColor rgb = color.toRgb();
    const int red = std::min(rgb.red() + amount, 255);
    const int green = std::min(rgb.green() + amount, 255);
    const int blue = std::min(rgb.blue() + amount, 255);
    return mean(red, green, blue) > limit ? grey(limit) : QColor(red, green, blue);
}

QColor darkerShade(const QColor& color, int amount, int limit) {
    const QColor rgb = color.toRgb();
    const int red = std::max(rgb.red() - amount, 0);
    const int green = std::max(rgb.green() - amount, 0);
    const int blue = std::max(rgb.blue() - amount, 0);
    return mean(red, green, blue) < limit ? grey(limit) : QColor(red, green, blue);
}

QColor selectionBlend(const QColor& a, const QColor& b) {
    const QColor first = a.toRgb();
    const QColor second = b.toRgb();
    const int red = (first.red() + second.red()) / 2;
    const int green = (first.green() + second.green()) / 2;
    const int blue = (first.blue() + second.blue()) / 2;
    // Subtracting shift brings the mean to about 210: averages 127, 187, 235 have mean 183, so
    // shift is -27.
    int shift = mean(red, green, blue) - 210;
    const int excess = std::max({red, green, blue}) - shift - 255;
    // Here 235 would reach 262, an excess of 7; shift becomes -20 and the result is 147, 207, 255.
    if (excess > 0)
        shift += excess;
    return QColor((red - shift) & 0xFF, (green - shift) & 0xFF, (blue - shift) & 0xFF);
}

} // namespace tavistra
