// The folder where every game played is kept as a session, one file per run
// named by its start time ("2026-12-26_11-03-12.rec", "-2.rec" for a second
// run started in the same second). The newest are kept and older ones are
// removed when a game starts; anything else in the folder (a file of
// another name, a file of a session's name that is not a session, a link, a
// folder) is left alone and does not count.
#ifndef QUENDRIK_KEPT_SESSIONS_H
#define QUENDRIK_KEPT_SESSIONS_H

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// How many sessions are kept, and how much they may take together.
constexpr std::size_t kept_session_count = 20;
constexpr std::uint64_t kept_session_bytes = 100ull * 1000 * 1000;

// The name of the session started at local time t; n is 1 for the first run
// of that second, 2 for the next.
std::string kept_session_name(std::time_t t, int n);

// Whether name is a session's name; *order, when given, sorts it among the
// others (the start time, then n).
bool is_kept_session_name(const std::string& name, std::string* order = nullptr);

// One entry of the folder as the rotation sees it.
struct KeptFile {
    std::string name;
    std::uint64_t size = 0;
    bool is_session = false;  // a regular file that begins as a session does
};

// The rotation: the names to remove so that of the sessions (a session's name
// and is_session) the newest max_count at most remain, taking max_bytes at
// most together; the newest are kept, and once one does not fit it and all
// older go. Nothing else is ever named.
std::vector<std::string> sessions_to_remove(const std::vector<KeptFile>& files,
                                            std::size_t max_count, std::uint64_t max_bytes);

// The entries of the folder (none when it cannot be read).
std::vector<KeptFile> list_kept_files(const std::string& dir);

// Makes room for one more session in dir: removes what the rotation names
// with max_count - 1 kept. The paths removed.
std::vector<std::string> rotate_kept_sessions(const std::string& dir);

// The newest session in dir, as a path; empty when there is none.
std::string newest_kept_session(const std::string& dir);

// A free path for a session started at t in dir.
std::string new_kept_session_path(const std::string& dir, std::time_t t);

#endif
