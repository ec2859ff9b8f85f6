#include "app/appexit.h"

#include "store/reportsession.h"
#include "support/command.h"
#include "support/fileops.h"

namespace tavistra {

bool runExitSteps(ReportSession& session, const QString& stagingFolder, Prompter& prompter) {
    // A save that fails keeps the temporary copies, which are offered for recovery at the next open.
    bool done = runCommand(prompter, [&] { session.exitSaveStep(); });
    done = runCommand(prompter, [&] { session.storeLastReportNo(); }) && done;
    emptyFolder(stagingFolder, true);
    return done;
}

} // namespace tavistra
