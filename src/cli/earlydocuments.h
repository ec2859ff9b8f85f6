#pragma once

// A report's documents read while the front still loads the commands module. `report html|rtf|pdf
// REPORT_NO` and `report check REPORT` first wait for Qt to load, on one core, and then parse ten
// megabytes of XML or more: the front loads a small library on the XML parser alone first
// (tavistra-cli-early.so), which reads and parses the documents on two threads of its own meanwhile. The
// module takes a document over only when it is the file the module would read, unchanged since, and
// reads the file itself otherwise; what a command reports or writes is the same either way.

#include <memory>
#include <pugixml.hpp>
#include <string>

namespace tavistra::cli {

// One document as the early reading left it.
struct EarlyDocument {
    std::unique_ptr<pugi::xml_document> tree; // parsed whole as UTF-8, after a byte order mark; else null
    std::string head;                         // the file's first kXmlHeadSize bytes, for its encoding
};

} // namespace tavistra::cli

// Waits for the document read early from the file at `path`, and hands it over. False when none was read
// from that file, when the file at `path` is not the one read (another file, or changed since), or when it
// was taken already.
extern "C" __attribute__((visibility("default"))) bool
tavistra_cli_take_early(const char* path, tavistra::cli::EarlyDocument* taken);
#define TAVISTRA_CLI_TAKE_EARLY "tavistra_cli_take_early"
