/*
 * Opens files by name, lets only regular files through, and returns a descriptor, the whole text
 * or just a verdict. open_regular_file makes the checks on the descriptor it has opened; the other
 * two functions call it, one reading to the end under the same limit, the other closing at once.
 * Limits and message names come from one table, looked up by kind. After a failure the reason is
 * in why and no descriptor is left open.
 */
#include "file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

struct KindLimit {
    FileKind kind;
    const char* name;
    std::size_t bytes;
};

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = 1024 * KiB;

// The shipped files are far below these (a level some 25 KiB, the catalogue
// 3 KiB, the sayings 7 KiB, the font 20 KiB, a sample or a tune 50 KiB).
const KindLimit limits[] = {
    {FileKind::level, "a level", 8 * MiB},
    {FileKind::catalogue, "the catalogue", 1 * MiB},
    {FileKind::sample_list, "the sample list", 64 * KiB},
    {FileKind::sayings, "the sayings file", 1 * MiB},
    {FileKind::font_data, "the font data", 1 * MiB},
    {FileKind::image, "an image", 32 * MiB},
    {FileKind::sample, "a sample", 32 * MiB},
    {FileKind::music, "a tune", 32 * MiB},
    {FileKind::settings, "the settings file", 64 * KiB},
    {FileKind::scores, "the scores file", 64 * KiB},
    {FileKind::session, "a session line", 4 * KiB},
    {FileKind::route, "a route", 16 * MiB},
};

// A kind with no row of its own falls back to the first row, a level with 8 MiB, so a new FileKind
// needs a row here to get its own limit and name.
const KindLimit& limit_of(FileKind kind) {
    for (const KindLimit& l : limits)
        if (l.kind == kind) return l;
    return limits[0];
}

const char* what_is(mode_t mode) {
    if (S_ISDIR(mode)) return "not a regular file (a folder)";
    if (S_ISFIFO(mode)) return "not a regular file (a pipe)";
    if (S_ISCHR(mode)) return "not a regular file (a device)";
    if (S_ISBLK(mode)) return "not a regular file (a block device)";
    if (S_ISSOCK(mode)) return "not a regular file (a socket)";
    return "not a regular file";
}

}  // namespace

std::size_t file_limit(FileKind kind) { return limit_of(kind).bytes; }

const char* file_kind_name(FileKind kind) { return limit_of(kind).name; }

FileRead open_regular_file(const std::string& path, FileKind kind, int* fd, std::string* why) {
    *fd = -1;
    // O_NONBLOCK: opening a pipe nobody writes to returns at once.
    int f = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (f < 0) {
        // Saved at once, because later library calls may overwrite errno before the return below
        // tests it.
        const int err = errno;
        *why = std::strerror(err);
        // Only ENOENT counts as missing. A file that exists but may not be opened is refused, so
        // the two can be answered differently.
        return err == ENOENT ? FileRead::missing : FileRead::refused;
    }
    struct stat st;
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the name is given to another file meanwhile.
    if (fstat(f, &st) != 0) {
        *why = std::strerror(errno);
        ::close(f);
        return FileRead::refused;
    }
    // Comes before the size test, since st_size says nothing useful about a pipe or a device.
    if (!S_ISREG(st.st_mode)) {
        *why = what_is(st.st_mode);
        ::close(f);
        return FileRead::refused;
    }
    const std::size_t limit = file_limit(kind);
    // A file of exactly the limit passes: a level of 8388608 bytes is taken, one of 8388609 is
    // refused.
    if (kind != FileKind::session && static_cast<unsigned long long>(st.st_size) > limit) {
        *why = "too large (" + std::to_string(static_cast<long long>(st.st_size)) + " bytes; " +
               file_kind_name(kind) + " is at most " + std::to_string(limit) + ")";
        ::close(f);
        return FileRead::refused;
    }
    // Clears only O_NONBLOCK and keeps the other status flags; it was wanted for the open alone.
    fcntl(f, F_SETFL, fcntl(f, F_GETFL) & ~O_NONBLOCK);
    *fd = f;
    return FileRead::ok;
}

FileRead read_regular_file(const std::string& path, FileKind kind, std::string* text,
                           std::string* why) {
    text->clear();
    int fd = -1;
    FileRead r = open_regular_file(path, kind, &fd, why);
    if (r != FileRead::ok) return r;
    // A session passes the open whatever its size, but read whole here it is held to its 4 KiB
    // too.
    const std::size_t limit = file_limit(kind);
    char buffer[16 * KiB];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal may interrupt a read before any data arrives; that is no failure, so this test
        // must precede the general one.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = std::strerror(errno);
            ::close(fd);
            // Drops the part already read, so a refused file never leaves half its text with the
            // caller.
            text->clear();
            return FileRead::refused;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the limit as well.
        if (text->size() + static_cast<std::size_t>(n) > limit) {
            *why = std::string("too large (it grew while read; ") + file_kind_name(kind) +
                   " is at most " + std::to_string(limit) + " bytes)";
            ::close(fd);
            text->clear();
            return FileRead::refused;
        }
        text->append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return FileRead::ok;
}

FileRead check_regular_file(const std::string& path, FileKind kind, std::string* why) {
    int fd = -1;
    FileRead r = open_regular_file(path, kind, &fd, why);
    // fd stays -1 unless the open succeeded, so a failed check closes nothing twice.
    if (fd >= 0) ::close(fd);
    return r;
}
