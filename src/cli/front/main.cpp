// tavistra-cli: answers --version itself and hands every other command to a commands module beside it.
// The modules carry the program's logic with the libraries it needs; loading them takes longer than
// anything --version does, so this front loads nothing. A command the quick module carries (it links
// Qt Core and the XML parser only) runs there; any other loads the module with every library.
#include "cli/commandsmain.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

// The folder of the running executable, with a trailing slash.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

// A module beside the executable (a build tree) or in the private library folder (installed).
void* openModule(const char* name, std::string& failure) {
    const std::string folder = programFolder();
    for (const char* place : {"", "../" TAVISTRA_CLI_MODULE_DIR "/"}) {
        const std::string path = folder + place + name;
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return module;
        failure = ::dlerror();
        return nullptr;
    }
    failure = std::string(name) + " is missing beside " + folder;
    return nullptr;
}

using Entry = int (*)(int, char**);

// The entry of the module that carries the command line.
Entry commandEntry(int argc, char** argv, std::string& failure) {
    if (void* core = openModule(TAVISTRA_CLI_CORE_MODULE, failure)) {
        const auto serves = reinterpret_cast<bool (*)(int, char**)>(::dlsym(core, TAVISTRA_CLI_CORE_SERVES));
        if (serves && serves(argc, argv))
            return reinterpret_cast<Entry>(::dlsym(core, TAVISTRA_CLI_CORE_ENTRY));
    }
    void* commands = openModule(TAVISTRA_CLI_COMMANDS_MODULE, failure);
    if (!commands)
        return nullptr;
    const auto entry = reinterpret_cast<Entry>(::dlsym(commands, TAVISTRA_CLI_COMMANDS_ENTRY));
    if (!entry)
        failure = ::dlerror();
    return entry;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("Tavistra " TAVISTRA_VERSION "\n", stdout);
        return 0;
    }
    std::string failure;
    const Entry entry = commandEntry(argc, argv, failure);
    if (!entry) {
        std::fprintf(stderr, "tavistra-cli: cannot load its commands: %s\n", failure.c_str());
        return 1;
    }
    return entry(argc, argv);
}
