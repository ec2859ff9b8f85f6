#include "cli/guiapplication.h"

#include "cli/commandline.h"

#include <QGuiApplication>
#include <cstring>

namespace tavistra::cli {

namespace {

// Only the PDF report lays out text, which needs the GUI library's fonts (never a display). Every other
// command runs on Qt Core alone: loading a platform and the font configuration would cost more than
// most commands' own work.
bool needsFonts(int argc, char** argv) {
    return argc >= 3 && std::strcmp(argv[1], "report") == 0 && std::strcmp(argv[2], "pdf") == 0;
}

} // namespace

int runInApplication(int argc, char** argv) {
    if (!needsFonts(argc, argv))
        return runInCoreApplication(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runCommandLine();
}

} // namespace tavistra::cli
