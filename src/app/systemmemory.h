#pragma once

// The computer's memory, as the about box shows it.

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavistra {

struct MemoryStatus {
    qint64 totalBytes = 0;
    int loadPercent = 0; // how much of the memory is in use
};

// Reads the text of /proc/meminfo; nullopt when it lacks the total.
std::optional<MemoryStatus> parseMemInfo(const QByteArray& text);
// This machine's memory; nullopt when the system does not tell.
std::optional<MemoryStatus> memoryStatus();

// " 16,318,276 KB": the byte count divided by 1024, grouped in the user's number format.
QString physicalMemoryText(qint64 totalBytes);
// "37% Load"
QString memoryLoadText(int loadPercent);

} // namespace tavistra
