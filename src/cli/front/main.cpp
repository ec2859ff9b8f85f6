// tavistra-cli: answers --version itself and hands every other command to the commands module beside it.
// The module carries the program's logic with the libraries it needs (Qt, XML, network, archives,
// spelling); loading them takes longer than anything --version does, so this front loads nothing.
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

// The module beside the executable (a build tree) or in the private library folder (installed).
void* openCommands(std::string& failure) {
    const std::string folder = programFolder();
    for (const char* place : {"", "../" TAVISTRA_CLI_MODULE_DIR "/"}) {
        const std::string path = folder + place + "tavistra-cli-commands.so";
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return module;
        failure = ::dlerror();
        return nullptr;
    }
    failure = "tavistra-cli-commands.so is missing beside " + folder;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("Tavistra " TAVISTRA_VERSION "\n", stdout);
        return 0;
    }
    std::string failure;
    void* module = openCommands(failure);
    const auto entry =
        module ? reinterpret_cast<int (*)(int, char**)>(::dlsym(module, TAVISTRA_CLI_COMMANDS_ENTRY))
               : nullptr;
    if (!entry) {
        std::fprintf(stderr, "tavistra-cli: cannot load its commands: %s\n",
                     module ? ::dlerror() : failure.c_str());
        return 1;
    }
    return entry(argc, argv);
}
