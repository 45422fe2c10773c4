/*
 * Converts a four-channel module between its form in memory and the byte image of the file, checks
 * its limits, and works out how long it plays. Writer and reader walk one fixed layout in the same
 * order: title, sample headers, song positions, signature, pattern cells, sample data. The writer
 * narrows values to bytes without testing them, so the limits check has to run before it. The
 * play-time walk goes row by row and carries speed and tempo along as cells change them.
 */
#include "modfile.h"

#include <set>
#include <utility>

namespace qaudio {

namespace {

const int kPeriods[kModNotes] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                                 428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                                 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// Cuts text that is too long and pads short text with zeros. Text of exactly the full width gets
// no terminator, which is why get_text also stops at the width.
void put_text(std::vector<uint8_t>& out, const std::string& s, size_t width) {
    for (size_t i = 0; i < width; ++i) out.push_back(i < s.size() ? uint8_t(s[i]) : 0);
}

// High byte first: 428 is 0x01AC and goes out as 01 AC.
void put_word(std::vector<uint8_t>& out, int v) {
    out.push_back(uint8_t((v >> 8) & 0xFF));
    out.push_back(uint8_t(v & 0xFF));
}

std::string get_text(const uint8_t* p, size_t width) {
    std::string s;
    for (size_t i = 0; i < width && p[i]; ++i) s.push_back(char(p[i]));
    return s;
}

int get_word(const uint8_t* p) { return (p[0] << 8) | p[1]; }

// 20 + 31 * 30 + 2 + 128 + 4 = 1084 bytes. This puts the song length at 950, the positions at 952
// and the signature at 1080, the offsets read_mod uses.
constexpr size_t kHeaderSize = 20 + kModSamples * 30 + 2 + 128 + 4;
constexpr size_t kPatternSize = kModRows * kModChannels * 4;

}  // namespace

int note_period(int note) { return note >= 0 && note < kModNotes ? kPeriods[note] : 0; }

int period_note(int period) {
    for (int i = 0; i < kModNotes; ++i)
        if (kPeriods[i] == period) return i;
    return -1;
}

std::string validate(const Module& m) {
    if (m.title.size() > 20) return "title longer than 20 characters";
    if (m.order.empty() || m.order.size() > 128) return "song needs 1 to 128 positions";
    for (int p : m.order)
        if (p < 0 || p >= int(m.patterns.size()) || p > 63) return "order names a missing pattern";
    for (int i = 0; i < kModSamples; ++i) {
        const ModSample& s = m.samples[i];
        std::string which = "sample " + std::to_string(i + 1) + ": ";
        if (s.name.size() > 22) return which + "name longer than 22 characters";
        // Lengths are stored as 16-bit counts of words, so the size must be even and at most 65535
        // * 2 bytes.
        if (s.data.size() % 2 || s.data.size() > 131070) return which + "bad length";
        if (s.volume < 0 || s.volume > 64) return which + "volume out of 0..64";
        if (s.finetune < -8 || s.finetune > 7) return which + "finetune out of -8..7";
        if (s.loop_length) {
            // A loop of 2 bytes is refused because the file uses a one-word loop to say "no loop";
            // read_mod would drop it.
            if (s.loop_start % 2 || s.loop_length % 2 || s.loop_length < 4 ||
                size_t(s.loop_start + s.loop_length) > s.data.size())
                return which + "loop outside the sample";
        }
    }
    for (const ModPattern& p : m.patterns)
        for (const auto& row : p.cells)
            for (const ModCell& c : row)
                if (c.sample < 0 || c.sample > kModSamples || c.period < 0 || c.period > 0xFFF ||
                    c.effect < 0 || c.effect > 15 || c.param < 0 || c.param > 255)
                    return "pattern cell out of range";
    return "";
}

std::vector<uint8_t> write_mod(const Module& m) {
    std::vector<uint8_t> out;
    put_text(out, m.title, 20);
    for (const ModSample& s : m.samples) {
        put_text(out, s.name, 22);
        put_word(out, int(s.data.size() / 2));
        // Keeps the low four bits of the two's complement value: -1 becomes 15, and read_mod turns
        // 15 back into 15 - 16 = -1.
        out.push_back(uint8_t(s.finetune & 0x0F));
        out.push_back(uint8_t(s.volume));
        if (s.loop_length) {
            put_word(out, s.loop_start / 2);
            put_word(out, s.loop_length / 2);
        } else {
            put_word(out, 0);
            put_word(out, 1);  // a one-word loop means "no loop"
        }
    }
    out.push_back(uint8_t(m.order.size()));
    out.push_back(127);
    for (size_t i = 0; i < 128; ++i) out.push_back(i < m.order.size() ? uint8_t(m.order[i]) : 0);
    put_text(out, "M.K.", 4);
    for (const ModPattern& p : m.patterns)
        for (const auto& row : p.cells)
            for (const ModCell& c : row) {
                // The sample number is split over two bytes around the 12-bit period. Sample 17,
                // period 428, effect C, param 0x20 gives 11 AC 1C 20.
                out.push_back(uint8_t((c.sample & 0xF0) | ((c.period >> 8) & 0x0F)));
                out.push_back(uint8_t(c.period & 0xFF));
                out.push_back(uint8_t(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)));
                out.push_back(uint8_t(c.param));
            }
    for (const ModSample& s : m.samples)
        for (int8_t v : s.data) out.push_back(uint8_t(v));
    return out;
}

// On failure m may be left partly filled, and on success error is not touched, so callers must go
// by the return value.
bool read_mod(const std::vector<uint8_t>& b, Module& m, std::string& error) {
    m = Module();
    if (b.size() < kHeaderSize) {
        error = "shorter than a module header";
        return false;
    }
    if (get_text(&b[1080], 4) != "M.K.") {
        error = "no M.K. signature";
        return false;
    }
    m.title = get_text(&b[0], 20);
    size_t sample_bytes = 0;
    for (int i = 0; i < kModSamples; ++i) {
        const uint8_t* h = &b[20 + i * 30];
        ModSample& s = m.samples[i];
        s.name = get_text(h, 22);
        s.data.resize(size_t(get_word(h + 22)) * 2);
        s.finetune = (h[24] & 0x0F) >= 8 ? (h[24] & 0x0F) - 16 : (h[24] & 0x0F);
        s.volume = h[25];
        int ls = get_word(h + 26) * 2, ll = get_word(h + 28) * 2;
        if (ll > 2) {
            s.loop_start = ls;
            s.loop_length = ll;
        }
        sample_bytes += s.data.size();
    }
    int length = b[950];
    if (length < 1 || length > 128) {
        error = "song length out of 1..128";
        return false;
    }
    int highest = 0;
    // The file holds no pattern count. It is the highest number among all 128 position bytes plus
    // one, including bytes past the song length.
    for (int i = 0; i < 128; ++i) highest = std::max(highest, int(b[952 + i]));
    for (int i = 0; i < length; ++i) m.order.push_back(b[952 + i]);
    size_t expected = kHeaderSize + size_t(highest + 1) * kPatternSize + sample_bytes;
    // Demanding the exact size here is what lets the pointer below walk through patterns and
    // samples without further bounds checks.
    if (b.size() != expected) {
        error = "file is " + std::to_string(b.size()) + " bytes, header promises " +
                std::to_string(expected);
        return false;
    }
    m.patterns.resize(size_t(highest + 1));
    const uint8_t* p = &b[kHeaderSize];
    for (ModPattern& pat : m.patterns)
        for (auto& row : pat.cells)
            for (ModCell& c : row) {
                c.sample = (p[0] & 0xF0) | (p[2] >> 4);
                c.period = ((p[0] & 0x0F) << 8) | p[1];
                c.effect = p[2] & 0x0F;
                c.param = p[3];
                p += 4;
            }
    for (ModSample& s : m.samples)
        for (int8_t& v : s.data) v = int8_t(*p++);
    return true;
}

double play_seconds(const Module& m) {
    int speed = 6, tempo = 125;
    double seconds = 0;
    std::set<std::pair<int, int>> seen;  // (position, row) already played
    int pos = 0, row = 0;
    while (pos < int(m.order.size())) {
        // Coming back to a row already played means the song loops, which also ends songs that
        // jump backwards for ever.
        if (!seen.insert({pos, row}).second) break;
        // Indexes without a check, so the order must name existing patterns, as validate requires.
        const ModPattern& pat = m.patterns[size_t(m.order[size_t(pos)])];
        int next_pos = -1, next_row = 0;
        for (const ModCell& c : pat.cells[row]) {
            if (c.effect == 0xF && c.param) {
                if (c.param < 32)
                    speed = c.param;
                else
                    tempo = c.param;
            } else if (c.effect == 0xB) {
                next_pos = c.param;
                next_row = 0;
            } else if (c.effect == 0xD) {
                // A break after a jump in the same row keeps the jump's position and sets only the
                // row; a jump in a later channel resets the row to 0.
                if (next_pos < 0) next_pos = pos + 1;
                // The parameter is read as two decimal digits: 0x16 means row 16, not 22.
                next_row = (c.param >> 4) * 10 + (c.param & 0x0F);
            }
        }
        // Added after the cells are scanned, so a speed or tempo change counts for its own row. At
        // 6 and 125 a row lasts 6 * 2.5 / 125 = 0.12 seconds.
        seconds += speed * 2.5 / tempo;
        if (next_pos >= 0) {
            pos = next_pos;
            row = next_row < kModRows ? next_row : 0;
        } else if (++row == kModRows) {
            row = 0;
            ++pos;
        }
    }
    return seconds;
}

}  // namespace qaudio
