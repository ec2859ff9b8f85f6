#pragma once

namespace tavistra::cli {

// Whether this module carries out the command line (argv[0] the program).
bool serves(int argc, char** argv);
// Runs the command line in the Qt application already made, with the program's names and version.
int runCommandLine();
// Makes a Qt Core application for the command line and runs it.
int runInCoreApplication(int argc, char** argv);

} // namespace tavistra::cli
