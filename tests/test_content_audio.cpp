// The game's sounds and music: the built files load in the mixer the game
// uses, and the builder's writers, score reader and synthesizer do what the
// content sources ask of them.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "modfile.h"
#include "score.h"
#include "synth.h"
#include "wav.h"

namespace {

const std::string kGame = GAME_DIR;
const std::string kSounds = kGame + "/data/sounds/";

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The sample list's sample lines, read the way the game reads them.
std::vector<std::string> sample_lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        out.push_back(line);
    }
    return out;
}

// Opens the mixer the way the game does, on the dummy audio driver, and
// listens to what it mixes.
class Mixer : public ::testing::Test {
  protected:
    // Per test, not per suite: a suite set-up that fails shows as "skipped".
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024), 0) << Mix_GetError();
        Mix_SetPostMix(&Mixer::listen, nullptr);
    }
    void TearDown() override {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_Quit();
    }
    static void listen(void*, Uint8* stream, int len) {
        const Sint16* s = reinterpret_cast<const Sint16*>(stream);
        for (int i = 0; i < len / 2; ++i) loudest = std::max(loudest, std::abs(int(s[i])));
    }
    // Loudest output sample over the next ms milliseconds.
    static int loudest_for(int ms) {
        SDL_LockAudio();
        loudest = 0;
        SDL_UnlockAudio();
        SDL_Delay(Uint32(ms));
        SDL_LockAudio();
        int v = loudest;
        SDL_UnlockAudio();
        return v;
    }
    static int loudest;
};
int Mixer::loudest = 0;

struct SoundCase {
    const char* file;
    double min_s, max_s;  // length in seconds
};

const SoundCase kSoundCases[] = {
    {"chop.wav", 0.1, 0.4},       // the staff strike
    {"splat.wav", 0.2, 0.8},      // a monster dies
    {"slice.wav", 0.1, 0.5},      // a monster hits the hero
    {"ugh.wav", 0.1, 0.5},        // a monster grunts under the staff
    {"shot.wav", 0.02, 0.15},     // the menu click
    {"key.wav", 0.2, 0.5},        // a key taken
    {"treasure.wav", 0.2, 0.7},   // treasure taken
    {"powerup.wav", 0.2, 0.8},    // a power-up taken
    {"door.wav", 0.3, 1.0},       // a door starts to open
    {"teleport.wav", 0.3, 1.0},   // a teleport
    {"trap.wav", 0.1, 0.6},       // a trap fires
    {"exit.wav", 0.4, 1.2},       // the exit reached
    {"death.wav", 0.5, 1.5},      // the hero dies
    {"generator.wav", 0.3, 1.0},  // a generator destroyed
    {"guardian.wav", 0.4, 1.2},   // the guardian's blow lands
};

// Loudness of the loudest twentieth of a second, in decibels of full scale:
// what the ear compares when two effects follow each other.
double loudest_window_db(const std::vector<int16_t>& s) {
    const size_t win = 22050 / 20;
    double acc = 0, best = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        acc += double(s[i]) * s[i];
        if (i >= win) acc -= double(s[i - win]) * s[i - win];
        best = std::max(best, acc);
    }
    return 20 * std::log10(std::sqrt(best / double(win)) / 32768.0);
}

TEST_F(Mixer, SampleListNamesEveryEffectOnceAndEachLoads) {
    std::vector<std::string> lines = sample_lines(kSounds + "samples/samplelist");
    std::multiset<std::string> listed(lines.begin(), lines.end());
    for (const SoundCase& c : kSoundCases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(listed.count(c.file), 1u);
        std::string path = kSounds + "samples/" + c.file;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        // Converted to the device format: 22050 stereo frames of 16 bits.
        EXPECT_NEAR(chunk->alen / 4.0 / 22050, c.min_s, c.max_s - c.min_s + 0.01);

        qaudio::WavInfo info;
        std::string error;
        ASSERT_TRUE(qaudio::read_wav(read_bytes(path), info, error)) << error;
        EXPECT_EQ(info.rate, 22050);
        EXPECT_EQ(info.channels, 1);
        double secs = info.samples.size() / double(info.rate);
        EXPECT_GE(secs, c.min_s);
        EXPECT_LE(secs, c.max_s);
        int peak = 0;
        for (int16_t s : info.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, 32767) << "clips";
        // Level-matched: no effect drowns the others or is lost under them.
        double db = loudest_window_db(info.samples);
        EXPECT_GE(db, -14.0) << "too quiet beside the others";
        EXPECT_LE(db, -9.0) << "too loud beside the others";
        // Starts and ends at rest, so it does not click.
        EXPECT_LT(std::abs(info.samples.front()), 2000);
        EXPECT_LT(std::abs(info.samples.back()), 300);

        EXPECT_EQ(Mix_PlayChannelTimed(0, chunk, 0, -1), 0);
        EXPECT_GT(loudest_for(150), 1000) << "plays silent";
        Mix_HaltChannel(-1);
        Mix_FreeChunk(chunk);
    }
}

TEST(SoundEffects, EveryEventHasASoundOfItsOwn) {
    std::set<std::vector<uint8_t>> seen;
    for (const SoundCase& c : kSoundCases)
        EXPECT_TRUE(seen.insert(read_bytes(kSounds + "samples/" + c.file)).second)
            << c.file << " is a copy of another effect";
}

struct TuneCase {
    const char* name;
    double least_s;  // before it starts over
};

// The start-up and menu tunes, then one tune per level.
const TuneCase kTunes[] = {{"back2", 30}, {"abibeat", 30}, {"crypt", 90},  {"ossuary", 90},
                           {"caves", 90}, {"halls", 90},   {"embers", 90}, {"depths", 90},
                           {"vault", 90}, {"wander", 90},  {"flood", 90}};

TEST(Tunes, EachIsATuneOfItsOwn) {
    std::set<std::vector<uint8_t>> seen;
    for (const TuneCase& t : kTunes) {
        qaudio::Module m;
        std::string error;
        ASSERT_TRUE(qaudio::read_mod(read_bytes(kSounds + t.name + ".mod"), m, error)) << error;
        // Compare the notes, not the bytes: the same tune with another title
        // is still the same tune.
        std::vector<uint8_t> notes;
        for (int p : m.order)
            for (const auto& row : m.patterns[size_t(p)].cells)
                for (const qaudio::ModCell& c : row) {
                    notes.push_back(uint8_t(c.period & 0xff));
                    notes.push_back(uint8_t(c.period >> 8));
                }
        EXPECT_TRUE(seen.insert(notes).second) << t.name << " plays the notes of another tune";
    }
}

TEST_F(Mixer, EveryTuneIsAPlayableFourChannelModuleOfItsLength) {
    for (const TuneCase& t : kTunes) {
        const char* tune = t.name;
        SCOPED_TRACE(tune);
        std::string path = kSounds + tune + ".mod";
        std::vector<uint8_t> bytes = read_bytes(path);
        EXPECT_LT(bytes.size(), 96u * 1024) << "keep modules modest";

        qaudio::Module m;
        std::string error;
        ASSERT_TRUE(qaudio::read_mod(bytes, m, error)) << error;
        EXPECT_GE(qaudio::play_seconds(m), t.least_s);
        EXPECT_LE(qaudio::play_seconds(m), 240.0);
        // Every channel plays notes, every note an instrument with sound in it.
        std::set<int> channels, instruments;
        for (int p : m.order)
            for (const auto& row : m.patterns[size_t(p)].cells)
                for (int ch = 0; ch < qaudio::kModChannels; ++ch) {
                    const qaudio::ModCell& c = row[ch];
                    if (!c.period) continue;
                    channels.insert(ch);
                    instruments.insert(c.sample);
                    ASSERT_GE(c.sample, 1);
                    EXPECT_FALSE(m.samples[c.sample - 1].data.empty());
                    EXPECT_GE(qaudio::period_note(c.period), 0) << "period off the note table";
                }
        EXPECT_EQ(channels.size(), 4u);
        EXPECT_GE(instruments.size(), 4u) << "melody, bass and drums at least";

        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
        ASSERT_EQ(Mix_PlayMusic(music, -1), 0);
        EXPECT_GT(loudest_for(250), 500) << "plays silent";
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
}

// A small module exercising every field the writer has.
qaudio::Module sample_module() {
    qaudio::Module m;
    m.title = "round trip";
    m.samples[0].name = "one shot";
    m.samples[0].data = {0, 0, 10, -10, 127, -128};
    m.samples[0].volume = 40;
    m.samples[0].finetune = -3;
    m.samples[4].name = "looped";
    m.samples[4].data.assign(300, 5);
    m.samples[4].loop_start = 100;
    m.samples[4].loop_length = 200;
    m.samples[4].finetune = 7;
    m.patterns.resize(3);
    m.patterns[0].cells[0][0] = {1, 428, 0xC, 32};
    m.patterns[0].cells[63][3] = {31, 113, 0xF, 0x7D};
    m.patterns[2].cells[10][2] = {17, 856, 0x4, 0x47};
    m.order = {0, 2, 2, 1};
    return m;
}

TEST(ModWriter, RoundTripsEveryField) {
    qaudio::Module m = sample_module();
    ASSERT_EQ(qaudio::validate(m), "");
    std::vector<uint8_t> b = qaudio::write_mod(m);
    ASSERT_EQ(b.size(), 1084u + 3 * 1024 + 6 + 300);
    EXPECT_EQ(std::string(b.begin() + 1080, b.begin() + 1084), "M.K.");
    EXPECT_EQ(b[950], 4);      // song length
    EXPECT_EQ(b[20 + 22], 0);  // sample 1 length in words, big-endian
    EXPECT_EQ(b[20 + 23], 3);
    EXPECT_EQ(b[20 + 4 * 30 + 28], 0);  // sample 5 loop length 100 words
    EXPECT_EQ(b[20 + 4 * 30 + 29], 100);
    EXPECT_EQ(b[20 + 1 * 30 + 29], 1);  // an empty sample says "no loop" with one word

    qaudio::Module r;
    std::string error;
    ASSERT_TRUE(qaudio::read_mod(b, r, error)) << error;
    EXPECT_EQ(r.title, m.title);
    EXPECT_EQ(r.order, m.order);
    for (int i = 0; i < qaudio::kModSamples; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.samples[i].name, m.samples[i].name);
        EXPECT_EQ(r.samples[i].data, m.samples[i].data);
        EXPECT_EQ(r.samples[i].volume, m.samples[i].volume);
        EXPECT_EQ(r.samples[i].finetune, m.samples[i].finetune);
        EXPECT_EQ(r.samples[i].loop_start, m.samples[i].loop_start);
        EXPECT_EQ(r.samples[i].loop_length, m.samples[i].loop_length);
    }
    ASSERT_EQ(r.patterns.size(), 3u);
    for (int p = 0; p < 3; ++p)
        for (int row = 0; row < qaudio::kModRows; ++row)
            for (int ch = 0; ch < qaudio::kModChannels; ++ch)
                EXPECT_TRUE(r.patterns[p].cells[row][ch] == m.patterns[p].cells[row][ch])
                    << p << "/" << row << "/" << ch;
}

TEST(ModWriter, ReaderRefusesDamagedFiles) {
    std::vector<uint8_t> good = qaudio::write_mod(sample_module());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 1000)},
        {"sample data cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"trailing bytes", good},
        {"no signature", good},
        {"song length zero", good},
    };
    cases[2].bytes.push_back(0);
    cases[3].bytes[1081] = 'X';
    cases[4].bytes[950] = 0;
    for (const Case& c : cases) {
        qaudio::Module m;
        std::string error;
        EXPECT_FALSE(qaudio::read_mod(c.bytes, m, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(ModWriter, ValidateCatchesWhatTheFormatCannotHold) {
    struct Case {
        const char* what;
        void (*spoil)(qaudio::Module&);
    };
    const Case cases[] = {
        {"odd sample length", [](qaudio::Module& m) { m.samples[0].data.push_back(0); }},
        {"loop past the end", [](qaudio::Module& m) { m.samples[4].loop_length = 202; }},
        {"volume above 64", [](qaudio::Module& m) { m.samples[0].volume = 65; }},
        {"order names no pattern", [](qaudio::Module& m) { m.order.push_back(3); }},
        {"empty song", [](qaudio::Module& m) { m.order.clear(); }},
        {"long title", [](qaudio::Module& m) { m.title = std::string(21, 'x'); }},
    };
    for (const Case& c : cases) {
        qaudio::Module m = sample_module();
        c.spoil(m);
        EXPECT_NE(qaudio::validate(m), "") << c.what;
    }
}

TEST(ModWriter, PlaySecondsFollowsPaceJumpsAndBreaks) {
    struct Case {
        const char* what;
        int positions;
        int row, effect, param;  // one effect in the first pattern
        double seconds;
    };
    const double row = 6 * 2.5 / 125;  // 0.12 s at the start pace
    const Case cases[] = {
        {"start pace, two positions", 2, 0, 0, 0, 128 * row},
        {"speed 3", 1, 0, 0xF, 3, 64 * 3 * 2.5 / 125},
        {"tempo 80", 1, 0, 0xF, 80, 64 * 6 * 2.5 / 80},
        {"break at row 31", 2, 31, 0xD, 0, 32 * row + 64 * row},
        {"break into row 16 of the next", 2, 0, 0xD, 0x16, row + 48 * row},
        {"jump back to the start", 3, 63, 0xB, 0, 64 * row},
    };
    for (const Case& c : cases) {
        qaudio::Module m;
        m.patterns.resize(2);
        m.patterns[0].cells[c.row][1].effect = c.effect;
        m.patterns[0].cells[c.row][1].param = c.param;
        m.order.assign(size_t(c.positions), 1);
        m.order[0] = 0;
        EXPECT_NEAR(qaudio::play_seconds(m), c.seconds, 1e-9) << c.what;
    }
}

TEST(WavWriter, RoundTripsAndRefusesDamage) {
    std::vector<int16_t> pcm = {0, 1, -1, 32767, -32768, 1234};
    std::vector<uint8_t> b = qaudio::write_wav(11025, pcm);
    ASSERT_EQ(b.size(), 44u + 12);
    qaudio::WavInfo info;
    std::string error;
    ASSERT_TRUE(qaudio::read_wav(b, info, error)) << error;
    EXPECT_EQ(info.rate, 11025);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.bits, 16);
    EXPECT_EQ(info.samples, pcm);
    b.pop_back();
    EXPECT_FALSE(qaudio::read_wav(b, info, error));
}

const char* const kScoreHead =
    "title test\n"
    "speed 4\n"
    "tempo 150\n"
    "pan 64 128 160 192\n"
    "use bass\n"
    "use lead\n"
    "use kick\n"
    "hit k = kick c4 !40\n"
    "phrase up = c4 e4\n";

std::vector<qaudio::SynthDef> instruments() {
    return qaudio::parse_synth_file(std::string(SOURCE_DIR) + "/content/audio/instruments.txt");
}

TEST(Score, TokensLandOnTheirRows) {
    std::string text = std::string(kScoreHead) +
                       "pattern a\n"
                       "1: @lead c4/8 d4/8!20 e4/16~401 ^/32\n"
                       "2: @bass [c3/4 .]x4 $up+7 ./42\n"
                       "3: k/32 ./32\n"
                       "order a a\n";
    qaudio::Module m = qaudio::build_score(text, "t.score", instruments());
    ASSERT_EQ(m.order, (std::vector<int>{0, 0}));
    const auto& c = m.patterns[0].cells;
    // lead is the second instrument in use, c4 is tracker C-2 for a cycle of 32.
    EXPECT_TRUE(c[0][0] == (qaudio::ModCell{2, 428, 0xF, 4}));  // speed at the first row
    EXPECT_TRUE(c[8][0] == (qaudio::ModCell{2, 381, 0xC, 20}));
    EXPECT_TRUE(c[16][0] == (qaudio::ModCell{2, 339, 4, 0x01}));
    EXPECT_TRUE(c[31][0] == (qaudio::ModCell{0, 0, 4, 0x01}));
    EXPECT_TRUE(c[32][0] == (qaudio::ModCell{0, 0, 0xC, 0}));
    // bass (cycle 64) plays c3 as tracker C-2; repeats of [c3/4 .] at rows 0, 5, 10, 15.
    for (int r : {0, 5, 10, 15}) EXPECT_EQ(c[r][1].period, 428) << r;
    EXPECT_EQ(c[4][1].period, 0);
    // The phrase c4 e4 raised a fifth: g4 and b4, tracker G-3 and B-3, a row each.
    EXPECT_EQ(c[20][1].period, 143);
    EXPECT_EQ(c[21][1].period, 113);
    EXPECT_EQ(c[22][1].period, 0);
    // The drum hit brings its instrument and volume; tempo goes in a free column.
    EXPECT_TRUE(c[0][2] == (qaudio::ModCell{3, 428, 0xC, 40}));
    EXPECT_TRUE(c[0][1] == (qaudio::ModCell{1, 428, 0xF, 150}));
    // Pans go in each channel's first free effect column.
    EXPECT_TRUE(c[1][0] == (qaudio::ModCell{0, 0, 8, 64}));
    EXPECT_TRUE(c[1][1] == (qaudio::ModCell{0, 0, 8, 128}));
    EXPECT_TRUE(c[1][2] == (qaudio::ModCell{0, 0, 8, 160}));
    EXPECT_TRUE(c[0][3] == (qaudio::ModCell{0, 0, 8, 192}));
    EXPECT_NEAR(qaudio::play_seconds(m), 128 * 4 * 2.5 / 150, 1e-9);
    EXPECT_FALSE(m.samples[0].data.empty());
    EXPECT_GT(m.samples[0].loop_length, 0);  // the bass holds its note
}

TEST(Score, MistakesNameTheirLine) {
    struct Case {
        const char* body;  // follows the head (9 lines)
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"pattern a\n1: @lead c4/64\norder b\n", 12, "unknown pattern 'b'"},
        {"pattern a\n1: @lead c4/60\norder a\n", 10, "60 rows, not 64"},
        {"pattern a\n1: @lead c4/60 d4/8\norder a\n", 11, "runs past row 64"},
        {"pattern a\n1: @lead c2/64\norder a\n", 11, "note out of range for lead"},
        {"pattern a\n1: @harp c4/64\norder a\n", 11, "instrument 'harp' not in use"},
        {"pattern a\n1: c4/64\norder a\n", 11, "before any @instrument"},
        {"pattern a\n1: @lead q4/64\norder a\n", 11, "'q4/64' is neither"},
        {"title\n", 10, "title needs a name"},
        {"pattern a\n1: @lead [c4/32 order a\n", 11, "'[' without"},
        {"use organ\nuse organ\n", 11, "in use twice"},
        {"pattern a\n1: @lead c4/64\npattern b\n1: @lead c4/64\norder a\n", 12,
         "'b' is never played"},
        {"pattern a\n", 10, "no order"},
    };
    for (const Case& c : cases) {
        std::string text = std::string(kScoreHead) + c.body;
        try {
            qaudio::build_score(text, "t.score", instruments());
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const qaudio::SourceError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind("t.score:" + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(Synth, DefinitionMistakesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"sound a.wav\n  layer sine\n", 2, "needs freq"},
        {"sound a.wav\n  layer wobble freq 100\n", 2, "unknown wave"},
        {"sound a.wav\n  length x\n", 2, "not a number"},
        {"  length 1\n", 1, "before any sound"},
        {"instrument p\n  cycle 32\n  loop 4\n  layer noise\n", 4, "must be steady"},
        {"instrument p\n  cycle 32\n  loop 4\n  layer saw ratio 1.1\n", 4, "whole cycles"},
        {"instrument p\n  cycle 33\n", 2, "cycle must be even"},
        {"sound a.wav\n  layer sine freq 9\nsound a.wav\n", 3, "defined twice"},
    };
    for (const Case& c : cases) {
        try {
            qaudio::parse_synth_text(c.text, "d.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const qaudio::SourceError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind("d.txt:" + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(Synth, LoopedInstrumentsRepeatWithoutASeam) {
    int looped = 0;
    for (const qaudio::SynthDef& d : instruments()) {
        if (!d.loop) continue;
        ++looped;
        SCOPED_TRACE(d.name);
        size_t loop = size_t(d.loop) * size_t(d.cycle);
        std::vector<int8_t> s = qaudio::to_pcm8(qaudio::render(d));
        // The held note as the synthesizer would go on with it past the end.
        std::vector<int8_t> on = qaudio::to_pcm8(qaudio::render(d, loop));
        ASSERT_EQ(on.size(), s.size() + loop);
        size_t start = s.size() - loop;
        // After the end the player goes on at the loop start; that must be
        // what the note itself does.
        int worst = 0;
        for (size_t j = 0; j < loop; ++j)
            worst = std::max(worst, std::abs(on[s.size() + j] - s[start + j]));
        EXPECT_LE(worst, 1);
        int peak = 0;
        for (size_t i = start; i < s.size(); ++i) peak = std::max(peak, std::abs(int(s[i])));
        EXPECT_GT(peak, 40) << "the held note is too quiet";
    }
    EXPECT_GE(looped, 3);
}

TEST(Synth, PitchedInstrumentsSoundTheirCycle) {
    // A 32-sample cycle holds its fundamental: count rising zero crossings.
    qaudio::SynthDef d = qaudio::parse_synth_text(
        "instrument t\n  cycle 32\n  length 0.5\n  loop 16\n  layer saw\n", "t")[0];
    std::vector<double> s = qaudio::render(d);
    size_t start = s.size() - 16 * 32, crossings = 0;
    for (size_t i = start; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    EXPECT_EQ(crossings, 16u);
}

}  // namespace
