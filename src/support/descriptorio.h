#pragma once

// Reading and writing all of a byte count through a file descriptor, spelled without Qt: the command
// line's early reading uses them before Qt is loaded.

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace tavistra {

// Moves all `size` bytes through `step` (a read or a write of what is left after `done` bytes), going on
// after interruptions; false when a step fails or moves nothing (the file ended, or the disk is full).
template <typename Step> bool moveAll(size_t size, Step step) {
    for (size_t done = 0; done < size;) {
        const ssize_t moved = step(done);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        done += static_cast<size_t>(moved);
    }
    return true;
}

inline bool writeAll(int to, const char* bytes, size_t size) {
    return moveAll(size, [&](size_t done) { return ::write(to, bytes + done, size - done); });
}

// False when the file ends or fails before `size` bytes.
inline bool readExactly(int from, char* bytes, size_t size) {
    return moveAll(size, [&](size_t done) { return ::read(from, bytes + done, size - done); });
}

} // namespace tavistra
