#pragma once

#include "cli/subcommands.h"
#include "support/prompter.h"

namespace tavistra {
class SectionEditor;
}

namespace tavistra::cli {

// A report folder given by its path, or a report of the user's data folders by its number.
QString reportFolder(const QString& report);
// 1 to 9 for "roofing" ... "interior".
int sectionNumber(const QString& name);
// Selects "Category > Component > Narrative" in the editor showing its section; Error when a name is
// not found.
void selectNarrative(SectionEditor& editor, const QString& path);

// Messages of the editor become the command's failure.
class FailingPrompter : public Prompter {
public:
    PromptAnswer show(const PromptMessage& message) override;
};

// `section show REPORT SECTION` and `section tick REPORT SECTION PATH --on|--off`.
SubcommandEntry sectionSubcommand();
// `report check REPORT`: the words after "check".
int runReportCheck(const QStringList& arguments, Io& io);

} // namespace tavistra::cli
