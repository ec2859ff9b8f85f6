#pragma once

#include "cli/subcommand.h"

namespace tavistra::cli {

// `photo add REPORT SECTION PATH IMAGE [--caption TEXT] [--another]`: imports a picture as a narrative's
// photo, as the photo dialog does, and prints the stored file name. With --another the picture becomes
// the narrative's next photo, up to nine, and the ones it has stay.
class PhotoAdd final : public Subcommand {
public:
    PhotoAdd();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

// `photo import REPORT PATH…`: imports pictures, and the pictures of folders, into the report's photo
// tray, as "Import Photos..." does, and prints each stored file name; the pictures refused are named on
// standard error with the reason (exit code 1 when any was).
class PhotoImport final : public Subcommand {
public:
    PhotoImport();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

} // namespace tavistra::cli
