#pragma once

namespace tavistra::cli {

// Runs the command line in the Qt application already made, with the program's names and version.
int runCommandLine();
// Makes a Qt Core application for the command line and runs it.
int runInCoreApplication(int argc, char** argv);

} // namespace tavistra::cli
