/*
 * Turns a text score into a module. Lines are read once from top to bottom, and channel tokens are
 * expanded at once into events, so instruments, hits, phrases and the step must stand above the
 * channel lines that use them. Only after the last line are the order names resolved and the
 * events laid out into pattern cells. Speed, tempo and panning go in last, into effect columns the
 * music left free. The current line number is shared state: each stage sets it so that an error
 * points at the right place in the source.
 */
#include "score.h"

#include <cmath>
#include <map>
#include <sstream>

namespace qaudio {

namespace {

// A note's place in the period table is index_ref + midi - midi_ref, so the two reference fields
// have to be set as a pair.
struct Instrument {
    int slot = 0;        // 1..31
    int index_ref = 12;  // tracker note of the reference pitch
    int midi_ref = 60;   // the pitch that reference sounds as
};

// A volume of -1 means none was written; no volume effect is then placed and the sample keeps its
// own volume.
struct Hit {
    std::string instr;
    int midi = 60;
    int volume = -1;
};

// One token after expansion. It covers a number of rows, and -1 in volume or effect means the
// token did not give one.
struct Event {
    enum Kind { Note, Rest, Cut } kind = Rest;
    std::string instr;  // for Note; "" = the channel's current one
    int midi = 0;
    int rows = 0;
    int volume = -1;
    int effect = -1, param = 0;
    int line = 0;  // where it was written
};

// What has been defined so far while the score is read, plus the place for error messages. The
// layout stage moves line back to the event or pattern it is working on.
struct Score {
    std::string path;
    int line = 0;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, Hit> hits;
    std::map<std::string, std::vector<std::string>> phrases;
    int step = 1;

    [[noreturn]] void fail(const std::string& msg) const {
        throw SourceError(path + ":" + std::to_string(line) + ": " + msg);
    }

    // The whole string has to be a number: text left over, as in "12x", fails the *end test, and
    // an empty string is tested for separately because strtol would give 0 for it.
    int integer(const std::string& s, int lo, int hi) const {
        char* end = nullptr;
        long v = std::strtol(s.c_str(), &end, 10);
        if (s.empty() || *end || v < lo || v > hi)
            fail("'" + s + "' is not a number in " + std::to_string(lo) + ".." +
                 std::to_string(hi));
        return int(v);
    }

    // c4 = 60; returns -1 when s is not a note name.
    static int parse_note(const std::string& s) {
        static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
        if (s.size() < 2 || s[0] < 'a' || s[0] > 'g') return -1;
        int n = base[s[0] - 'a'];
        size_t i = 1;
        if (s[i] == '#')
            n++, i++;
        else if (s[i] == 'b' && s.size() == 3)
            n--, i++;
        // The octave digit must be the last character, so "c45" or "c4x" is no note.
        if (i + 1 != s.size() || s[i] < '0' || s[i] > '8') return -1;
        // For eb5 this is 4 - 1 + 12 * (5 + 1) = 75.
        return n + 12 * (s[i] - '0' + 1);
    }

    // Appends the events of a token list to out, calling itself for repeats and phrases. Both add
    // to the depth, so a phrase that plays itself ends in an error instead of endless recursion.
    void expand(const std::vector<std::string>& toks, int transpose, int depth,
                std::vector<Event>& out) const {
        if (depth > 8) fail("phrases nest too deep");
        for (size_t i = 0; i < toks.size(); ++i) {
            const std::string& t = toks[i];
            if (t == "|") continue;
            if (t == "[") {
                int level = 1;
                size_t j = i + 1;
                for (; j < toks.size(); ++j) {
                    if (toks[j] == "[") level++;
                    // Only the bracket that brings the level back to 0 closes this repeat; inner
                    // pairs are left in the copied tokens for the recursive call.
                    if (toks[j][0] == ']' && --level == 0) break;
                }
                if (j == toks.size()) fail("'[' without ']xN'");
                // "]x4" and "]4" both repeat four times. A bare "]" leaves an empty count, which
                // integer refuses.
                std::string rep = toks[j].substr(1);
                if (!rep.empty() && rep[0] == 'x') rep = rep.substr(1);
                int times = integer(rep, 1, 64);
                std::vector<std::string> inner(toks.begin() + long(i) + 1, toks.begin() + long(j));
                for (int k = 0; k < times; ++k) expand(inner, transpose, depth + 1, out);
                // Continue after the closing token, as everything up to it has been played.
                i = j;
                continue;
            }
            if (t[0] == ']') fail("']' without '['");
            if (t[0] == '@') {
                std::string name = t.substr(1);
                if (!instruments.count(name)) fail("instrument '" + name + "' not in use");
                Event e;
                e.line = line;
                e.kind = Event::Note;
                e.instr = name;
                // The row count stays 0, so the switch takes no time in the channel.
                e.midi = -1;  // marks a switch
                out.push_back(e);
                continue;
            }
            if (t[0] == '$') {
                // The first + or - ends the name, so "$walk-5" is the phrase walk shifted by -5,
                // and a phrase whose name holds either sign cannot be reached.
                size_t sign = t.find_first_of("+-", 1);
                std::string name =
                    t.substr(1, sign == std::string::npos ? std::string::npos : sign - 1);
                int shift = 0;
                if (sign != std::string::npos) {
                    shift = integer(t.substr(sign + 1), 0, 48);
                    if (t[sign] == '-') shift = -shift;
                }
                auto p = phrases.find(name);
                if (p == phrases.end()) fail("no phrase '" + name + "'");
                // Shifts add up through nesting: $walk+5 inside a phrase played with +7 sounds 12
                // semitones higher.
                expand(p->second, transpose + shift, depth + 1, out);
                continue;
            }
            out.push_back(event(t, transpose));
        }
    }

    // Reads one token that takes up rows: the part before the first of / ! ~ says what it is, and
    // the marks after it override the defaults.
    Event event(const std::string& t, int transpose) const {
        size_t mod = t.find_first_of("/!~");
        std::string body = t.substr(0, mod);
        Event e;
        e.line = line;
        e.rows = step;
        if (body == ".") {
            e.kind = Event::Rest;
        } else if (body == "^") {
            e.kind = Event::Cut;
        } else if (int n = parse_note(body); n >= 0) {
            e.kind = Event::Note;
            e.midi = n + transpose;
        } else if (auto h = hits.find(body); h != hits.end()) {
            e.kind = Event::Note;
            e.instr = h->second.instr;
            // A hit keeps its written pitch; the transposition of the phrase around it is not
            // applied.
            e.midi = h->second.midi;
            e.volume = h->second.volume;
        } else {
            fail("'" + t + "' is neither a note, a hit, '.' nor '^'");
        }
        // Each mark's argument runs up to the next mark. "c4/2!32~A04" gives 2 rows, volume 32,
        // effect 10 and param 4. If a mark is repeated, the last one counts.
        while (mod != std::string::npos) {
            size_t next = t.find_first_of("/!~", mod + 1);
            std::string arg =
                t.substr(mod + 1, next == std::string::npos ? std::string::npos : next - mod - 1);
            if (t[mod] == '/') {
                e.rows = integer(arg, 1, 64);
            } else if (t[mod] == '!') {
                e.volume = integer(arg, 0, 64);
            } else {
                char* end = nullptr;
                // Unless there are exactly three characters v is -1, and the test below then stops
                // before it looks at end, which is still null.
                long v = arg.size() == 3 ? std::strtol(arg.c_str(), &end, 16) : -1;
                if (v < 0 || *end) fail("effect '" + arg + "' is not three hex digits");
                e.effect = int(v >> 8);
                e.param = int(v & 0xFF);
            }
            mod = next;
        }
        return e;
    }
};

}  // namespace

Module build_score(const std::string& text, const std::string& path,
                   const std::vector<SynthDef>& defs) {
    Score s;
    s.path = path;
    Module m;
    int speed = 6, tempo = 125;
    int pan[kModChannels] = {-1, -1, -1, -1};
    std::map<std::string, int> pattern_number;
    std::vector<std::string> pattern_names;
    std::vector<int> pattern_lines;
    // Per pattern, per channel, the line's tokens as events.
    std::vector<std::vector<std::vector<Event>>> channel_events;
    std::vector<std::pair<int, std::string>> order_names;  // line, name
    int slots = 0;

    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages match the line in the
        // source text.
        ++s.line;
        std::vector<std::string> t;
        {
            // Brackets need no blanks around them: "[d4 f4]x2".
            std::string spaced;
            for (char c : raw) {
                if (c == '[')
                    spaced += " [ ";
                else if (c == ']')
                    spaced += " ]";
                else
                    spaced += c;
            }
            std::istringstream ls(spaced);
            std::string tok;
            while (ls >> tok) {
                // A comment starts only where # begins a token, so the sharp in "f#3" survives.
                if (tok[0] == '#') break;
                t.push_back(tok);
            }
        }
        if (t.empty()) continue;
        const std::string& k = t[0];
        if (k == "title") {
            if (t.size() < 2) s.fail("title needs a name");
            // The title is taken from the raw line, not from the tokens, to keep its inner blanks
            // and brackets as written.
            std::string title = raw.substr(raw.find("title") + 5);
            title = title.substr(title.find_first_not_of(" \t"));
            while (!title.empty() && (title.back() == ' ' || title.back() == '\r'))
                title.pop_back();
            if (title.size() > 20) s.fail("title longer than 20 characters");
            m.title = title;
        } else if (k == "speed" && t.size() == 2) {
            speed = s.integer(t[1], 1, 31);
        } else if (k == "tempo" && t.size() == 2) {
            tempo = s.integer(t[1], 32, 255);
        } else if (k == "pan" && t.size() == 1 + kModChannels) {
            for (int ch = 0; ch < kModChannels; ++ch)
                pan[ch] = s.integer(t[size_t(ch) + 1], 0, 255);
        } else if (k == "step" && t.size() == 2) {
            // Applies to channel lines from here on. Phrases take the step in force where they are
            // played, not where they are defined.
            s.step = s.integer(t[1], 1, 64);
        } else if (k == "use" && (t.size() == 2 || (t.size() == 4 && t[2] == "vol"))) {
            const SynthDef* d = nullptr;
            for (const SynthDef& x : defs)
                if (x.instrument && x.name == t[1]) d = &x;
            if (!d) s.fail("no instrument '" + t[1] + "'");
            if (s.instruments.count(t[1])) s.fail("'" + t[1] + "' in use twice");
            if (slots == kModSamples) s.fail("more than 31 instruments");
            Instrument ins;
            // Slots count from 1 in the order of the use lines, because sample 0 in a cell means
            // none; the array index is slot - 1.
            ins.slot = ++slots;
            if (d->cycle) {
                ins.index_ref = 12;
                // One cycle of 32 samples at the rate of table note 12 sounds near c4, so 32 gives
                // 60. Twice the cycle sounds an octave lower: 64 gives 60 - 12 = 48.
                ins.midi_ref = 60 - int(std::lround(12 * std::log2(d->cycle / 32.0)));
            } else {
                // Without a cycle, c4 stands for the sound at its own pitch. At the C-2 rate the
                // index is 12; at twice that rate it is 12 + 12 = 24.
                ins.index_ref =
                    12 + int(std::lround(12 * std::log2(d->rate / (3546894.6 / 428.0))));
                ins.midi_ref = 60;
            }
            s.instruments[t[1]] = ins;
            ModSample& ms = m.samples[ins.slot - 1];
            ms.name = d->name.substr(0, 22);
            ms.data = to_pcm8(render(*d));
            ms.finetune = d->finetune;
            ms.volume = t.size() == 4 ? s.integer(t[3], 0, 64) : d->volume;
            if (d->loop) {
                ms.loop_length = d->loop * d->cycle;
                // The loop is the tail of the data: 4 cycles of 32 samples make it the last 128
                // bytes.
                ms.loop_start = int(ms.data.size()) - ms.loop_length;
            }
        } else if (k == "hit" && (t.size() == 5 || t.size() == 6) && t[2] == "=") {
            if (Score::parse_note(t[1]) >= 0) s.fail("a hit cannot be named like a note");
            if (!s.instruments.count(t[3])) s.fail("instrument '" + t[3] + "' not in use");
            Hit h;
            h.instr = t[3];
            h.midi = Score::parse_note(t[4]);
            if (h.midi < 0) s.fail("'" + t[4] + "' is not a note");
            if (t.size() == 6) {
                if (t[5][0] != '!') s.fail("hit volume is written !V");
                h.volume = s.integer(t[5].substr(1), 0, 64);
            }
            s.hits[t[1]] = h;
        } else if (k == "phrase" && t.size() >= 3 && t[2] == "=") {
            // Stored as plain tokens and not checked until played. A later phrase of the same name
            // replaces it for the channel lines that follow.
            s.phrases[t[1]] = std::vector<std::string>(t.begin() + 3, t.end());
        } else if (k == "pattern" && t.size() == 2) {
            if (pattern_number.count(t[1])) s.fail("pattern '" + t[1] + "' defined twice");
            pattern_number[t[1]] = int(pattern_names.size());
            pattern_names.push_back(t[1]);
            pattern_lines.push_back(s.line);
            // Channel lines go to the pattern opened last. Several lines for the same channel
            // carry on after each other.
            channel_events.emplace_back(kModChannels);
        } else if (k == "order") {
            // Only the names are kept here, so the order may stand above the patterns it plays;
            // several order lines are joined.
            for (size_t i = 1; i < t.size(); ++i) order_names.push_back({s.line, t[i]});
        } else if (k.size() == 2 && k[1] == ':' && k[0] >= '1' && k[0] <= '4') {
            if (channel_events.empty()) s.fail("channel line outside a pattern");
            std::vector<std::string> toks(t.begin() + 1, t.end());
            s.expand(toks, 0, 0, channel_events.back()[size_t(k[0] - '1')]);
        } else {
            s.fail("cannot read '" + k + "' here");
        }
    }

    if (pattern_names.empty()) s.fail("no patterns");
    if (order_names.empty()) s.fail("no order");
    if (pattern_names.size() > 64) s.fail("more than 64 patterns");
    std::vector<bool> used(pattern_names.size(), false);
    for (auto& [line, name] : order_names) {
        s.line = line;
        auto p = pattern_number.find(name);
        if (p == pattern_number.end()) s.fail("order names unknown pattern '" + name + "'");
        m.order.push_back(p->second);
        used[size_t(p->second)] = true;
    }
    if (m.order.size() > 128) s.fail("more than 128 positions");

    m.patterns.resize(pattern_names.size());
    for (size_t p = 0; p < pattern_names.size(); ++p) {
        s.line = pattern_lines[p];
        // read_mod works out the number of patterns from the highest order entry, so an unplayed
        // last pattern would make the written file the wrong size for it.
        if (!used[p]) s.fail("pattern '" + pattern_names[p] + "' is never played");
        for (int ch = 0; ch < kModChannels; ++ch) {
            const std::vector<Event>& evs = channel_events[p][size_t(ch)];
            // The instrument starts unset in each channel of each pattern, so a pattern does not
            // depend on the one played before it.
            std::string current;
            int row = 0;
            std::string where =
                "pattern '" + pattern_names[p] + "' channel " + std::to_string(ch + 1);
            for (const Event& e : evs) {
                s.line = e.line;
                if (e.kind == Event::Note && e.midi < 0) {
                    current = e.instr;
                    continue;
                }
                // Tested before any cell is touched; this keeps every row index below in range.
                if (row + e.rows > kModRows) s.fail(where + " runs past row 64");
                ModCell& first = m.patterns[p].cells[row][ch];
                if (e.kind == Event::Note) {
                    // A hit brings its own instrument for this event only and leaves the channel's
                    // current one as it was.
                    const std::string& name = e.instr.empty() ? current : e.instr;
                    if (name.empty()) s.fail(where + ": a note before any @instrument");
                    const Instrument& ins = s.instruments.at(name);
                    // With a cycle of 64, c4 gives 12 + 60 - 48 = 24, the period 214.
                    int idx = ins.index_ref + e.midi - ins.midi_ref;
                    if (idx < 0 || idx >= kModNotes)
                        s.fail(where + " row " + std::to_string(row) + ": note out of range for " +
                               name);
                    first.sample = ins.slot;
                    first.period = note_period(idx);
                }
                if (e.kind == Event::Cut) {
                    first.effect = 0xC;
                    first.param = 0;
                }
                // Volume and effect share the cell's single effect column. A volume written on a
                // cut replaces the cut's 0.
                if (e.volume >= 0) {
                    first.effect = 0xC;
                    first.param = e.volume;
                }
                if (e.effect >= 0)
                    for (int r = e.volume >= 0 ? 1 : 0; r < e.rows; ++r) {
                        m.patterns[p].cells[row + r][ch].effect = e.effect;
                        m.patterns[p].cells[row + r][ch].param = e.param;
                    }
                row += e.rows;
            }
            s.line = pattern_lines[p];
            // A channel without events is silent and allowed; one with events must fill the
            // pattern exactly.
            if (!evs.empty() && row != kModRows)
                s.fail(where + " has " + std::to_string(row) + " rows, not 64");
        }
    }

    // The song sets its own pace at its first row, in channels left free there.
    std::vector<std::pair<int, int>> pace;
    // Speed and tempo use the same effect and are told apart by value, below 32 or not. The ranges
    // accepted for the two settings keep them from being mixed up.
    if (speed != 6) pace.push_back({0xF, speed});
    if (tempo != 125) pace.push_back({0xF, tempo});
    ModPattern& start = m.patterns[size_t(m.order[0])];
    size_t placed = 0;
    for (int ch = 0; ch < kModChannels && placed < pace.size(); ++ch) {
        ModCell& c = start.cells[0][ch];
        // Effect 0 with a parameter counts as taken; only 0 with param 0 is an empty column.
        if (c.effect == 0 && c.param == 0) {
            c.effect = pace[placed].first;
            c.param = pace[placed].second;
            ++placed;
        }
    }
    s.line = pattern_lines[size_t(m.order[0])];
    if (placed < pace.size()) s.fail("first row needs free effect columns for speed and tempo");
    // Each channel's place in the stereo field, as early as its effect column is
    // free or only goes on with the effect of the row above (one row of a held
    // vibrato or chord is not missed).
    for (int ch = 0; ch < kModChannels; ++ch) {
        if (pan[ch] < 0) continue;
        auto taken = [&](int r) {
            const ModCell& c = start.cells[r][ch];
            if (!c.effect && !c.param) return false;
            // A row with a new note, and row 0, never give up their effect. Neither does a
            // repeated Fxx, so speed and tempo stay in place.
            if (r == 0 || c.period) return true;
            const ModCell& above = start.cells[r - 1][ch];
            return !(c.effect == above.effect && c.param == above.param && c.effect != 0xF);
        };
        int row = 0;
        while (row < 8 && taken(row)) ++row;
        if (row == 8)
            s.fail("channel " + std::to_string(ch + 1) + " has no free effect column for its pan");
        start.cells[row][ch].effect = 0x8;
        start.cells[row][ch].param = pan[ch];
    }
    // Catches what the steps above do not test, such as sample data over 131070 bytes. The message
    // carries the line of the first pattern played.
    std::string bad = validate(m);
    if (!bad.empty()) s.fail(bad);
    return m;
}

}  // namespace qaudio
