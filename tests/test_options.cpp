// The command line: what each option asks for, and the lines that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

// Runs argument lists through parse_options and compares the filled Options, or the exact error
// text when the line is refused. Each list goes through parse, which puts a program name in front
// as a real command line has, and passes the count and the array on. The array has no null pointer
// at its end, so only the count bounds it. Accepted lines are tested first, then the refused ones,
// then the help text.
bool parse(std::vector<const char*> args, Options* o, std::string* error) {
    // args is this function's own copy, so the caller's list stays as it was and c.args[0] in the
    // messages below is still the first option.
    args.insert(args.begin(), "quendrik");
    return parse_options(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(Options, NoArgumentsPlayTheGameAsAlways) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({}, &o, &error)) << error;
    EXPECT_TRUE(o.record_file.empty());
    EXPECT_TRUE(o.playback_file.empty());
    EXPECT_TRUE(o.data_dir.empty());
    // One check covers the five switches, so a failure here tells that some switch is on but not
    // which.
    EXPECT_FALSE(o.headless || o.fast || o.help || o.version || o.no_sound);
    EXPECT_EQ(o.display, DisplayChoice());
    EXPECT_EQ(o.display.scale, 0);  // the largest that fits
    EXPECT_FALSE(o.display.fullscreen);
    EXPECT_EQ(o.pacing, FramePacing::even);
}

// A repeated --scale takes the later value and a repeated --fullscreen is harmless, unlike the
// file and folder options, where a second one is an error. A scale of 0 in the result means that
// none was asked for.
TEST(Options, TheDisplayChoice) {
    struct Case {
        std::vector<const char*> args;
        int scale;
        bool fullscreen;
        FramePacing pacing;
    };
    const std::vector<Case> cases = {
        {{"--scale", "1"}, 1, false, FramePacing::even},
        {{"--scale=8"}, 8, false, FramePacing::even},
        {{"--scale", "3", "--fullscreen"}, 3, true, FramePacing::even},
        {{"--fullscreen", "--fullscreen"}, 0, true, FramePacing::even},
        {{"--window"}, 0, false, FramePacing::even},
        {{"--classic-pacing", "--record", "a"}, 0, false, FramePacing::classic},
        {{"--scale", "2", "--scale", "4"}, 4, false, FramePacing::even},  // the last one counts
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        ASSERT_TRUE(parse(c.args, &o, &error)) << error;
        // The first argument serves as the label of the case, so a row must not be empty.
        EXPECT_EQ(o.display.scale, c.scale) << c.args[0];
        EXPECT_EQ(o.display.fullscreen, c.fullscreen) << c.args[0];
        EXPECT_EQ(o.pacing, c.pacing) << c.args[0];
    }
}

// One Options goes through many parses, so the checks also show that each accepted line starts
// from the defaults. Values are accepted both as the next argument and after an equals sign.
TEST(Options, EachOptionIsRead) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"--record", "a.rec"}, &o, &error)) << error;
    EXPECT_EQ(o.record_file, "a.rec");
    ASSERT_TRUE(parse({"--record=b.rec"}, &o, &error)) << error;
    EXPECT_EQ(o.record_file, "b.rec");

    // --fast stands before the --playback it depends on, so such needs can be judged only once the
    // whole line has been read.
    ASSERT_TRUE(parse({"--fast", "--playback", "s.rec", "--headless"}, &o, &error)) << error;
    EXPECT_EQ(o.playback_file, "s.rec");
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fast);
    ASSERT_TRUE(parse({"--playback=s.rec"}, &o, &error)) << error;
    EXPECT_EQ(o.playback_file, "s.rec");
    // Both were set by the parse before the last one; they are off again because the new line did
    // not name them.
    EXPECT_FALSE(o.headless || o.fast);

    ASSERT_TRUE(parse({"--data", "/opt/q", "--record", "a.rec"}, &o, &error)) << error;
    EXPECT_EQ(o.data_dir, "/opt/q");
    EXPECT_EQ(o.record_file, "a.rec");
    ASSERT_TRUE(parse({"--data=rel/dir"}, &o, &error)) << error;
    EXPECT_EQ(o.data_dir, "rel/dir");
    ASSERT_TRUE(parse({"--playback", "s.rec", "--frame-digests", "s.frames"}, &o, &error)) << error;
    EXPECT_EQ(o.digest_file, "s.frames");
    EXPECT_EQ(o.playback_file, "s.rec");
    // Silent play goes with plain play, a recording and a playback alike.
    ASSERT_TRUE(parse({"--no-sound"}, &o, &error)) << error;
    EXPECT_TRUE(o.no_sound);
    ASSERT_TRUE(parse({"--record", "a.rec", "--no-sound"}, &o, &error)) << error;
    EXPECT_TRUE(o.no_sound);
    ASSERT_TRUE(parse({"--no-sound", "--playback", "s.rec"}, &o, &error)) << error;
    EXPECT_TRUE(o.no_sound);

    ASSERT_TRUE(parse({"--classic-motion"}, &o, &error)) << error;
    // motion_given tells a choice from silence: after --classic-motion, smooth_motion is false
    // because it was asked for, not because nothing was said.
    EXPECT_TRUE(o.motion_given);
    EXPECT_FALSE(o.smooth_motion);
    // The same motion switch twice is accepted; only the two opposite ones together are refused.
    ASSERT_TRUE(parse({"--smooth-motion", "--smooth-motion"}, &o, &error)) << error;
    EXPECT_TRUE(o.motion_given && o.smooth_motion);
    ASSERT_TRUE(parse({}, &o, &error)) << error;
    EXPECT_FALSE(o.motion_given);

    for (const char* help : {"--help", "-h"}) {
        // Starts afresh so that the help flag set by --help cannot make the check for -h pass.
        o = Options{};
        ASSERT_TRUE(parse({help}, &o, &error)) << help;
        EXPECT_TRUE(o.help) << help;
    }
    ASSERT_TRUE(parse({"--version"}, &o, &error));
    EXPECT_TRUE(o.version);
    // --help wins over a line that would be refused otherwise.
    ASSERT_TRUE(parse({"--fast", "--help"}, &o, &error));
    EXPECT_TRUE(o.help);
}

// The error is compared as a whole, so rewording a message in the parser means changing its row
// too.
struct Refused {
    std::vector<const char*> args;
    const char* error;
};

TEST(Options, LinesThatMakeNoSenseAreRefused) {
    // The rows cover missing values, repeats, options that exclude or need each other, and unknown
    // words. A missing and an empty file name give the same message, but --scale alone differs
    // from --scale=, which quotes the empty value. "-2" is taken as the value of --scale and not
    // as another option, and "12" is refused as a whole instead of being read as 1.
    const std::vector<Refused> cases = {
        {{"--record"}, "--record needs a file name"},
        {{"--playback="}, "--playback needs a file name"},
        {{"--record", "a", "--record", "b"}, "--record is given twice"},
        {{"--record", "a", "--playback", "b"}, "--record and --playback do not go together"},
        {{"--data"}, "--data needs a folder"},
        {{"--data="}, "--data needs a folder"},
        {{"--data", "a", "--data=b"}, "--data is given twice"},
        {{"--frame-digests"}, "--frame-digests needs a file name"},
        {{"--frame-digests", "a", "--frame-digests=b"}, "--frame-digests is given twice"},
        {{"--headless"}, "--headless needs --playback"},
        {{"--record", "a", "--fast"}, "--fast needs --playback"},
        {{"--fast=1", "--playback", "s"}, "--fast takes no value"},
        {{"--jump"}, "unknown option --jump"},
        {{"--no-sound=1"}, "--no-sound takes no value"},
        {{"--nosound"}, "unknown option --nosound"},
        {{"level3"}, "unexpected argument level3"},
        {{"--scale"}, "--scale needs a number from 1 to 8"},
        {{"--scale", "0"}, "--scale takes a number from 1 to 8, not \"0\""},
        {{"--scale=9"}, "--scale takes a number from 1 to 8, not \"9\""},
        {{"--scale", "12"}, "--scale takes a number from 1 to 8, not \"12\""},
        {{"--scale", "-2"}, "--scale takes a number from 1 to 8, not \"-2\""},
        {{"--scale="}, "--scale takes a number from 1 to 8, not \"\""},
        {{"--window", "--fullscreen"}, "--window and --fullscreen do not go together"},
        {{"--classic-pacing=1"}, "--classic-pacing takes no value"},
        {{"--smooth-motion", "--classic-motion"},
         "--smooth-motion and --classic-motion do not go together"},
    };
    for (const Refused& c : cases) {
        // A new pair for each row keeps an error left by the row before from being taken for this
        // one.
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, &o, &error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(Options, TheHelpNamesEveryOption) {
    const std::string text = usage_text();
    // The names are looked up as plain substrings, value word included, so the text around them
    // and their order may change freely.
    for (const char* name :
         {"--record FILE", "--playback FILE", "--data DIR", "--headless", "--fast", "--no-sound",
          "-h, --help", "--version", "--scale N", "--window", "--fullscreen", "--classic-pacing",
          "--frame-digests FILE"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

}  // namespace
