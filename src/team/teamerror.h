#pragma once

#include "support/error.h"

namespace tavistra {

// The team server cannot be reached (not started, network away, link broken, login refused): work that may go
// on offline catches it, everything else shows it as any Error.
class TeamOffline : public Error {
public:
    using Error::Error;
};

} // namespace tavistra
