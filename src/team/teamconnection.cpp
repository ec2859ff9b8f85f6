/*
 * Wraps libpq so that callers deal in Qt values and exceptions. A connection is made and set to
 * UTC in the constructor; each statement then turns its values into libpq's parallel arrays and
 * hands back an object that owns the result. A failed statement becomes TeamOffline when the link
 * is gone and Error when the server refused it, which is how callers know whether to go on
 * offline.
 */
#include "team/teamconnection.h"

#include "team/teamerror.h"
#include "team/teamurl.h"

#include <QtEndian>
#include <libpq-fe.h>

namespace tavistra {

namespace {

// A parameter as libpq takes it; the bytes live as long as this.
struct BoundValue {
    QByteArray bytes;
    bool null = false;
    bool binary = false;
};

// Numbers travel as decimal text and only byte arrays as binary. No parameter types are given to
// libpq, so the server infers each one from its place in the statement.
BoundValue bind(const TeamValue& value) {
    if (std::holds_alternative<std::monostate>(value))
        return {{}, true, false};
    if (const auto* text = std::get_if<QString>(&value))
        return {text->toUtf8(), false, false};
    if (const auto* number = std::get_if<qint64>(&value))
        return {QByteArray::number(*number), false, false};
    return {std::get<QByteArray>(value), false, true};
}

QString serverMessage(const pg_conn* connection) {
    return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
}

} // namespace

TeamRows::TeamRows(pg_result* result) : m_result(result) {}
TeamRows::~TeamRows() {
    PQclear(m_result);
}
// The source is left with a null result, which PQclear ignores, so the result is freed once.
TeamRows::TeamRows(TeamRows&& other) noexcept : m_result(std::exchange(other.m_result, nullptr)) {}

bool TeamRows::succeeded() const {
    const ExecStatusType status = PQresultStatus(m_result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}
int TeamRows::count() const {
    return PQntuples(m_result);
}
bool TeamRows::isNull(int row, int column) const {
    return PQgetisnull(m_result, row, column) != 0;
}
QString TeamRows::text(int row, int column) const {
    return QString::fromUtf8(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}
qint64 TeamRows::integer(int row, int column) const {
    if (PQfformat(m_result, column) == 1) // binary: an int8 in network order
        return qFromBigEndian<qint64>(PQgetvalue(m_result, row, column));
    return text(row, column).toLongLong();
}
QByteArray TeamRows::bytes(int row, int column) const {
    return QByteArray(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

TeamConnection::TeamConnection(const QString& url) {
    const QList<ConnectionOption> options = teamConnectionOptions(url);
    std::vector<QByteArray> keywordTexts;
    std::vector<QByteArray> valueTexts;
    for (const ConnectionOption& option : options) {
        keywordTexts.push_back(option.first.toUtf8());
        valueTexts.push_back(option.second.toUtf8());
    }
    // These pointers borrow from the two text vectors, which must stay unchanged until the connect
    // call returns.
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (size_t i = 0; i < keywordTexts.size(); ++i) {
        keywords.push_back(keywordTexts[i].constData());
        values.push_back(valueTexts[i].constData());
    }
    // libpq finds the end of the options by a null keyword.
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    m_connection = PQconnectdbParams(keywords.data(), values.data(), 0);
    if (PQstatus(m_connection) != CONNECTION_OK) {
        const QString why = serverMessage(m_connection);
        // libpq hands back a connection object even when connecting failed, and it must be
        // finished here because a throwing constructor runs no destructor. The message is copied
        // first, since finishing frees its buffer.
        PQfinish(m_connection);
        m_connection = nullptr;
        // Whatever kept the link from being made (no network, a server stopped, a password refused), the work
        // that may go on without the server goes on; the message says why for the person to put right.
        throw TeamOffline(QStringLiteral("The team server cannot be reached: ") + why);
    }
    // Dates and times come back in one form whatever the server's settings.
    run("SET TIME ZONE 'UTC'");
}

TeamConnection::~TeamConnection() {
    PQfinish(m_connection);
}

void TeamConnection::fail(const QString& what) {
    if (PQstatus(m_connection) != CONNECTION_OK)
        throw TeamOffline(QStringLiteral("The link to the team server broke: ") + what);
    throw Error(QStringLiteral("The team server refused: ") + what);
}

TeamRows TeamConnection::run(const char* sql, const std::vector<TeamValue>& parameters, bool binaryResults) {
    std::vector<BoundValue> bound;
    bound.reserve(parameters.size());
    for (const TeamValue& value : parameters)
        bound.push_back(bind(value));
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const BoundValue& value : bound) {
        // A null pointer is what makes a parameter SQL NULL. An empty text or content still has a
        // non-null pointer and so arrives as empty, not as NULL.
        values.push_back(value.null ? nullptr : value.bytes.constData());
        // libpq uses the lengths for binary parameters only; they let file contents hold zero
        // bytes.
        lengths.push_back(static_cast<int>(value.bytes.size()));
        formats.push_back(value.binary ? 1 : 0);
    }
    // The result has its owner before it is checked, so it is cleared when fail throws.
    TeamRows rows(PQexecParams(m_connection, sql, static_cast<int>(bound.size()), nullptr, values.data(),
                               lengths.data(), formats.data(), binaryResults ? 1 : 0));
    if (!rows.succeeded())
        fail(serverMessage(m_connection));
    return rows;
}

void TeamConnection::runScript(const QString& sql) {
    // PQexec takes several statements in one string, which PQexecParams does not.
    const TeamRows rows(PQexec(m_connection, sql.toUtf8().constData()));
    if (!rows.succeeded())
        fail(serverMessage(m_connection));
}

// Not to be nested: the server only warns at a second BEGIN, and the inner COMMIT would end the
// outer transaction.
void TeamConnection::transaction(const std::function<void()>& work) {
    run("BEGIN");
    try {
        work();
    } catch (...) {
        // Sent without run, so that a failing rollback cannot replace the error being passed on.
        // On a broken link there is nothing to send; the server drops the open transaction itself.
        if (PQstatus(m_connection) == CONNECTION_OK)
            PQclear(PQexec(m_connection, "ROLLBACK"));
        throw;
    }
    run("COMMIT");
}

} // namespace tavistra
