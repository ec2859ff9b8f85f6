#pragma once

// One connection to the team server. Every value travels as a bound parameter: the SQL texts are the
// program's own and never carry what an inspector typed.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

struct pg_conn;
struct pg_result;

namespace tavistra {

// A parameter: text, bytes (sent as binary, for file contents) or SQL NULL.
using TeamValue = std::variant<std::monostate, QString, QByteArray, qint64>;

// The rows a statement returned.
class TeamRows {
public:
    explicit TeamRows(pg_result* result);
    ~TeamRows();
    TeamRows(TeamRows&& other) noexcept;
    TeamRows& operator=(TeamRows&&) = delete;
    TeamRows(const TeamRows&) = delete;
    TeamRows& operator=(const TeamRows&) = delete;

    // The statement ran (a command, or a query with its rows).
    bool succeeded() const;
    int count() const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    qint64 integer(int row, int column) const;
    // A bytea column of a statement run with binary results.
    QByteArray bytes(int row, int column) const;

private:
    pg_result* m_result;
};

class TeamConnection {
public:
    // Connects; throws TeamOffline when no link can be made.
    explicit TeamConnection(const QString& url);
    ~TeamConnection();
    TeamConnection(const TeamConnection&) = delete;
    TeamConnection& operator=(const TeamConnection&) = delete;

    // Runs one statement; results in text unless `binaryResults` (for bytea contents). Throws Error
    // with the server's message, or TeamOffline when the link broke.
    TeamRows run(const char* sql, const std::vector<TeamValue>& parameters = {}, bool binaryResults = false);
    // Runs several statements of the program's own, without parameters (the schema's steps).
    void runScript(const QString& sql);
    // Runs `work` in a transaction: committed when it returns, rolled back when it throws.
    void transaction(const std::function<void()>& work);

private:
    [[noreturn]] void fail(const QString& what);

    pg_conn* m_connection = nullptr;
};

} // namespace tavistra
