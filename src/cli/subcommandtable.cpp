// Every subcommand of tavistra-cli, in the order the help lists them. A new subcommand is one class
// (see subcommand.h) and one line here.
#include "cli/commandline.h"
#include "cli/dat.h"
#include "cli/disc.h"
#include "cli/photo_commands.h"
#include "cli/report_check.h"
#include "cli/report_commands.h"
#include "cli/report_list.h"
#include "cli/report_output.h"
#include "cli/report_repairs.h"
#include "cli/section_commands.h"
#include "cli/team_commands.h"
#include "cli/tools_commands.h"
#include "cli/update_commands.h"

namespace tavistra::cli {

namespace {

// Gives every command class a factory of the same type: the unique_ptr to the class converts to
// one of Subcommand on return, so all of them fit in one array.
template <class Command> std::unique_ptr<Subcommand> make() {
    return std::make_unique<Command>();
}

// Holds only function pointers, so no command is constructed until its factory is called.
constexpr std::unique_ptr<Subcommand> (*kTable[])() = {
    make<NewReport>,   make<ListReports>,        make<HtmlReport>,      make<RtfReport>,
    make<PdfReport>,   make<ReportRepairs>,      make<ReportCheck>,     make<SectionShow>,
    make<SectionTick>, make<PhotoAdd>,           make<PhotoImport>,     make<Disc>,
    make<DatDump>,     make<DatWrite>,           make<Backup>,          make<Restore>,
    make<ServiceLoad>, make<UpdateCheckCommand>, make<UpdateSign>,      make<TeamInit>,
    make<TeamJoin>,    make<TeamStatusCommand>,  make<TeamSyncCommand>, make<TeamCheckout>,
    make<TeamCheckin>, make<TeamBreak>,
};

} // namespace

const std::vector<std::unique_ptr<Subcommand>>& subcommands() {
    // Built on the first call and kept until the program ends. The constructors copy Argument and
    // option objects defined as globals in other files, so the first call must come after those
    // are initialised, as it does from main onwards.
    static const std::vector<std::unique_ptr<Subcommand>> table = [] {
        std::vector<std::unique_ptr<Subcommand>> made;
        for (const auto makeOne : kTable)
            made.push_back(makeOne());
        return made;
    }();
    return table;
}

} // namespace tavistra::cli
