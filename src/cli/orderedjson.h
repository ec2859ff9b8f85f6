#pragma once

#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

namespace tavistra::cli {

// JSON text that keeps the order in which members were added (QJsonObject sorts its keys).
class OrderedJson {
public:
    static OrderedJson text(QStringView value);
    static OrderedJson boolean(bool value);
    static OrderedJson integer(qint64 value);
    static OrderedJson object();
    static OrderedJson array();

    // Adds a member to an object, or an element to an array (the key is then ignored).
    OrderedJson& add(const QString& key, OrderedJson value);
    OrderedJson& append(OrderedJson value) { return add(QString(), std::move(value)); }

    // The top object and the containers directly inside it take one line per entry; anything deeper is
    // written on one line, so that each record of a stored file reads as one line.
    QString toText() const;

private:
    enum class Kind { Scalar, Object, Array };
    explicit OrderedJson(Kind kind, QString scalar = {}) : m_kind(kind), m_scalar(std::move(scalar)) {}
    void write(QString& out, int depth) const;

    Kind m_kind;
    QString m_scalar; // encoded JSON of a scalar
    std::vector<std::pair<QString, OrderedJson>> m_entries;
};

} // namespace tavistra::cli
