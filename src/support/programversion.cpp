/*
 * Hands out the version text the build defines as TAVISTRA_VERSION.
 */
#include "support/programversion.h"

namespace tavistra {

QString programVersion() {
    return QStringLiteral(TAVISTRA_VERSION);
}

} // namespace tavistra
