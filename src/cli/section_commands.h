#pragma once

#include "cli/report_check.h"
#include "cli/subcommands.h"
#include "support/prompter.h"

namespace tavistra {
class SectionEditor;
}

namespace tavistra::cli {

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

} // namespace tavistra::cli
