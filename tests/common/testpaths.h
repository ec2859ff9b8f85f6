#pragma once

#include <QString>

namespace tavistra::test {

// The source tree's resources folder (shipped templates and images).
inline QString resourcesDir() {
    return QStringLiteral(TAVISTRA_SOURCE_DIR "/resources");
}
// Small data files kept for tests.
inline QString fixturesDir() {
    return QStringLiteral(TAVISTRA_SOURCE_DIR "/tests/fixtures");
}

} // namespace tavistra::test
