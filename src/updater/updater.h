#pragma once

#include <QStringList>

namespace tavistra::updater {

// The updater: waits for the program to end, installs the update recorded in the installation
// information file all or nothing, marks it "Completed" and starts the program again.
//
//   tavistra-updater PROGRAM INFO_FILE MODE RESTART WAIT +LAUNCH_PARAMS +SETUP_PARAMS +LOG
//
// MODE "1" runs a downloaded setup program, anything else replaces files. RESTART "1" starts PROGRAM
// again at the end. WAIT is the process id of the program to wait for ("0": do not wait). LOG is the
// update log the updater adds its lines to ("+" alone: no log).
// Returns the exit code: 0 installed, 1 not installed, 2 wrong arguments, 3 the program did not end.
int run(const QStringList& arguments);

} // namespace tavistra::updater
