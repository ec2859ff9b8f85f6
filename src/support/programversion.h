#pragma once

#include <QString>

namespace tavistra {

// The version this build of the program reports ("1.16"). Only its own source file is compiled with
// the version, so a build stamped with another version recompiles one file.
QString programVersion();

} // namespace tavistra
