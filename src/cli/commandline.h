#pragma once

namespace tavistra::cli {

// How a command of the command line takes its memory; before the Qt application is made.
void tuneMemory();
// Whether this module carries out the command line (argv[0] the program).
bool serves(int argc, char** argv);
// Runs the command line in the Qt application already made, with the program's names and version.
int runCommandLine();
// Makes a Qt Core application for the command line and runs it.
int runInCoreApplication(int argc, char** argv);

} // namespace tavistra::cli
