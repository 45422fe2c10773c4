// The one way the game reads a file from outside: its data, the settings,
// the scores, a recorded session. The file is opened without waiting (a pipe
// or a device in its place never blocks the game), only a regular file is
// taken, and no more is read of it than a file of its kind can need, so no
// file can hang the game or eat its memory.
//
//   std::string text, why;
//   switch (read_regular_file(name, FileKind::level, &text, &why)) {
//       case FileRead::ok: ...parse text...
//       case FileRead::missing: ...the classic answer to a missing file...
//       case FileRead::refused: std::fprintf(stderr, "%s: %s\n", name, why);
//   }
#ifndef QUENDRIK_FILE_READ_H
#define QUENDRIK_FILE_READ_H

#include <cstddef>
#include <string>

// The kinds of file the game reads, each with the most it reads of one.
enum class FileKind {
    level,
    catalogue,
    sample_list,
    sayings,
    font_data,
    image,
    sample,
    music,
    settings,
    scores,
    session,  // streamed: the limit is for one line
    route,
};

// The size limit of a kind in bytes, and its name in messages ("a level").
// Every limit is in one table, in file_read.cpp.
std::size_t file_limit(FileKind kind);
const char* file_kind_name(FileKind kind);

enum class FileRead {
    ok,
    missing,  // no file of that name (ENOENT): the classic answer applies
    refused,  // not a regular file, too large, or cannot be read: see why
};

// Opens `path` for reading without blocking and checks that it is a regular
// file no larger than its kind's limit (a session is not checked for size;
// it is read line by line). On ok, *fd is the open descriptor (blocking
// again) and the caller closes it. Otherwise *why is the reason without the
// file's name, for example "not a regular file (a pipe)" or "too large
// (9000000 bytes; a level is at most 8388608)".
FileRead open_regular_file(const std::string& path, FileKind kind, int* fd, std::string* why);

// The whole of a regular file of the kind, read into *text.
FileRead read_regular_file(const std::string& path, FileKind kind, std::string* text,
                           std::string* why);

// Only the checks, for a file another library then opens by its name (an
// image, a sample, the music).
FileRead check_regular_file(const std::string& path, FileKind kind, std::string* why);

#endif
