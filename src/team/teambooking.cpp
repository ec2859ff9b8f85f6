/*
 * Hands out report counters from the team server's sequence and keeps a small stock of them for
 * times without the server. One settings change does both jobs: online it takes a fresh number and
 * refills the stock, offline it takes the number stocked longest.
 */
#include "team/teambooking.h"

#include "team/teamconnection.h"
#include "team/teamerror.h"
#include "team/teamschema.h"
#include "team/teamsettings.h"

namespace tavistra {

qint64 TeamBooking::nextCounter() const {
    qint64 counter = 0;
    TeamSettings::change(m_folders, [&](TeamSettings& settings) {
        try {
            const std::unique_ptr<TeamConnection> connection = connectToTeam(settings.url);
            const qint64 missing = kOfflineBlock - settings.offlineNumbers.size();
            // The series starts at 0, so one row more than is missing comes back: with 7 numbers
            // aside, missing is 3, four values arrive, the first is booked and three are stocked.
            // With a full stock one row still comes.
            const TeamRows rows =
                connection->run("SELECT nextval('tavistra.report_numbers') FROM generate_series(0, $1)",
                                {std::max<qint64>(missing, 0)});
            counter = rows.integer(0, 0);
            for (int row = 1; row < rows.count(); ++row)
                settings.offlineNumbers.append(rows.integer(row, 0));
        } catch (const TeamOffline&) {
            if (settings.offlineNumbers.isEmpty())
                throw Error(
                    QStringLiteral("The team server cannot be reached and no report numbers are left for "
                                   "booking offline. Connect to the team's server to book."));
            counter = settings.offlineNumbers.takeFirst();
        }
    });
    return counter;
}

std::function<std::optional<qint64>()> teamNumberSource(const DataFolders& folders) {
    return [&folders]() -> std::optional<qint64> {
        if (!TeamSettings::load(folders).joined())
            return std::nullopt;
        return TeamBooking(folders).nextCounter();
    };
}

} // namespace tavistra
