// Builds the game's sounds and music from content/audio:
//   sounds.txt        sound effects  -> data/sounds/samples/*.wav and the samplelist
//   instruments.txt   module instruments, used by the scores
//   music/NAME.score  one module each -> data/sounds/NAME.mod
// Usage: quendrik_audio CONTENT_AUDIO_DIR GAME_DIR
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "modfile.h"
#include "score.h"
#include "synth.h"
#include "wav.h"

namespace {

void make_dirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

// Everything is built first and written only when all of it succeeded, so a
// mistake in one source leaves no half-built tree that looks up to date.
std::vector<std::pair<std::string, std::vector<uint8_t>>> pending;

void save(const std::string& path, const std::vector<uint8_t>& bytes) {
    pending.push_back({path, bytes});
}

void write_out(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw qaudio::SourceError(path + ": cannot write");
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw qaudio::SourceError(path + ": cannot open");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quendrik_audio CONTENT_AUDIO_DIR GAME_DIR\n";
        return 2;
    }
    const std::string src = argv[1], game = argv[2];
    try {
        const std::string samples_dir = game + "/data/sounds/samples";
        std::string list = "# Sound effects, one file a line, below data/sounds/samples/\n";
        for (const qaudio::SynthDef& d : qaudio::parse_synth_file(src + "/sounds.txt")) {
            if (d.instrument)
                throw qaudio::SourceError(d.where + ": instruments belong in instruments.txt");
            save(samples_dir + "/" + d.name,
                 qaudio::write_wav(int(d.rate), qaudio::to_pcm16(qaudio::render(d))));
            list += d.name + "\n";
        }
        save(samples_dir + "/samplelist", std::vector<uint8_t>(list.begin(), list.end()));

        std::vector<qaudio::SynthDef> instruments =
            qaudio::parse_synth_file(src + "/instruments.txt");
        std::vector<std::string> scores;
        if (DIR* dir = opendir((src + "/music").c_str())) {
            while (dirent* e = readdir(dir)) {
                std::string n = e->d_name;
                if (n.size() > 6 && n.compare(n.size() - 6, 6, ".score") == 0) scores.push_back(n);
            }
            closedir(dir);
        }
        std::sort(scores.begin(), scores.end());
        for (const std::string& n : scores) {
            std::string path = src + "/music/" + n;
            qaudio::Module m = qaudio::build_score(slurp(path), path, instruments);
            // The start-up, menu and victory tunes are heard for moments; a level's
            // tune plays for as long as the level takes and must not wear out.
            const std::string tune = n.substr(0, n.size() - 6);
            const double least = tune == "back2" || tune == "abibeat" || tune == "home" ? 30 : 90;
            double secs = qaudio::play_seconds(m);
            if (secs < least) {
                char msg[96];
                snprintf(msg, sizeof msg, ": plays only %.1f s before it loops (%.0f s at least)",
                         secs, least);
                throw qaudio::SourceError(path + msg);
            }
            save(game + "/data/sounds/" + n.substr(0, n.size() - 6) + ".mod", qaudio::write_mod(m));
        }
        make_dirs(samples_dir);
        for (const auto& [path, bytes] : pending) write_out(path, bytes);
    } catch (const qaudio::SourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "quendrik_audio: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
