/*
 * Names, recognises and prunes the session files of one folder. The listing marks an entry as a
 * session by file type, name and first bytes together, and both the pruning and the search for the
 * newest work from that mark. Age is judged by the order key built from the name, not by file
 * times, so a copied or touched file keeps its place. Pruning is split in two: one function only
 * decides from a list, another lists the folder and deletes.
 */
#include "kept_sessions.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "recorder.h"

namespace {

bool digits(const std::string& s, std::size_t from, std::size_t count) {
    if (from + count > s.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Whether the file begins with the line every session begins with; read
// without blocking (a pipe of that name gives nothing and is not one).
bool begins_as_session(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return false;
    const std::string magic = std::string(session_magic) + " ";
    char buf[24] = {};
    // A file shorter than the magic gives a smaller n and a failed read gives -1, so neither
    // passes the length test. The magic with its space has to fit into buf.
    ssize_t n = read(fd, buf, magic.size());
    close(fd);
    return n == static_cast<ssize_t>(magic.size()) && magic.compare(0, magic.size(), buf, n) == 0;
}

}  // namespace

std::string kept_session_name(std::time_t t, int n) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::string name = stamp;
    if (n > 1) name += "-" + std::to_string(n);
    return name + ".rec";
}

bool is_kept_session_name(const std::string& name, std::string* order) {
    // YYYY-MM-DD_HH-MM-SS, then -N or nothing, then .rec
    const std::size_t stamp = 19;
    if (name.size() < stamp + 4 || name.compare(name.size() - 4, 4, ".rec") != 0) return false;
    static const char shape[] = "dddd-dd-dd_dd-dd-dd";
    for (std::size_t i = 0; i < stamp; ++i) {
        const bool want_digit = shape[i] == 'd';
        if (want_digit ? !digits(name, i, 1) : name[i] != shape[i]) return false;
    }
    const std::string rest = name.substr(stamp, name.size() - 4 - stamp);
    if (!rest.empty()) {
        // A dash and one to six digits without a leading zero; the order key below pads to seven
        // and relies on this limit.
        if (rest.size() < 2 || rest.size() > 7 || rest[0] != '-' || rest[1] == '0' ||
            !digits(rest, 1, rest.size() - 1))
            return false;
    }
    // For "-2" the key is the time followed by 0000002, so a plain string comparison puts run 10
    // after run 2.
    if (order) {
        // The run of the second, as a fixed-width number after the time.
        const std::string n = rest.empty() ? "1" : rest.substr(1);
        *order = name.substr(0, stamp) + std::string(7 - n.size(), '0') + n;
    }
    return true;
}

std::vector<std::string> sessions_to_remove(const std::vector<KeptFile>& files,
                                            std::size_t max_count, std::uint64_t max_bytes) {
    struct Kept {
        std::string order;
        const KeptFile* file;
    };
    std::vector<Kept> sessions;
    for (const KeptFile& f : files) {
        std::string order;
        if (f.is_session && is_kept_session_name(f.name, &order)) sessions.push_back({order, &f});
    }
    std::sort(sessions.begin(), sessions.end(),
              [](const Kept& a, const Kept& b) { return a.order > b.order; });  // newest first
    std::vector<std::string> out;
    std::size_t count = 0;
    std::uint64_t bytes = 0;
    bool full = false;
    for (const Kept& k : sessions) {
        // bytes never exceeds max_bytes, so the subtraction cannot wrap, as a sum with a huge size
        // could. With a limit of 100 and sizes 60, 50, 10 from the newest, 60 stays, 50 is over
        // the 40 left, and 10 goes too because full is set.
        if (!full && count < max_count && k.file->size <= max_bytes - bytes) {
            ++count;
            bytes += k.file->size;
        } else {
            full = true;
            out.push_back(k.file->name);
        }
    }
    return out;
}

std::vector<KeptFile> list_kept_files(const std::string& dir) {
    std::vector<KeptFile> out;
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        KeptFile f;
        f.name = e->d_name;
        if (f.name == "." || f.name == "..") continue;
        const std::string path = dir + "/" + f.name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;
        f.size = static_cast<std::uint64_t>(st.st_size);
        f.is_session =
            S_ISREG(st.st_mode) && is_kept_session_name(f.name) && begins_as_session(path);
        out.push_back(f);
    }
    closedir(d);
    return out;
}

std::vector<std::string> rotate_kept_sessions(const std::string& dir) {
    std::vector<std::string> removed;
    for (const std::string& name :
         sessions_to_remove(list_kept_files(dir), kept_session_count - 1, kept_session_bytes)) {
        const std::string path = dir + "/" + name;
        // Only paths really deleted are reported; a file that cannot be unlinked is passed over
        // and the rest are still tried.
        if (unlink(path.c_str()) == 0) removed.push_back(path);
    }
    return removed;
}

std::string newest_kept_session(const std::string& dir) {
    std::string best, best_order;
    for (const KeptFile& f : list_kept_files(dir)) {
        std::string order;
        if (!f.is_session || !is_kept_session_name(f.name, &order)) continue;
        if (best.empty() || order > best_order) {
            best = f.name;
            best_order = order;
        }
    }
    return best.empty() ? best : dir + "/" + best;
}

std::string new_kept_session_path(const std::string& dir, std::time_t t) {
    for (int n = 1;; ++n) {
        const std::string path = dir + "/" + kept_session_name(t, n);
        struct stat st;
        // lstat does not follow links, so even a link that leads nowhere counts as a taken name.
        if (lstat(path.c_str(), &st) != 0) return path;
    }
}
