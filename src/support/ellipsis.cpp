/*
 * Cuts texts to a width by a binary search over the number of characters kept, measuring through a
 * function the caller passes in. endEllipsis and pathEllipsis return an empty string both when the
 * text fits and when no cut fits, so shortenToWidth and elideCellText test the fit first and can
 * then read empty as failure.
 */
#include "support/ellipsis.h"

namespace tavistra {

namespace {

const QString kDots = QStringLiteral("...");

// Never cut between the two halves of a surrogate pair.
qsizetype safeLength(const QString& text, qsizetype length) {
    // With a pair at positions 3 and 4, a cut at length 4 would keep only its first half, so the
    // length becomes 3.
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate())
        return length - 1;
    return length;
}

// The largest length in [1, limit] for which fits(length) holds, or 0. Widths grow with the
// length, so a binary search finds the same start as dropping one character at a time.
qsizetype longestFitting(qsizetype limit, const std::function<bool(qsizetype)>& fits) {
    qsizetype low = 0;
    qsizetype high = limit;
    while (low < high) {
        // Rounded up so that the range shrinks: with low 3 and high 4, rounding down would try 3
        // forever.
        const qsizetype middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace

TextWidth fontTextWidth(const QFontMetrics& metrics) {
    // The metrics are captured by copy, so the function may outlive the caller's object.
    return [metrics](const QString& text) { return metrics.horizontalAdvance(text); };
}

QString endEllipsis(const QString& text, int width, const TextWidth& measure) {
    if (measure(text) <= width)
        return QString();
    // The search measures the same surrogate-adjusted cut that is returned, so the result is known
    // to fit.
    const qsizetype length = safeLength(text, longestFitting(text.size() - 1, [&](qsizetype n) {
                                            return measure(text.left(safeLength(text, n)) + kDots) <= width;
                                        }));
    return length > 0 ? text.left(length) + kDots : QString();
}

QString pathEllipsis(const QString& text, int width, const TextWidth& measure) {
    if (measure(text) <= width)
        return QString();
    const qsizetype separator = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'\\'));
    // A separator at position 0 leaves nothing before it to shorten.
    if (separator <= 0)
        return QString();
    // The tail keeps its separator: "/home/docs/a.txt" can become "/home.../a.txt".
    const QString tail = text.mid(separator);
    const qsizetype length =
        safeLength(text, longestFitting(separator, [&](qsizetype n) {
                       return measure(text.left(safeLength(text, n)) + kDots + tail) <= width;
                   }));
    return length > 0 ? text.left(length) + kDots + tail : QString();
}

QString shortenToWidth(const QString& text, int width, TEllipseType type, const TextWidth& measure) {
    if (measure(text) <= width)
        return text;
    // etNone also tries the path form first.
    if (type != TEllipseType::etEndEllipse) {
        const QString path = pathEllipsis(text, width, measure);
        if (!path.isEmpty())
            return path;
    }
    const QString end = endEllipsis(text, width, measure);
    return end.isEmpty() ? text : end;
}

QString elideCellText(const QString& text, int width, const TextWidth& measure) {
    if (measure(text) <= width)
        return text;
    return endEllipsis(text, width, measure);
}

} // namespace tavistra
