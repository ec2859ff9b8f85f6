// tavistra-cli: answers --version itself and hands every other command to a commands module beside it.
// The modules carry the program's logic with the libraries it needs; loading them takes longer than
// anything --version does, so this front loads nothing, not even the C++ library. A command runs in the
// first module that carries it, the one with the fewest libraries (cli/commandsmain.h). The report
// commands first start reading the report's documents in a small library of their own, which works while
// the module loads (cli/earlydocuments.h).
#include "cli/commandsmain.h"
#include "support/memorytuning.h"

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
void* openModule(const char* name, int mode, char (&failure)[PATH_MAX + 64]) {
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
        if (void* module = ::dlopen(path, mode))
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
        void* module = openModule(name, RTLD_LAZY | RTLD_LOCAL, failure);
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

// A report command's documents are read by the early library while the module loads; the module finds
// what it read through the library's symbols, made global for it. Without the library the module reads
// them itself.
void startReadingEarly(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "report") != 0)
        return;
    char failure[PATH_MAX + 64] = "";
    void* library = openModule(TAVISTRA_CLI_EARLY_LIBRARY, RTLD_LAZY | RTLD_GLOBAL, failure);
    using Start = void (*)(int, char**);
    if (const auto start =
            library ? reinterpret_cast<Start>(::dlsym(library, TAVISTRA_CLI_READ_EARLY)) : nullptr)
        start(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("Tavistra " TAVISTRA_VERSION "\n", stdout);
        return 0;
    }
    // Before anything allocates: the libraries' and the documents' memory comes in large pages too.
    tavistra::tuneMemoryForCommand();
    startReadingEarly(argc, argv);
    char failure[PATH_MAX + 64] = "";
    const Entry entry = commandEntry(argc, argv, failure);
    if (!entry) {
        std::fprintf(stderr, "tavistra-cli: cannot load its commands: %s\n", failure);
        return 1;
    }
    return entry(argc, argv);
}
