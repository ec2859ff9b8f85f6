#pragma once

#include "cli/subcommand.h"

namespace tavistra::cli {

// `photo add REPORT SECTION PATH IMAGE [--caption TEXT]`: imports a picture as a narrative's photo, as
// the photo dialog does, and prints the stored file name.
class PhotoAdd final : public Subcommand {
public:
    PhotoAdd();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

} // namespace tavistra::cli
