#pragma once

// Who may write a report: one folder at a time holds its lease. The others may read it and see who
// holds it since when.

#include "team/teamerror.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tavistra {

class TeamConnection;

struct TeamHolder {
    QString inspector;
    QString folderKey;
    QDateTime since;
};

// This folder's lease was broken by an administrator: its changes may no longer go to the server.
class TeamLeaseLost : public Error {
public:
    using Error::Error;
};

// "Checked out by «name» since «time»."
QString checkedOutMessage(const TeamHolder& holder);

class TeamLeases {
public:
    TeamLeases(TeamConnection& connection, QString inspector, QString folderKey)
        : m_connection(connection), m_inspector(std::move(inspector)), m_folderKey(std::move(folderKey)) {}

    std::optional<TeamHolder> holder(const QString& reportNo);
    bool heldHere(const std::optional<TeamHolder>& holder) const {
        return holder && holder->folderKey == m_folderKey;
    }
    // In the caller's transaction: takes the lease of a report the server has, or keeps this folder's.
    // Throws Error with checkedOutMessage when another folder holds it. Returns since when it is held.
    QDateTime take(const QString& reportNo);
    // In the caller's transaction: locks this folder's lease until the end of it; throws TeamLeaseLost
    // when the folder holds it no longer.
    void requireHeld(const QString& reportNo);
    void release(const QString& reportNo);
    // Breaks whoever's lease; returns the former holder (none when nobody held it).
    std::optional<TeamHolder> breakLease(const QString& reportNo);

private:
    std::optional<TeamHolder> holder(const QString& reportNo, bool lock);

    TeamConnection& m_connection;
    QString m_inspector;
    QString m_folderKey;
};

} // namespace tavistra
