/*
 * Fixes the arithmetic of the shade helpers with worked colours, comparing each result exactly.
 * Lightening and darkening shift the three channels by the same amount and then judge the mean of
 * the result against a limit, falling back to a grey of that limit once it is passed. Blending
 * averages two colours and moves the result towards a set lightness.
 */
#include "support/colorshades.h"

#include <gtest/gtest.h>

namespace tavistra {
namespace {

// Shared by both shade tests; limit is the highest allowed mean when lightening and the lowest
// when darkening.
struct ShadeCase {
    QColor color;
    int amount;
    int limit;
    QColor expected;
};

TEST(ColorShades, LighterShadeRaisesAndCapsAtTheLimitGrey) {
    const ShadeCase cases[] = {
        {QColor(100, 150, 200), 10, 240, QColor(110, 160, 210)},
        {QColor(250, 100, 100), 10, 240, QColor(255, 110, 110)}, // channel capped at 255
        {QColor(250, 250, 250), 10, 240, QColor(240, 240, 240)}, // too light: the limit grey
        {QColor(235, 240, 245), 5, 240, QColor(240, 240, 240)},  // mean 245
        {QColor(230, 240, 250), 0, 240, QColor(230, 240, 250)},  // mean equal to the limit stays
        {QColor::fromHsv(0, 0, 100), 10, 240, QColor(110, 110, 110)},
    };
    // QColor equality also compares the colour model, so the HSV input has to come back as an RGB
    // colour to match.
    for (const auto& c : cases)
        EXPECT_EQ(lighterShade(c.color, c.amount, c.limit), c.expected) << c.color.name().toStdString();
}

TEST(ColorShades, DarkerShadeLowersAndFloorsAtTheLimitGrey) {
    const ShadeCase cases[] = {
        {QColor(100, 150, 200), 40, 25, QColor(60, 110, 160)},
        {QColor(20, 200, 200), 40, 25, QColor(0, 160, 160)}, // channel floored at 0
        {QColor(30, 30, 30), 40, 25, QColor(25, 25, 25)},    // too dark: the limit grey
        {QColor(45, 50, 40), 20, 25, QColor(25, 30, 20)},    // mean equal to the limit stays
    };
    // For (45, 50, 40) less 20 the result is (25, 30, 20), whose mean is exactly 25, so it is
    // kept.
    for (const auto& c : cases)
        EXPECT_EQ(darkerShade(c.color, c.amount, c.limit), c.expected) << c.color.name().toStdString();
}

TEST(ColorShades, SelectionBlendIsALightAverage) {
    const struct {
        QColor a, b, expected;
    } cases[] = {
        {QColor(0, 120, 215), QColor(255, 255, 255), QColor(147, 207, 255)}, // excess above white removed
        {QColor(0, 0, 0), QColor(255, 255, 255), QColor(210, 210, 210)},
        {QColor(255, 255, 255), QColor(255, 255, 255), QColor(210, 210, 210)},
        {QColor(0, 0, 255), QColor(0, 0, 255), QColor(0, 0, 255)},
        {QColor(10, 21, 30), QColor(11, 20, 31), QColor(200, 210, 220)}, // integer halves
    };
    // (10, 21, 30) and (11, 20, 31) average to (10, 20, 30); adding 190 to each channel gives
    // (200, 210, 220), with mean 210. White with white comes down to that same mean.
    for (const auto& c : cases)
        EXPECT_EQ(selectionBlend(c.a, c.b), c.expected)
            << c.a.name().toStdString() << c.b.name().toStdString();
}

} // namespace
} // namespace tavistra
