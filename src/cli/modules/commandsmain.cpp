// The entry of the module that carries every command.
#include "cli/commandsmain.h"

#include "cli/commandline.h"

#include <QGuiApplication>
#include <cstring>

namespace {

// Only the PDF report lays out text, which needs the GUI library's fonts (never a display). Every other
// command runs on Qt Core alone: loading a platform and the font configuration would cost more than
// most commands' own work.
bool needsFonts(int argc, char** argv) {
    return argc >= 3 && std::strcmp(argv[1], "report") == 0 && std::strcmp(argv[2], "pdf") == 0;
}

} // namespace

extern "C" int tavistra_cli_commands_main(int argc, char** argv) {
    if (!needsFonts(argc, argv))
        return tavistra::cli::runInCoreApplication(argc, argv);
    tavistra::cli::tuneMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return tavistra::cli::runCommandLine();
}
