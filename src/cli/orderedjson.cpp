/*
 * Builds a tree of JSON values in memory and writes it as text. The factories make scalars, whose
 * text is encoded at once, or empty containers; add fills a container in call order; toText then
 * walks the tree through write, which calls itself with a growing depth. That depth decides
 * between one entry per line and a single line.
 */
#include "cli/orderedjson.h"

namespace tavistra::cli {

namespace {

constexpr int kBlockDepth = 2; // containers above this depth take one line per entry

QString quoted(QStringView value) {
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.isSurrogate())
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace

OrderedJson OrderedJson::text(QStringView value) {
    return OrderedJson(Kind::Scalar, quoted(value));
}

OrderedJson OrderedJson::boolean(bool value) {
    return OrderedJson(Kind::Scalar, value ? QStringLiteral("true") : QStringLiteral("false"));
}

OrderedJson OrderedJson::integer(qint64 value) {
    return OrderedJson(Kind::Scalar, QString::number(value));
}

OrderedJson OrderedJson::object() {
    return OrderedJson(Kind::Object);
}

OrderedJson OrderedJson::array() {
    return OrderedJson(Kind::Array);
}

OrderedJson& OrderedJson::add(const QString& key, OrderedJson value) {
    m_entries.emplace_back(key, std::move(value));
    return *this;
}

QString OrderedJson::toText() const {
    QString out;
    write(out, 0);
    out += QLatin1Char('\n');
    return out;
}

void OrderedJson::write(QString& out, int depth) const {
    if (m_kind == Kind::Scalar) {
        out += m_scalar;
        return;
    }
    // An empty container stays on one line as {} or [], whatever its depth.
    const bool block = depth < kBlockDepth && !m_entries.empty();
    // Entries of a block at depth 0 are indented by 4 spaces, at depth 1 by 8; the closing bracket
    // goes back to 4 * depth, so 0 and 4.
    const QString indent(4 * (depth + 1), QLatin1Char(' '));
    out += m_kind == Kind::Object ? QLatin1Char('{') : QLatin1Char('[');
    bool first = true;
    for (const auto& [key, value] : m_entries) {
        if (!first)
            out += QLatin1Char(',');
        if (block)
            out += QLatin1Char('\n') + indent;
        else if (!first)
            out += QLatin1Char(' ');
        first = false;
        if (m_kind == Kind::Object)
            out += quoted(key) + QLatin1String(": ");
        value.write(out, depth + 1);
    }
    if (block)
        out += QLatin1Char('\n') + QString(4 * depth, QLatin1Char(' '));
    out += m_kind == Kind::Object ? QLatin1Char('}') : QLatin1Char(']');
}

} // namespace tavistra::cli
