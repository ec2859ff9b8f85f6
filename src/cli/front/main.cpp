// tavistra-cli: answers --version itself and hands every other command to a commands module beside it.
// The modules carry the program's logic with the libraries it needs; loading them takes longer than
// anything --version does, so this front loads nothing, not even the C++ library. A command runs in the
// first module that carries it, the one with the fewest libraries (cli/commandsmain.h).
#include "cli/commandsmain.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <initializer_list>
#include <unistd.h>

namespace {

// ---- the commands modules ---------------------------------------------------------------------------

// A module beside the executable (a build tree) or in the private library folder (installed); null with
// the reason in `failure` when it is missing or cannot be loaded.
void* openModule(const char* name, char (&failure)[PATH_MAX + 64]) {
    char folder[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", folder, sizeof folder - 1);
    folder[length > 0 ? length : 0] = '\0';
    if (char* slash = std::strrchr(folder, '/'))
        slash[1] = '\0';
    for (const char* place : {"", "../" TAVISTRA_CLI_MODULE_DIR "/"}) {
        char path[2 * PATH_MAX];
        std::snprintf(path, sizeof path, "%s%s%s", folder, place, name);
        if (::access(path, F_OK) != 0)
            continue;
        if (void* module = ::dlopen(path, RTLD_LAZY | RTLD_LOCAL))
            return module;
        std::snprintf(failure, sizeof failure, "%s", ::dlerror());
        return nullptr;
    }
    std::snprintf(failure, sizeof failure, "%s is missing beside %s", name, folder);
    return nullptr;
}

using Entry = int (*)(int, char**);

// The entry of the first module that carries the command line; the last carries every command.
Entry commandEntry(int argc, char** argv, char (&failure)[PATH_MAX + 64]) {
    const char* const modules[] = TAVISTRA_CLI_MODULES;
    for (const char* name : modules) {
        void* module = openModule(name, failure);
        if (!module)
            continue;
        const auto serves = reinterpret_cast<bool (*)(int, char**)>(::dlsym(module, TAVISTRA_CLI_SERVES));
        if (serves && serves(argc, argv)) {
            if (const auto entry = reinterpret_cast<Entry>(::dlsym(module, TAVISTRA_CLI_MAIN)))
                return entry;
            std::snprintf(failure, sizeof failure, "%s", ::dlerror());
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("Tavistra " TAVISTRA_VERSION "\n", stdout);
        return 0;
    }
    char failure[PATH_MAX + 64] = "";
    const Entry entry = commandEntry(argc, argv, failure);
    if (!entry) {
        std::fprintf(stderr, "tavistra-cli: cannot load its commands: %s\n", failure);
        return 1;
    }
    return entry(argc, argv);
}
