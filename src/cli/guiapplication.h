#pragma once

namespace tavistra::cli {

// Runs the command line in the Qt application it needs: the PDF report a GUI application (its text
// is laid out with the GUI library's fonts), every other command a Qt Core application.
int runInApplication(int argc, char** argv);

} // namespace tavistra::cli
