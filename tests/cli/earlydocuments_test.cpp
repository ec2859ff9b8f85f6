// A report's documents read by the early library, before the commands module loads, stand in for the
// module's own reading only where they are what that reading gives.
#include "cli/commandsmain.h"
#include "cli/earlydocuments.h"
#include "cli/report_check.h"
#include "clirunner.h"
#include "support/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <map>

using namespace tavistra;

namespace {

const QByteArray kBody =
    "<Section name=\"S\">\r\n\t<General name=\"General\">\r\n\t\t<Component name=\"Caf\xE9\"/>\r\n"
    "\t</General>\r\n</Section>\r\n";

QByteArray declared(const char* encoding, const QByteArray& body) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\r\n" + body;
}

QByteArray utf8Body() {
    return QString::fromLatin1(kBody).toUtf8();
}

QByteArray utf16(const QByteArray& utf8) {
    const QString text = QString::fromUtf8(utf8);
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString errorOf(const std::exception_ptr& failure) {
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.message();
    }
    return QStringLiteral("not an Error");
}

} // namespace

TEST(EarlyDocuments, StandInOnlyForTheFilesTheModuleWouldReadAsTheyAreNow) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const auto path = [&](int index) { return dir.filePath(ReportDocuments::fileName(index)); };
    // What each document holds when the early reading starts; the rest are UTF-8 without a mark.
    const std::map<int, QByteArray> contents = {
        {1, "\xEF\xBB\xBF" + declared("UTF-8", utf8Body())},
        {2, declared("windows-1252", kBody)},
        {3, utf16(declared("UTF-16", utf8Body()))},
        {4, declared("UTF-8", utf8Body())}, // written over in place once read
        {5, declared("UTF-8", utf8Body())}, // replaced by another file once read
        {6, declared("UTF-8", "<Section><General></Section>")},
        {8, declared("utf-7", utf8Body())},
    };
    for (int i = 0; i < ReportDocuments::kCount; ++i) {
        if (i != 7) // missing
            writeFile(path(i), contents.contains(i) ? contents.at(i) : declared("UTF-8", utf8Body()));
    }

    void* library =
        ::dlopen(QFile::encodeName(test::binFolder() + "/" TAVISTRA_CLI_EARLY_LIBRARY).constData(),
                 RTLD_NOW | RTLD_GLOBAL);
    ASSERT_TRUE(library) << ::dlerror();
    const auto start = reinterpret_cast<void (*)(int, char**)>(::dlsym(library, TAVISTRA_CLI_READ_EARLY));
    const auto take = reinterpret_cast<bool (*)(const char*, cli::EarlyDocument*)>(
        ::dlsym(library, TAVISTRA_CLI_TAKE_EARLY));
    ASSERT_TRUE(start && take);
    QByteArray folderArgument = QFile::encodeName(folder.path());
    char program[] = "tavistra-cli", report[] = "report", check[] = "check";
    char* argv[] = {program, report, check, folderArgument.data()};
    start(4, argv);

    // The documents are read in their order: once the last one is, the ones before the ninth are too.
    cli::EarlyDocument last;
    ASSERT_TRUE(take(QFile::encodeName(path(10)).constData(), &last));
    EXPECT_TRUE(last.tree);
    writeFile(path(4), declared("UTF-8", "<Section name=\"longer than before\"/>"));
    writeFile(path(5) + ".new", declared("UTF-8", "<Section name=\"new\"/>"));
    ASSERT_TRUE(QFile::remove(path(5)) && QFile::rename(path(5) + ".new", path(5)));

    ReportDocuments documents;
    const auto failures = cli::loadTwoAtATime(documents, folder.path());
    for (int i = 0; i < ReportDocuments::kCount; ++i) {
        SCOPED_TRACE(ReportDocuments::fileName(i).toStdString());
        XmlDocument plain;
        QString plainError;
        try {
            plain.load(path(i));
        } catch (const Error& error) {
            plainError = error.message();
        }
        EXPECT_EQ(errorOf(failures[static_cast<size_t>(i)]), plainError);
        EXPECT_EQ(documents.document(i).encoding(), plain.encoding());
        EXPECT_EQ(documents.document(i).toBytes(), plain.toBytes());
        EXPECT_EQ(documents.document(i).fileName(), plain.fileName());
    }
    EXPECT_EQ(documents.document(2).documentElement().firstChild().firstChild().attribute("name"),
              QStringLiteral("Caf\u00e9"));
    // Every document the library read was taken by the module: none is left to take a second time.
    for (int i = 0; i < ReportDocuments::kCount; ++i) {
        cli::EarlyDocument again;
        EXPECT_FALSE(take(QFile::encodeName(path(i)).constData(), &again)) << i;
    }
}
