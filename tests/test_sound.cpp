// The sound bank: the sample list, slot names and channels, music
// replacement, pause and resume, the volume bounds and the failure exits.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "failure_of.h"
#include "media_fixtures.h"
#include "sound.h"
#include "testutil.h"

namespace {

// Death tests start a fresh copy of the test program, so that the audio
// state of earlier tests cannot leak into the child.
class SoundDeath : public ::testing::Test {
  protected:
    // In this style the child runs the test again from its beginning up to the death statement, so
    // files written before EXPECT_EXIT are made in the child as well.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// With -1 the mixer counts all channels that hold a running sample, paused ones included. Music
// does not use a channel and is not counted.
int playing_channels() { return Mix_Playing(-1); }

// The game starts the library (and its clock) long before the sound bank.
// The mixer marks a paused channel with the tick count, so a clock still at 0
// would leave pause_all without effect.
class StartedLibrary : public ::testing::Environment {
  public:
    // The clock counts milliseconds from the start of the library, so it can still read 0 right
    // after SDL_Init. The loop waits until it has moved.
    void SetUp() override {
        SDL_Init(SDL_INIT_TIMER);
        while (SDL_GetTicks() == 0) SDL_Delay(1);
    }
};
// The constant exists for its initialiser, which registers the environment before main runs.
// GoogleTest takes ownership of the object and calls its SetUp before the first test, in a death
// test's fresh process too.
const ::testing::Environment* const started_library =
    ::testing::AddGlobalTestEnvironment(new StartedLibrary);

}  // namespace

TEST(SampleList, KeepsSampleLinesInOrderWithTheFolderPrefix) {
    ScratchDir dir;
    write_file("list",
               "# the game's samples\n"
               "chop.wav\r\n"
               "\n"
               "#splat.wav\n"
               "my sound.wav\n"
               " lead.wav\n"
               "chop.wav\n");
    std::vector<std::string> names = read_samplelist("list");
    // Lines starting with "#" and empty lines are dropped, and the CR of a CRLF end is cut off.
    // Blanks inside or in front of a name are kept, and so is the second chop.wav, because the
    // position in this list becomes the slot number.
    std::vector<std::string> want = {
        "data/sounds/samples/chop.wav", "data/sounds/samples/my sound.wav",
        "data/sounds/samples/ lead.wav", "data/sounds/samples/chop.wav"};
    EXPECT_EQ(names, want);
}

TEST(SampleList, MissingListNamesNothing) {
    ScratchDir dir;
    // A list that is absent and a list that is empty both give an empty vector, so the caller
    // needs no separate error path for a missing file.
    EXPECT_TRUE(read_samplelist("data/sounds/samples/samplelist").empty());
    write_file("empty", "");
    EXPECT_TRUE(read_samplelist("empty").empty());
}

TEST(Sound, BankFromSampleListNamesSlotsInOrder) {
    ScratchDir dir;
    write_wav("data/sounds/samples/chop.wav", 50);
    write_wav("data/sounds/samples/splat.wav", 50);
    write_file(SAMPLELIST_FILE, "# effects\nchop.wav\nsplat.wav\n");
    std::vector<std::string> names = read_samplelist();
    ASSERT_EQ(names.size(), 2u);

    // The bank gets its size at construction and does not grow, so the list has to be read first.
    Sound s(static_cast<int>(names.size()));
    // The status is 0 while nothing is loaded and 1 once something is, as the check after the
    // loads shows.
    EXPECT_EQ(s.get_status(), 0);
    // load_sfx returns the slot it filled, counting from 0 in the order of the calls.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(s.load_sfx(names[i]), static_cast<int>(i));
    EXPECT_EQ(s.get_num_samples(), 2);
    // -1 asks for the number of channels without changing it. There is one channel for each slot,
    // and the later tests count on slot n playing on channel n.
    EXPECT_EQ(Mix_AllocateChannels(-1), 2);
    EXPECT_EQ(s.get_sample_name(0), "data/sounds/samples/chop.wav");
    EXPECT_EQ(s.get_sample_name(1), "data/sounds/samples/splat.wav");
    EXPECT_EQ(s.is_sample_loaded(0), 1);
    EXPECT_EQ(s.is_sample_loaded(1), 1);
    EXPECT_NE(s.get_sample(0), nullptr);
    EXPECT_EQ(s.get_status(), 1);
    EXPECT_EQ(s.get_volume(), 128);
    // A slot outside the bank holds nothing, on either side.
    for (int outside : {-1, 2, 3, -100}) {
        EXPECT_EQ(s.get_sample(outside), nullptr) << outside;
        EXPECT_EQ(s.get_sample_name(outside), "") << outside;
        EXPECT_EQ(s.is_sample_loaded(outside), 0) << outside;
    }
}

TEST(Sound, OpensTheDeviceInTheGamesFormat) {
    Sound s(1);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns how often the device has been opened, so 1 also says that the bank
    // opened it just once.
    ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
    EXPECT_EQ(freq, 22050);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(Sound::init_done, 1);
}

TEST(Sound, DeviceClosesWithTheBankAndOpensAgain) {
    { Sound s(1); }
    EXPECT_EQ(Sound::init_done, 0);
    // A count of 0 means that the device is closed; null pointers are allowed where the format
    // itself is not wanted.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    // A different size shows that the new bank was set up afresh and did not take over the slots
    // of the old one.
    Sound again(3);
    EXPECT_EQ(again.get_num_samples(), 3);
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1);
}

TEST(Sound, SecondBankWhileTheFirstLivesHasNoSlotsAndLeavesTheDeviceOpen) {
    Sound first(2);
    {
        Sound second(4);
        // Only one bank owns the device at a time. The second asked for 4 slots and gets none, so
        // every sample call on it finds nothing to play.
        EXPECT_EQ(second.get_num_samples(), 0);
        EXPECT_EQ(second.play_sample_name("anything"), 0);
    }
    // The second bank is gone by now. Its destructor must not close a device it did not open, or
    // the first bank would fall silent.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1);
    // Still the first bank's 2 channels: had the second set its own number, the first one's slots
    // would no longer match the channels.
    EXPECT_EQ(Mix_AllocateChannels(-1), 2);
}

TEST(Sound, WithoutSamplesEverySampleIsSilentButMusicPlays) {
    ScratchDir dir;
    write_mod("data/sounds/back2.mod");
    Sound s(0);
    EXPECT_EQ(s.get_num_samples(), 0);
    EXPECT_EQ(Mix_AllocateChannels(-1), 0);
    EXPECT_EQ(s.play_sample_name("data/sounds/samples/chop.wav"), 0);
    EXPECT_EQ(s.play_sample_number(0), 0);
    EXPECT_EQ(playing_channels(), 0);
    EXPECT_EQ(s.load_bgm("data/sounds/back2.mod"), 1);
    EXPECT_EQ(s.get_status(), 1);
    EXPECT_EQ(s.play_bgm(), 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // The play flag follows the music too, not just the samples: nothing else has been started
    // here.
    EXPECT_EQ(s.get_play_flag(), 1);
}

// The bank sends the whole mix out at half strength on both sides: a sample
// at a steady level comes out of the mixer at about half that level, left
// and right alike.
std::atomic<int> loudest_left{0}, loudest_right{0};

// The mixer calls this on its audio thread, which is why the two peaks are atomic. The stream
// holds 16-bit samples, left and right in turn, so len / 2 is the number of samples and each step
// of 2 takes one pair; i + 1 keeps the right one inside the buffer.
void note_loudest(void*, Uint8* stream, int len) {
    const Sint16* s = reinterpret_cast<const Sint16*>(stream);
    for (int i = 0; i + 1 < len / 2; i += 2) {
        if (std::abs(s[i]) > loudest_left) loudest_left = std::abs(s[i]);
        if (std::abs(s[i + 1]) > loudest_right) loudest_right = std::abs(s[i + 1]);
    }
}

TEST(Sound, TheMixGoesOutAtHalfStrengthOnBothSides) {
    ScratchDir dir;
    const int level = 16000;
    write_wav("data/sounds/samples/hum.wav", 2000, level);
    Sound s(1);
    s.load_sfx("data/sounds/samples/hum.wav");
    // Cleared before the callback is installed, so nothing writes to them at the same time.
    loudest_left = loudest_right = 0;
    Mix_SetPostMix(note_loudest, nullptr);
    s.play_sample_number(0);
    // Waits up to 2 seconds for the first sound to reach the mixer, looking every 10 ms. The
    // further 100 ms let more of the steady level through before the peaks are read.
    for (int waited = 0; waited < 2000 && loudest_left == 0; waited += 10) SDL_Delay(10);
    SDL_Delay(100);
    // The callback is taken out before the peaks are read, so they can no longer change between
    // the checks.
    Mix_SetPostMix(nullptr, nullptr);
    // Half of 16000 is 8000. The bounds of 6400 and 9600 leave room for rounding in the mixer, yet
    // full strength or silence falls outside them.
    EXPECT_GT(loudest_left, level * 4 / 10);
    EXPECT_LT(loudest_left, level * 6 / 10);
    EXPECT_GT(loudest_right, level * 4 / 10);
    EXPECT_LT(loudest_right, level * 6 / 10);
}

TEST(Sound, DuplicateSampleFillsTwoSlotsAndPlaysOnBoth) {
    ScratchDir dir;
    write_wav("data/sounds/samples/chop.wav", 3000);
    write_wav("data/sounds/samples/ugh.wav", 3000);
    Sound s(3);
    EXPECT_EQ(s.load_sfx("data/sounds/samples/chop.wav"), 0);
    EXPECT_EQ(s.load_sfx("data/sounds/samples/ugh.wav"), 1);
    EXPECT_EQ(s.load_sfx("data/sounds/samples/chop.wav"), 2);

    // The whole bank is searched, so both slots holding the name start. The result is not the
    // number of channels started: here it is 3 while two are playing.
    EXPECT_EQ(s.play_sample_name("data/sounds/samples/chop.wav"), 3);
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_EQ(Mix_Playing(1), 0);
    EXPECT_EQ(Mix_Playing(2), 1);
    EXPECT_EQ(Mix_GetChunk(0), s.get_sample(0));
    EXPECT_EQ(Mix_GetChunk(2), s.get_sample(2));
    // The file is loaded once for each slot, so each slot has a chunk of its own even when the
    // name is the same.
    EXPECT_NE(s.get_sample(0), s.get_sample(2));
}

TEST(Sound, UnknownNamesPlayNothing) {
    ScratchDir dir;
    write_wav("data/sounds/samples/shot.wav", 3000);
    Sound s(1);
    s.load_sfx("data/sounds/samples/shot.wav");
    // A name has to match the loaded path exactly: the folder, the case and even a trailing blank
    // count.
    for (const char* name : {"data/sounds/shot.wav", "shot.wav", "data/sounds/samples/shot.wav ",
                             "data/sounds/samples/Shot.wav", ""}) {
        SCOPED_TRACE(name);
        s.play_sample_name(name);
        EXPECT_EQ(playing_channels(), 0);
        EXPECT_EQ(s.get_play_flag(), 0);
    }
    s.play_sample_number(1);
    // The mixer itself takes channel -1 to mean "any free channel", so the bank has to refuse the
    // number before it gets that far.
    s.play_sample_number(-1);
    EXPECT_EQ(playing_channels(), 0);
}

TEST(Sound, SampleStartedAgainStaysOnItsOwnChannel) {
    ScratchDir dir;
    write_wav("data/sounds/samples/chop.wav", 3000);
    write_wav("data/sounds/samples/slice.wav", 3000);
    Sound s(2);
    s.load_sfx("data/sounds/samples/chop.wav");
    s.load_sfx("data/sounds/samples/slice.wav");
    s.play_sample_name("data/sounds/samples/slice.wav");
    s.play_sample_name("data/sounds/samples/slice.wav");
    EXPECT_EQ(s.play_sample_number(1), 1);
    // Slot 1 has been started three times, twice by name and once by number, yet one channel is
    // busy: each start replaces the one before and does not spread to a free channel.
    EXPECT_EQ(playing_channels(), 1);
    EXPECT_EQ(Mix_Playing(1), 1);
    EXPECT_EQ(Mix_GetChunk(1), s.get_sample(1));
    s.play_sample_number(0);
    EXPECT_EQ(playing_channels(), 2);
    EXPECT_EQ(Mix_GetChunk(0), s.get_sample(0));
}

TEST(Sound, PauseResumeAndStopReachSamplesAndMusic) {
    ScratchDir dir;
    write_wav("data/sounds/samples/chop.wav", 3000);
    write_mod("data/sounds/crypt.mod");
    Sound s(1);
    // Nothing loaded or playing: all of these are harmless.
    EXPECT_EQ(s.play_bgm(), 1);
    // play_bgm reports 1 even without music, so the return value does not tell whether anything
    // plays. The flag does, and it stays 0.
    EXPECT_EQ(s.get_play_flag(), 0);
    EXPECT_EQ(s.pause_all(), 1);
    EXPECT_EQ(s.resume_all(), 1);

    s.load_sfx("data/sounds/samples/chop.wav");
    s.load_bgm("data/sounds/crypt.mod");
    s.play_bgm();
    s.play_sample_number(0);
    // Both must really be running here, or the pause checks below would say nothing.
    ASSERT_EQ(Mix_Playing(0), 1);
    ASSERT_EQ(Mix_PlayingMusic(), 1);

    s.pause_all();
    EXPECT_EQ(Mix_Paused(0), 1);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    // The flag is 0 while paused and comes back with resume_all, though the sample and the music
    // keep their places throughout.
    EXPECT_EQ(s.get_play_flag(), 0);

    s.resume_all();
    EXPECT_EQ(Mix_Paused(0), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(s.get_play_flag(), 1);

    EXPECT_EQ(s.stop_all(), 1);
    EXPECT_EQ(Mix_Playing(0), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(s.get_play_flag(), 0);
}

TEST(Sound, LoadingMusicReplacesAndHaltsTheOld) {
    ScratchDir dir;
    write_mod("data/sounds/back2.mod", "first");
    write_mod("data/sounds/abibeat.mod", "second");
    Sound s(0);
    s.load_bgm("data/sounds/back2.mod");
    Mix_Music* first = s.get_bgm();
    s.play_bgm();
    ASSERT_EQ(Mix_PlayingMusic(), 1);

    s.load_bgm("data/sounds/abibeat.mod");
    // Loading stops the old music but does not start the new; that takes another play_bgm.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(s.get_bgm_name(), "data/sounds/abibeat.mod");
    EXPECT_EQ(s.is_bgm_loaded(), 1);
    // The new pointer is not compared with the old one, because an address can be used again once
    // the old music is freed. The name above tells the two apart.
    EXPECT_NE(s.get_bgm(), nullptr);
    (void)first;
    s.play_bgm();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

// A row sets the start value, applies one operation and names the volume expected after it. arg
// matters to op 2 alone.
struct VolumeCase {
    const char* what;
    int start;  // set first (-1: leave the start value)
    int op;     // 0 raise, 1 lower, 2 set
    int arg;
    int want;
};

TEST(Sound, VolumeStaysWithin0To128) {
    // The rows share one bank and run in order. The first leaves the start value alone and expects
    // the 128 of a fresh bank, so it has to stay first. Raising and lowering go by 10, cut off at
    // the ends: 125 would become 135 and stops at 128.
    const VolumeCase cases[] = {
        {"start value, raise does nothing", -1, 0, 0, 128},
        {"raise from 125 stops at 128", 125, 0, 0, 128},
        {"raise from 127 stops at 128", 127, 0, 0, 128},
        {"raise from 100", 100, 0, 0, 110},
        {"lower from 5 stops at 0", 5, 1, 0, 0},
        {"lower from 0", 0, 1, 0, 0},
        {"lower from 128", 128, 1, 0, 118},
        {"set 129 is refused", 64, 2, 129, 64},
        {"set -1 is refused", 64, 2, -1, 64},
        {"set 0", 64, 2, 0, 0},
        {"set 128", 64, 2, 128, 128},
    };
    ScratchDir dir;
    write_mod("data/sounds/halls.mod");
    Sound s(4);
    s.load_bgm("data/sounds/halls.mod");
    s.play_bgm();
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.start >= 0) s.set_volume(c.start);
        if (c.op == 0) s.raise_volume();
        if (c.op == 1) s.lower_volume();
        if (c.op == 2) s.set_volume(c.arg);
        EXPECT_EQ(s.get_volume(), c.want);
        // -1 as the channel gives the average over all channels, and -1 as the volume only asks.
        // The bank's own number must match what the mixer really uses, for samples and for music.
        EXPECT_EQ(Mix_Volume(-1, -1), c.want);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.want);
    }
}

// The music and the effects each have their own volume; the classic
// operations set both; a value outside 0 to 128 changes nothing.
TEST(Sound, MusicAndEffectsVolumesAreApart) {
    ScratchDir dir;
    write_mod("data/sounds/halls.mod");
    Sound s(3);
    s.load_bgm("data/sounds/halls.mod");
    s.play_bgm();
    // op is a pointer to the setter under test, so one loop can drive all three. The music and
    // effects columns are the state after the call.
    struct Case {
        const char* what;
        void (Sound::*op)(int);
        int arg;
        int music, effects;
    };
    // Each row starts from where the one before left off: the 13 set in the first row is still
    // expected in the fifth. Adding or moving a row changes what the later ones must say.
    const Case cases[] = {
        {"music alone", &Sound::set_music_volume, 13, 13, 128},
        {"effects alone", &Sound::set_effects_volume, 64, 13, 64},
        {"music 129 refused", &Sound::set_music_volume, 129, 13, 64},
        {"effects -1 refused", &Sound::set_effects_volume, -1, 13, 64},
        {"effects silent", &Sound::set_effects_volume, 0, 13, 0},
        {"the classic set_volume sets both", &Sound::set_volume, 90, 90, 90},
        {"music silent", &Sound::set_music_volume, 0, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (s.*c.op)(c.arg);
        EXPECT_EQ(s.get_music_volume(), c.music);
        EXPECT_EQ(s.get_effects_volume(), c.effects);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.music);
        // Each channel is asked by itself, since an average could hide one that was missed.
        for (int channel = 0; channel < 3; ++channel) EXPECT_EQ(Mix_Volume(channel, -1), c.effects);
    }
    // The classic lower_volume steps from its own volume and sets both again.
    s.lower_volume();
    // The classic volume is still 90 from set_volume; silencing the music did not touch it. 90 -
    // 10 = 80 then goes to both, so the silent music is heard again.
    EXPECT_EQ(s.get_music_volume(), 80);
    EXPECT_EQ(s.get_effects_volume(), 80);
}

TEST_F(SoundDeath, DeviceThatCannotOpenExitsWith2) {
    // The driver is set inside the statement, so only the child loses its audio. The pattern is
    // anchored at both ends and allows exactly two lines, with the library's own reason left open
    // in the first.
    EXPECT_EXIT(
        end_as_the_game([&] {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            Sound s(2);
        }),
        ::testing::ExitedWithCode(2),
        "^Mix_OpenAudio: [^\n]*\nquendrik: no audio device; --no-sound plays silently without "
        "one\n$");
}

// Silent play on a machine whose audio cannot open: no device, no mixer
// call, no file read; the bank still answers by name, and nothing ends.
TEST_F(SoundDeath, SilentPlayOpensNoDeviceAndPlaysNothing) {
    // Each check leaves with a code of its own, 10 to 15, so a failure says which one it was.
    // set_silent comes before the bank is built, as the constructor would otherwise try the
    // device, and being in the child it does not silence later tests. The variables are declared
    // one by one because a comma outside parentheses would split the macro's arguments.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            Sound::set_silent(true);
            Sound s(2);
            int freq = 0;
            int channels = 0;
            Uint16 format = 0;
            if (Mix_QuerySpec(&freq, &format, &channels) != 0 || Sound::init_done) std::exit(10);
            if (s.load_sfx("data/sounds/samples/absent.wav") != 0) std::exit(11);
            if (s.load_bgm("data/sounds/absent.mod") != 1) std::exit(12);
            if (s.get_sample_name(0) != "data/sounds/samples/absent.wav" || s.get_sample(0))
                std::exit(13);
            if (s.get_bgm_name() != "data/sounds/absent.mod" || s.get_bgm()) std::exit(14);
            s.play_bgm();
            s.play_sample_name("data/sounds/samples/absent.wav");
            s.pause_all();
            s.resume_all();
            s.set_volume(40);
            s.stop_all();
            if (s.get_volume() != 40 || Mix_QuerySpec(&freq, &format, &channels) != 0)
                std::exit(15);
            std::fprintf(stderr, "silent\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^silent\n$");
}

// Music or a sample that is not there, or not a sound: one line naming it,
// status 1.
TEST_F(SoundDeath, MusicOrASampleThatCannotLoadEndsWith1) {
    ScratchDir dir;
    write_file("data/sounds/broken.mod", "not a module at all");
    write_file("data/sounds/samples/broken.wav", "RIFF garbage");
    // file is a plain path, but line is a pattern, so the dots of the name are escaped there. The
    // reason after the colon is the library's and is left open.
    struct Case {
        bool music;
        const char* file;
        const char* line;
    } cases[] = {
        {true, "data/sounds/missing.mod",
         "^Couldn't load bgm data/sounds/missing\\.mod: [^\n]*\n$"},
        {true, "data/sounds/broken.mod", "^Couldn't load bgm data/sounds/broken\\.mod: [^\n]*\n$"},
        {false, "data/sounds/samples/missing.wav",
         "^Couldn't load sample data/sounds/samples/missing\\.wav: [^\n]*\n$"},
        {false, "data/sounds/samples/broken.wav",
         "^Couldn't load sample data/sounds/samples/broken\\.wav: [^\n]*\n$"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(end_as_the_game([&] {
                        // Music needs no slot, so its bank has none; a sample needs one, or the
                        // load would end on the full bank before it reached the file.
                        Sound s(c.music ? 0 : 1);
                        if (c.music)
                            s.load_bgm(c.file);
                        else
                            s.load_sfx(c.file);
                    }),
                    ::testing::ExitedWithCode(1), c.line);
    }
}

TEST_F(SoundDeath, MoreSamplesThanSlotsIsAFailure) {
    ScratchDir dir;
    write_wav("data/sounds/samples/chop.wav", 20);
    // The first load fills slot 0. The second would need slot 1, and the message gives that index
    // beside the size of the bank, both 1.
    EXPECT_EXIT(end_as_the_game([&] {
                    Sound s(1);
                    s.load_sfx("data/sounds/samples/chop.wav");
                    s.load_sfx("data/sounds/samples/chop.wav");
                }),
                ::testing::ExitedWithCode(1),
                "^Oh boy, we need a bigger sound effects array!  i: 1 NUM_SAMPLES: 1\n$");
    // A bank without slots is full from the start, so the first load already fails with index 0.
    // The silence of such a bank applies to playing, not to loading.
    EXPECT_EXIT(end_as_the_game([&] {
                    Sound s(0);
                    s.load_sfx("data/sounds/samples/chop.wav");
                }),
                ::testing::ExitedWithCode(1),
                "^Oh boy, we need a bigger sound effects array!  i: 0 NUM_SAMPLES: 0\n$");
}
