#pragma once

#include "support/error.h"
#include "support/prompter.h"

#include <utility>

namespace tavistra {

// Runs one user command; a failure that stops it is shown as an error box and the program goes on.
// Returns false when the command stopped with an error.
template <typename Command> bool runCommand(Prompter& prompter, Command&& command) {
    try {
        std::forward<Command>(command)();
        return true;
    } catch (const Error& error) {
        prompter.error(QStringLiteral("Tavistra"), error.message());
    } catch (const std::exception& error) {
        prompter.error(QStringLiteral("Tavistra"), QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace tavistra
