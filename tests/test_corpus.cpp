// Replays every input kept in tests/corpus/<target>/ through the same harness
// the fuzz target fuzz_<target> runs, and checks what each one came to
// against the folder's EXPECT list ("<file> ok" when the reader takes it and
// the game goes on, "<file> exit <status>" when the program ends with one
// line on standard error). Under the sanitizer build a fault in a reader shows
// as a sanitizer report here.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "testutil.h"

namespace fuzz {
void level_setup();
Outcome level_one(const uint8_t*, size_t);
void tilefile_setup();
Outcome tilefile_one(const uint8_t*, size_t);
void fontdata_setup();
Outcome fontdata_one(const uint8_t*, size_t);
void samplelist_setup();
Outcome samplelist_one(const uint8_t*, size_t);
void sfont_setup();
Outcome sfont_one(const uint8_t*, size_t);
void sayings_setup();
Outcome sayings_one(const uint8_t*, size_t);
void settings_setup();
Outcome settings_one(const uint8_t*, size_t);
void scores_setup();
Outcome scores_one(const uint8_t*, size_t);
void session_setup();
Outcome session_one(const uint8_t*, size_t);
}  // namespace fuzz

namespace {

struct Target {
    const char* name;
    void (*setup)();
    fuzz::Outcome (*one)(const uint8_t*, size_t);
};

const Target targets[] = {
    {"level", fuzz::level_setup, fuzz::level_one},
    {"tilefile", fuzz::tilefile_setup, fuzz::tilefile_one},
    {"fontdata", fuzz::fontdata_setup, fuzz::fontdata_one},
    {"samplelist", fuzz::samplelist_setup, fuzz::samplelist_one},
    {"sfont", fuzz::sfont_setup, fuzz::sfont_one},
    {"sayings", fuzz::sayings_setup, fuzz::sayings_one},
    {"settings", fuzz::settings_setup, fuzz::settings_one},
    {"scores", fuzz::scores_setup, fuzz::scores_one},
    {"session", fuzz::session_setup, fuzz::session_one},
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

std::string corpus_dir(const Target& t) {
    return std::string(SOURCE_DIR) + "/tests/corpus/" + t.name;
}

std::vector<std::string> corpus_files(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == ".." || n == "EXPECT") continue;
        names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// File name -> expected fatal status (-1 for "ok").
std::map<std::string, int> read_expect(const std::string& dir) {
    std::map<std::string, int> expect;
    std::ifstream in(dir + "/EXPECT");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string file, what;
        int status = -1;
        words >> file >> what;
        if (what == "exit") words >> status;
        expect[file] = status;
    }
    return expect;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class CorpusReplay : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryKeptInputEndsAsListed) {
    const Target& t = GetParam();
    const std::string dir = corpus_dir(t);
    const std::vector<std::string> files = corpus_files(dir);
    const std::map<std::string, int> expect = read_expect(dir);
    ASSERT_FALSE(files.empty()) << dir << " holds no inputs";
    for (const auto& entry : expect)
        EXPECT_TRUE(std::find(files.begin(), files.end(), entry.first) != files.end())
            << dir << "/EXPECT names a missing file " << entry.first;

    ScratchDir scratch;
    t.setup();
    for (const std::string& file : files) {
        SCOPED_TRACE(dir + "/" + file);
        auto listed = expect.find(file);
        ASSERT_NE(listed, expect.end()) << "no line for it in EXPECT";
        const std::vector<uint8_t> bytes = read_bytes(dir + "/" + file);
        // First as it stands, so that a sanitizer report reaches the log.
        const fuzz::Outcome out = t.one(bytes.data(), bytes.size());
        EXPECT_EQ(out.fatal_status, listed->second);
        if (out.fatal_status >= 0) {
            // Again with standard error caught: the end of the game is
            // announced by exactly one line, the failure's, which the way
            // out prints; the reader prints nothing before it.
            testing::internal::CaptureStderr();
            const fuzz::Outcome again = t.one(bytes.data(), bytes.size());
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(again.fatal_status, out.fatal_status);
            EXPECT_EQ(err, "");
            EXPECT_FALSE(again.fatal_message.empty());
            EXPECT_EQ(again.fatal_message.find('\n'), std::string::npos) << again.fatal_message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, CorpusReplay, ::testing::ValuesIn(targets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
