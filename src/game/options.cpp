/*
 * Turns the command line into an Options value and builds the text that --help prints.
 * parse_options walks the arguments once, left to right: it splits off an attached value, handles
 * the options that take one, then the plain flags. Rules between different kinds of option are
 * checked after the walk, so the order on the command line does not matter to them. Nothing is
 * opened or started here; launch acts on the filled fields, and the given flags tell it which
 * choices override the run's settings.
 */
#include "options.h"

#include <cstring>

#include "pad.h"

namespace {

// Each line of text with two blanks before it.
std::string indented(const std::string& text) {
    // The blanks are added when a line's first character arrives, not when the previous line ends,
    // so "a\nb\n" becomes "  a\n  b\n" with nothing after the last newline. Empty text stays
    // empty.
    std::string out;
    bool line_start = true;
    for (char c : text) {
        if (line_start) out += "  ";
        out += c;
        line_start = c == '\n';
    }
    return out;
}

}  // namespace

// On false, error holds one line without the program's name, which launch puts before it, and o
// may be partly filled. On true, error is left untouched.
bool parse_options(int argc, const char* const* argv, Options* o, std::string* error) {
    *o = Options();
    bool seen_window_choice = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool has_value = false;
        std::size_t eq = arg.find('=');
        // Only the first equals sign splits, so "--data=a=b" gives the value "a=b". has_value
        // keeps "--data=", an empty value, apart from "--data", which takes the next argument.
        // "-h=1" is not split and ends as an unknown option.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_value = true;
        }
        if (arg == "--record" || arg == "--playback" || arg == "--data" ||
            arg == "--frame-digests") {
            const std::string needs = arg == "--data" ? " needs a folder" : " needs a file name";
            if (!has_value) {
                if (i + 1 >= argc) {
                    *error = arg + needs;
                    return false;
                }
                // The next argument is taken whatever it looks like: "--record --fast" names a
                // file "--fast". Advancing i keeps the loop from reading it again as an option.
                value = argv[++i];
            }
            // An empty string in these fields means the option was not given, both to the checks
            // below and to launch, so an empty value must not get through.
            if (value.empty()) {
                *error = arg + needs;
                return false;
            }
            // The enclosing condition admits four names, so the last branch can only be --data.
            // The reference lets one duplicate check and one assignment serve all four.
            std::string& slot = arg == "--record"          ? o->record_file
                                : arg == "--playback"      ? o->playback_file
                                : arg == "--frame-digests" ? o->digest_file
                                                           : o->data_dir;
            // A repeat is refused even with the same value, whereas a repeated --scale replaces
            // the earlier number.
            if (!slot.empty()) {
                *error = arg + " is given twice";
                return false;
            }
            slot = value;
            continue;
        }
        if (arg == "--scale") {
            if (!has_value) {
                if (i + 1 >= argc) {
                    *error = "--scale needs a number from 1 to 8";
                    return false;
                }
                value = argv[++i];
            }
            // The size test comes first, so an empty value, "08" and "12" all fail before the
            // digit is compared. This works only while both limits are single digits, and the
            // messages spell out 1 to 8, so they have to change together with the limits.
            if (value.size() != 1 || value[0] < '0' + min_scale || value[0] > '0' + max_scale) {
                *error = "--scale takes a number from 1 to 8, not \"" + value + "\"";
                return false;
            }
            o->display.scale = value[0] - '0';
            o->scale_given = true;
            continue;
        }
        // Options that take a value have left the loop body by now. An unknown name with a value
        // also stops here: "--foo=1" is told that it takes no value.
        if (has_value) {
            *error = arg + " takes no value";
            return false;
        }
        if (arg == "--replay-last") {
            o->replay_last = true;
        } else if (arg == "--headless") {
            o->headless = true;
        } else if (arg == "--fast") {
            o->fast = true;
        } else if (arg == "--no-sound") {
            o->no_sound = true;
        } else if (arg == "--window" || arg == "--fullscreen") {
            // The field's default cannot be told from a choice, so the conflict counts only once
            // one of the two has been seen. Repeating the same one is accepted.
            if (seen_window_choice && o->display.fullscreen != (arg == "--fullscreen")) {
                *error = "--window and --fullscreen do not go together";
                return false;
            }
            seen_window_choice = true;
            o->window_given = true;
            o->display.fullscreen = arg == "--fullscreen";
        } else if (arg == "--smooth-motion" || arg == "--classic-motion") {
            const bool smooth = arg == "--smooth-motion";
            if (o->motion_given && o->smooth_motion != smooth) {
                *error = "--smooth-motion and --classic-motion do not go together";
                return false;
            }
            o->motion_given = true;
            o->smooth_motion = smooth;
        } else if (arg == "--classic-pacing") {
            o->pacing = FramePacing::classic;
            o->pacing_given = true;
        } else if (arg == "--help" || arg == "-h") {
            o->help = true;
        } else if (arg == "--version") {
            o->version = true;
        } else if (arg.rfind("-", 0) == 0) {
            *error = "unknown option " + arg;
            return false;
        } else {
            *error = "unexpected argument " + arg;
            return false;
        }
    }
    // Help and version skip the combination checks, so "--help --fast" still shows the text. A
    // fault met during the walk comes first: "--help --foo" fails.
    if (o->help || o->version) return true;
    if (!o->record_file.empty() && !o->playback_file.empty()) {
        *error = "--record and --playback do not go together";
        return false;
    }
    // The check above has ruled out both files being set, so testing record_file alone is enough
    // to name the right option.
    if (o->replay_last && (!o->record_file.empty() || !o->playback_file.empty())) {
        *error = std::string("--replay-last and ") +
                 (o->record_file.empty() ? "--playback" : "--record") + " do not go together";
        return false;
    }
    // Either a session file or --replay-last satisfies this. When both flags lack one, the message
    // names --headless.
    if (o->playback_file.empty() && !o->replay_last && (o->headless || o->fast)) {
        *error = std::string(o->headless ? "--headless" : "--fast") + " needs --playback";
        return false;
    }
    return true;
}

// The key lists are generated from the bindings, so a change there shows up here by itself. They
// describe the built-in sets, not the player's own keys: launch prints this before any settings
// are read. The WASD sentence is appended directly to the indented controls, so that text has to
// end with a newline.
std::string usage_text() {
    return "Usage: quendrik [OPTION]...\n"
           "Quendrik, a dungeon action game. With no options it plays from the menu.\n"
           "\n"
           "  --scale N        show each game pixel as an N by N block, N from 1 to 8\n"
           "                   (default: the largest scale whose window fits the desktop)\n"
           "  --window         start in a window (the default)\n"
           "  --fullscreen     start fullscreen: the largest whole scale that fits, centred\n"
           "                   on black; F11 or Alt+Enter switch at any time\n"
           "  --classic-pacing the classic frame loop: frames in pairs after a 100 ms\n"
           "                   sleep, keys seen only while held when a frame samples them\n"
           "                   (default: even frames every 50 ms, no key tap lost)\n"
           "  --smooth-motion  pictures between turns at the display's rate, the view and\n"
           "                   everyone who walks placed between their turns (the default;\n"
           "                   a playback shows it as the session names)\n"
           "  --classic-motion each turn's picture alone, as the classic game showed it\n"
           "  --data DIR       read the game's data from DIR; without it the game looks\n"
           "                   in $QUENDRIK_DATA, beside its binary, in its installed\n"
           "                   data folder and in the working directory, in that order\n"
           "  --record FILE    play, and write the session (keys, events, clocks) to FILE\n"
           "                   instead of the folder where every game is kept\n"
           "  --playback FILE  play the session in FILE instead of the keyboard and clock,\n"
           "                   with the pacing it was recorded with; at the end print the\n"
           "                   hero record and the level reached\n"
           "  --replay-last    watch the last game kept (every game is kept unless the\n"
           "                   options say otherwise): Space pauses, Right plays 4 times\n"
           "                   as fast, Escape goes to the menu\n"
           "  --headless       with --playback or --replay-last: no window, no audio device\n"
           "  --fast           with --playback or --replay-last: no sleeping\n"
           "  --frame-digests FILE  write a digest of every presented picture to FILE,\n"
           "                   one line each (the golden sessions compare them)\n"
           "  --no-sound       open no audio device and play silently\n"
           "  -h, --help       show this text and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Exit status: the game's own (0 when it ends in order, 1 when it cannot find\n"
           "or read its data, 2 without an audio device: --no-sound plays without one);\n"
           "64 for a bad command line; 65 for a session file that cannot be used or\n"
           "written, or a playback that leaves it; 74 when the display connection is lost.\n"
           "\n"
           "The keys of play (Options, then Controls, binds others, or WASD):\n" +
           indented(controls_text(Bindings::classic())) +
           "With the WASD keys: " + keys_label(Bindings::wasd(), Action::north) + ", " +
           keys_label(Bindings::wasd(), Action::south) + ", " +
           keys_label(Bindings::wasd(), Action::east) + ", " +
           keys_label(Bindings::wasd(), Action::west) + " walk, " +
           keys_label(Bindings::wasd(), Action::strike) +
           " strikes.\n"
           "\n"
           "On a gamepad (the first one found at start), besides the keyboard:\n" +
           indented(pad_controls_text());
}
