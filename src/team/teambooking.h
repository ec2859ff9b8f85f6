#pragma once

// Report numbers of a team: each booking takes the next value of the server's sequence, so that no two
// inspectors book the same number. While online a block of numbers is set aside for booking on the
// road; offline, booking takes from that block.

#include <QString>
#include <functional>
#include <optional>

namespace tavistra {

class DataFolders;

class TeamBooking {
public:
    // The numbers set aside for booking offline.
    static constexpr int kOfflineBlock = 10;

    explicit TeamBooking(const DataFolders& folders) : m_folders(folders) {}

    // The counter of the next report number (the booking adds the folder's prefix). Throws Error when
    // the server cannot be reached and no number is left aside.
    qint64 nextCounter() const;

private:
    const DataFolders& m_folders;
};

// The counter of a booking in the folder: the team's when the folder has joined one, nothing (the
// folder's own counter) otherwise. For ReportSession::setNumberSource; the folders must outlive it.
std::function<std::optional<qint64>()> teamNumberSource(const DataFolders& folders);

} // namespace tavistra
