/*
 * Turns the kernel's memory text into a total and a load percentage, and formats both for display.
 * memoryStatus() reads the text and parseMemInfo() interprets it, so the parsing can run on any
 * text.
 */
#include "app/systemmemory.h"

#include <QFile>
#include <QLocale>
#include <algorithm>

namespace tavistra {

namespace {

// The value of a "Name:   1234 kB" line, in bytes.
std::optional<qint64> field(const QByteArray& text, QByteArrayView name) {
    for (const QByteArray& line : text.split('\n')) {
        // The colon must follow the name directly, so a longer name with the same start does not
        // match; the size test keeps at() inside the line.
        if (!line.startsWith(name) || line.size() <= name.size() || line.at(name.size()) != ':')
            continue;
        // simplified() reduces the padding to single spaces, so the number is the first part.
        const QList<QByteArray> parts = line.mid(name.size() + 1).simplified().split(' ');
        bool ok = false;
        const qint64 kilobytes = parts.value(0).toLongLong(&ok);
        if (!ok || kilobytes < 0)
            return std::nullopt;
        return kilobytes * 1024;
    }
    return std::nullopt;
}

} // namespace

std::optional<MemoryStatus> parseMemInfo(const QByteArray& text) {
    const auto total = field(text, "MemTotal");
    if (!total || *total <= 0)
        return std::nullopt;
    // Older kernels lack MemAvailable; free memory is the nearest they offer.
    auto available = field(text, "MemAvailable");
    if (!available)
        available = field(text, "MemFree");
    MemoryStatus status;
    status.totalBytes = *total;
    // The cap keeps the used amount from going negative; with neither available figure, all memory
    // counts as used.
    const qint64 used = *total - std::min(available.value_or(0), *total);
    // Adding half the total rounds to the nearest percent: 375 used of 1000 gives 38000 / 1000 =
    // 38.
    status.loadPercent = static_cast<int>((used * 100 + *total / 2) / *total);
    return status;
}

std::optional<MemoryStatus> memoryStatus() {
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseMemInfo(file.readAll());
}

QString physicalMemoryText(qint64 totalBytes) {
    return QStringLiteral(" %1 KB").arg(QLocale().toString(static_cast<double>(totalBytes) / 1024.0, 'f', 0));
}

QString memoryLoadText(int loadPercent) {
    return QStringLiteral("%1% Load").arg(loadPercent);
}

} // namespace tavistra
