// tavistra-cli-early.so: reads and parses a report's documents on two threads while the front loads the
// commands module (cli/earlydocuments.h). It needs the C and C++ libraries and the XML parser only, which
// load in a fraction of the time Qt takes.
#include "cli/commandsmain.h"
#include "cli/earlydocuments.h"
#include "store/reportlocations.h"
#include "store/xmlparseoptions.h"
#include "support/descriptorio.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tavistra::cli {

namespace {

// What tells a file read from another file at its path, or from itself changed since.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};

    static FileIdentity of(const struct stat& status) {
        return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
    }
    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

struct ReadDocument {
    EarlyDocument document;
    FileIdentity identity;
};

bool isAbsolute(const char* path) {
    return path && path[0] == '/';
}

// The user's data folder as the module names it: XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share. Should the two ever differ, the module finds no document read from its files.
std::string userDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); isAbsolute(data))
        return data;
    if (const char* home = std::getenv("HOME"); isAbsolute(home))
        return std::string(home) + "/.local/share";
    return {};
}

// The folder of the report a command line names, or empty: `report html|rtf|pdf REPORT_NO` names a
// report of the user's by its number, `report check REPORT` by its number or its folder.
std::string reportFolderOf(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "report") != 0)
        return {};
    const std::string_view format = argv[2];
    const std::string_view report = argv[3];
    const bool isFolder = report.find('/') != std::string_view::npos;
    if (format == "check" && isFolder)
        return std::string(report);
    if ((format != "html" && format != "rtf" && format != "pdf" && format != "check") || isFolder ||
        report.empty() || report == "." || report == "..")
        return {};
    const std::string data = userDataFolder();
    if (data.empty())
        return {};
    return data + '/' + kAppDataSubfolder + '/' + kReportsFolderName + '/' + std::string(report);
}

// As the module reads a UTF-8 document: into a buffer the parser takes over and parses in place, after
// the byte order mark.
void parseFile(int file, size_t size, EarlyDocument& document) {
    void* buffer = pugi::get_memory_allocation_function()(std::max<size_t>(size, 1));
    if (!buffer)
        return;
    auto* bytes = static_cast<char*>(buffer);
    // A NUL is refused by the program's own reading; the tree is left to it then.
    if (!readExactly(file, bytes, size) || std::memchr(bytes, 0, size) != nullptr) {
        pugi::get_memory_deallocation_function()(buffer);
        return;
    }
    document.head.assign(bytes, std::min<size_t>(size, kXmlHeadSize));
    const size_t skip = document.head.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (skip)
        std::memmove(bytes, bytes + skip, size - skip);
    auto tree = std::make_unique<pugi::xml_document>();
    if (tree->load_buffer_inplace_own(buffer, size - skip, kXmlParseOptions, pugi::encoding_utf8) &&
        tree->document_element())
        document.tree = std::move(tree);
}

ReadDocument readDocument(const std::string& path) {
    ReadDocument read;
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return read;
    struct stat status {};
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
        read.identity = FileIdentity::of(status);
        parseFile(file, static_cast<size_t>(status.st_size), read.document);
    }
    ::close(file);
    return read;
}

// The documents of one report, read on two threads, each taking the next document not yet taken.
// The threads work while the front loads the commands module, which holds the dynamic loader's lock
// throughout: they use nothing that takes it, such as the C++ library's thread-local storage (which
// futures and promises use), and hand their documents over under a mutex of their own.
class EarlyReading {
public:
    explicit EarlyReading(std::string folder) : m_folder(std::move(folder)) {}
    EarlyReading(const EarlyReading&) = delete;
    EarlyReading& operator=(const EarlyReading&) = delete;
    // Waits for the reading: what was not taken goes with it.
    ~EarlyReading() {
        for (std::thread& thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

    // Starts the threads; a thread the system refuses is done without, and with none nothing is read.
    void start() {
        for (std::thread& thread : m_threads) {
            try {
                thread = std::thread([this] { readInTurn(); });
                m_started = true;
            } catch (const std::system_error&) {
            }
        }
    }

    bool take(const char* path, EarlyDocument& taken) {
        const size_t index = indexOf(path);
        if (!m_started || index >= kCount)
            return false;
        ReadDocument read;
        {
            std::unique_lock lock(m_mutex);
            if (m_taken[index])
                return false;
            m_taken[index] = true;
            m_readDone.wait(lock, [&] { return m_ready[index]; });
            read = std::move(m_read[index]);
        }
        struct stat status {};
        if (!read.document.tree || ::stat(path, &status) != 0 || !(FileIdentity::of(status) == read.identity))
            return false;
        taken = std::move(read.document);
        return true;
    }

private:
    static constexpr size_t kCount = kReportDocumentFiles.size();

    void readInTurn() {
        for (size_t i = m_next++; i < kCount; i = m_next++) {
            ReadDocument read;
            try {
                read = readDocument(m_folder + '/' + kReportDocumentFiles[i]);
            } catch (...) {
                read = ReadDocument{}; // out of memory: the module reads it
            }
            {
                const std::lock_guard lock(m_mutex);
                m_read[i] = std::move(read);
                m_ready[i] = true;
            }
            m_readDone.notify_all();
        }
    }

    // The document a path names by its file name; kCount for none.
    static size_t indexOf(const char* path) {
        const char* slash = std::strrchr(path, '/');
        const std::string_view name = slash ? slash + 1 : path;
        const auto found = std::find(kReportDocumentFiles.begin(), kReportDocumentFiles.end(), name);
        return static_cast<size_t>(found - kReportDocumentFiles.begin());
    }

    const std::string m_folder;
    std::mutex m_mutex;
    std::condition_variable m_readDone;
    std::array<ReadDocument, kCount> m_read;
    std::array<bool, kCount> m_ready{};
    std::array<bool, kCount> m_taken{};
    std::atomic<size_t> m_next = 0;
    bool m_started = false;
    std::array<std::thread, 2> m_threads;
};

std::unique_ptr<EarlyReading>& reading() {
    static std::unique_ptr<EarlyReading> instance;
    return instance;
}

} // namespace

} // namespace tavistra::cli

extern "C" void tavistra_cli_read_early(int argc, char** argv) {
    using tavistra::cli::EarlyReading;
    std::string folder = tavistra::cli::reportFolderOf(argc, argv);
    if (folder.empty() || tavistra::cli::reading())
        return;
    try {
        tavistra::cli::reading() = std::make_unique<EarlyReading>(std::move(folder));
        tavistra::cli::reading()->start();
    } catch (const std::bad_alloc&) {
        tavistra::cli::reading().reset();
    }
}

extern "C" bool tavistra_cli_take_early(const char* path, tavistra::cli::EarlyDocument* taken) {
    auto& reading = tavistra::cli::reading();
    return reading && path && taken && reading->take(path, *taken);
}
