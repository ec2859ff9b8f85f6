#pragma once

#include "cli/report_check.h"
#include "cli/subcommand.h"
#include "support/prompter.h"

#include <memory>

namespace tavistra {
class SectionEditor;
}

namespace tavistra::cli {

// The arguments of the commands on one narrative.
extern const Argument kSection;
extern const Argument kNarrativePath;

// Messages of the editor become the command's failure.
class FailingPrompter : public Prompter {
public:
    PromptAnswer show(const PromptMessage& message) override;
};

// One narrative of a report's section selected in the section editor, as its page shows it; the editor
// writes the section's report file itself. Error when the report, the section or a name is not found.
class NarrativeInEditor {
public:
    NarrativeInEditor(const QString& report, const QString& section, const QString& path);
    ~NarrativeInEditor();

    const QString& reportFolder() const { return m_folder; }
    SectionEditor& editor() { return *m_editor; }
    Prompter& prompter() { return m_prompter; }

private:
    ReportDocuments m_documents;
    FailingPrompter m_prompter;
    QString m_folder;
    std::unique_ptr<SectionEditor> m_editor;
};

// `section show REPORT SECTION`: a section's categories, components and narratives as JSON.
class SectionShow final : public Subcommand {
public:
    SectionShow();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

// `section tick REPORT SECTION PATH --on|--off`: ticks a narrative or takes its tick away.
class SectionTick final : public Subcommand {
public:
    SectionTick();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

} // namespace tavistra::cli
