// A file the game keeps (a recorded session, the scores, the settings)
// written in full or not at all: the text goes to a temporary file beside it,
// which replaces the file by a rename only when it is complete, so a reader
// sees the old file or the new one, never half of one, and a run that ends
// early leaves the old file as it was.
//
//   AtomicFile f;
//   std::string why;
//   if (!f.open(path, &why) || !f.write(text) || !f.commit(&why))
//       std::fprintf(stderr, "%s: cannot write: %s\n", path.c_str(), why.c_str());
//
// The file is never written through a symbolic link: a link in its place is
// refused. A device or a pipe in its place (/dev/null, /dev/full) is written
// straight, as a stream: there is nothing there to keep. A new file gets the
// mode the umask gives (0644 under 022).
#ifndef QUENDRIK_ATOMIC_FILE_H
#define QUENDRIK_ATOMIC_FILE_H

#include <cstddef>
#include <string>

class AtomicFile {
  public:
    AtomicFile() = default;
    // Discards a file that was not committed: the old one stays.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Begins writing `path` (its folder must exist). False with the reason
    // (no file name in it) when the temporary file cannot be made or `path`
    // is a symbolic link or a folder.
    bool open(const std::string& path, std::string* why);
    bool is_open() const { return fd >= 0; }
    const std::string& path() const { return target; }

    // Appends to the file. False once a write has failed; the reason is
    // kept for commit() and failure().
    bool write(const char* data, std::size_t size);
    bool write(const std::string& text) { return write(text.data(), text.size()); }
    // The reason of the first failed write, empty while every write went well.
    std::string failure() const;

    // Flushes the file to the disk and renames it over `path`. False with
    // the reason when a write failed or the file cannot be put in place;
    // the temporary file is then removed and the old one stays.
    bool commit(std::string* why);
    // Removes the temporary file; the old one stays.
    void discard();

  private:
    std::string target;
    std::string temp;  // empty when written straight (a device or a pipe)
    int fd = -1;
    int write_errno = 0;
};

// An exclusive lock on the folder of a kept file while it lives, so that two
// games that read, change and write the same file (two finishing at once,
// two options pages) take turns and neither loses the other's change. It
// waits at most a few seconds for another holder; after that it goes on
// without the lock (held() false) rather than hang the game.
class FolderLock {
  public:
    explicit FolderLock(const std::string& file_path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd >= 0; }

  private:
    int fd = -1;
};

#endif
