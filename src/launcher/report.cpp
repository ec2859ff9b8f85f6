// The report viewer launcher: goes onto the client's disc or stick beside the report files and opens
// the inspection report with the client's own program for web pages or, failing that, for RTF. It has
// no window and reads no command line. One source builds the Windows program (report.exe) and the
// Linux one (report).

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#ifdef _WIN32
// windows.h first: shellapi.h builds on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#else
#include <cstdio>
#include <spawn.h>
#include <unistd.h>

extern char** environ;
#endif

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
using Char = wchar_t;
#define TEXT_OF(s) L##s
#else
using Char = char;
#define TEXT_OF(s) s
#endif
using String = std::basic_string<Char>;

const Char* const kReportFolder = TEXT_OF("report");
// The HTML report is preferred whenever both exist.
const Char* const kReportFiles[] = {TEXT_OF("index-1.html"), TEXT_OF("report.rtf")};
const Char* const kNotFound = TEXT_OF("The inspection report was not found.  ");
const Char* const kCaption = TEXT_OF("Inspection Report");

Char lower(Char c) {
    return c >= 'A' && c <= 'Z' ? Char(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const String& a, const String& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The folder of this program's own file, links resolved, so that a shortcut or another working folder
// changes nothing.
fs::path programFolder() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const fs::path program(buffer);
#else
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
#endif
    std::error_code error2;
    const fs::path folder = fs::canonical(program.parent_path(), error2);
    return error2 ? fs::path() : folder;
}

// The real (not linked) sub-folder named "report" whatever its case.
std::optional<fs::path> reportFolder(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (equalsIgnoringCase(path.filename().native(), kReportFolder) && !it->is_symlink(error) &&
            it->is_directory(error))
            return path;
    }
    return std::nullopt;
}

// A report file of the report folder. Its links are resolved and it must still lie directly in that
// folder: a link never leads the client's programs anywhere else.
std::optional<fs::path> reportFile(const fs::path& folder) {
    for (const Char* name : kReportFiles) {
        std::error_code error;
        const fs::path file = fs::canonical(folder / name, error);
        if (error || file.parent_path() != folder || !fs::is_regular_file(file, error))
            continue;
        return file;
    }
    return std::nullopt;
}

#ifdef _WIN32
void openWithDefaultProgram(const fs::path& file) {
    ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void sayNotFound() {
    MessageBoxW(nullptr, kNotFound, kCaption, MB_OK);
}
#else
// Starts a program found on the PATH with its arguments as they are: no shell sees them.
void start(const char* program, const char* argument1, const char* argument2 = nullptr) {
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument1), const_cast<char*>(argument2),
                    nullptr};
    pid_t pid = 0;
    posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
}

void openWithDefaultProgram(const fs::path& file) {
    start("xdg-open", file.c_str());
}

void sayNotFound() {
    std::fprintf(stderr, "%s: %s\n", kCaption, kNotFound);
    start("notify-send", kCaption, kNotFound);
}
#endif

void run() {
    const fs::path folder = programFolder();
    if (!folder.empty()) {
        if (const auto report = reportFolder(folder)) {
            if (const auto file = reportFile(*report)) {
                openWithDefaultProgram(*file);
                return;
            }
        }
    }
    sayNotFound();
}

} // namespace

#ifdef _WIN32
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    run();
    return 0;
}
#else
int main() {
    run();
    return 0;
}
#endif
