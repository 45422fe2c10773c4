/*
 * Replaces a file in one step and lets processes take turns at doing so. An AtomicFile goes
 * through open, any number of writes and then commit; open picks either a temporary file or, for a
 * device or pipe, the target itself, and an empty temp tells the later steps which it was. A
 * failed write is remembered, so commit can refuse the file even if the caller ignored it.
 * FolderLock is separate, and a caller that reads before it writes has to hold it across both.
 */
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A name beside the target nobody else picks: the process and a count.
std::string temp_name(const std::string& target, unsigned attempt) {
    static unsigned count = 0;
    return target + "." + std::to_string(static_cast<long>(getpid())) + "-" +
           std::to_string(++count + attempt) + ".tmp";
}

// "scores" gives ".", "/scores" gives "/", and "a/b/scores" gives "a/b".
std::string folder_of(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open(const std::string& path, std::string* why) {
    discard();
    target = path;
    write_errno = 0;
    struct stat st;
    // lstat looks at a link itself, where stat would report its target. If it fails, as for a new
    // file, the code goes on and any real trouble shows when the temporary file is created.
    if (lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            *why = "a symbolic link is in its place (the game writes through none)";
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            *why = "a folder is in its place";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            // A device or a pipe: written as a stream. A pipe without a
            // reader is refused at once instead of waiting for one.
            fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                *why = errno == ENXIO ? "a pipe nobody reads" : std::strerror(errno);
                return false;
            }
            // Non-blocking mode was needed only for the open; with it left on, a full pipe would
            // fail a write with EAGAIN instead of waiting.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return true;
        }
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string name = temp_name(path, attempt);
        // 0666 less the umask, as any program's new file; O_EXCL never
        // follows a link someone left at the name.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp = name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    *why = std::strerror(errno);
    return false;
}

bool AtomicFile::write(const char* data, std::size_t size) {
    if (fd < 0 || write_errno) return false;
    while (size > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            write_errno = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string AtomicFile::failure() const {
    return write_errno ? std::strerror(write_errno) : std::string();
}

bool AtomicFile::commit(std::string* why) {
    if (fd < 0) {
        *why = "not open";
        return false;
    }
    int err = write_errno;
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents. Streams skip both steps.
    if (!err && !temp.empty() && fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    fd = -1;
    if (!err && !temp.empty() && std::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        if (!temp.empty()) unlink(temp.c_str());
        temp.clear();
        *why = std::strerror(err);
        return false;
    }
    temp.clear();
    return true;
}

// Can be called repeatedly, and does nothing after a commit. write_errno stays, so failure() still
// answers until the next open.
void AtomicFile::discard() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!temp.empty()) unlink(temp.c_str());
    temp.clear();
}

// The folder is locked because a rename puts a new file at the path, and a lock on the old file
// would not cover it.
FolderLock::FolderLock(const std::string& file_path) {
    int f = ::open(folder_of(file_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f < 0) return;
    // 5 seconds in steps of 10 ms: another game writes a small file.
    for (int tries = 0; tries < 500; ++tries) {
        if (flock(f, LOCK_EX | LOCK_NB) == 0) {
            fd = f;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        usleep(10000);
    }
    ::close(f);
}

FolderLock::~FolderLock() {
    if (fd >= 0) ::close(fd);  // closing releases the lock
}
