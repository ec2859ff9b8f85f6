#pragma once

#include <QString>

namespace tavistra {

// The desktop entry ("writer.desktop") of the default application for a MIME type or a URL scheme
// ("x-scheme-handler/mailto"), as xdg-mime reports it; empty when none is set or its entry is missing.
QString defaultApplication(const QString& mimeType);

// The program that opens files with this extension (".rtf") on this desktop: from the command line
// of the default application's desktop entry. Empty when there is no default application.
QString openCommand(const QString& extension);

// The program part of a command line: the text between the first two double quotes when the
// command starts with one, otherwise the whole command.
QString commandProgram(const QString& command);

// The command line (Exec key) of a desktop entry file, its escapes resolved; empty when missing.
QString desktopEntryCommand(const QString& desktopFile);

} // namespace tavistra
