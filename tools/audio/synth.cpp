/*
 * Parses text definitions of sounds and instruments and renders them to samples. A definition is
 * filled line by line and checked as a whole once the next one begins or the text ends. Rendering
 * adds up the layers, shapes the sum with the drive, and scales it to the wanted peak; separate
 * functions then convert to 16-bit or 8-bit integers. Instruments with a cycle have lengths
 * rounded to whole cycles, and looped ones must satisfy strict rules so that the end of the data
 * joins its loop start without a click.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace qaudio {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Sample rate at which a module sample played as C-2 sounds at its own pitch.
constexpr double kModRate = 3546894.6 / 428.0;

// Splits at blanks and drops everything from the first token that begins with #.
std::vector<std::string> split_line(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string tok;
    while (in >> tok) {
        if (tok[0] == '#') break;
        out.push_back(tok);
    }
    return out;
}

struct Reader {
    std::string path;
    int line = 0;
    [[noreturn]] void fail(const std::string& msg) const {
        throw SourceError(path + ":" + std::to_string(line) + ": " + msg);
    }
    double number(const std::string& s) const {
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // strtod also accepts "inf" and "nan", which would pass many range checks or spread
        // through the samples, so they are refused here.
        if (s.empty() || *end || !std::isfinite(v)) fail("not a number: '" + s + "'");
        return v;
    }
    // "400>100" runs from 400 to 100; a single "440" sets both ends to 440 and so stays constant.
    Glide glide(const std::string& s) const {
        Glide g;
        size_t gt = s.find('>');
        g.a = number(s.substr(0, gt));
        g.b = gt == std::string::npos ? g.a : number(s.substr(gt + 1));
        g.set = true;
        return g;
    }
};

Wave wave_named(const Reader& r, const std::string& s) {
    if (s == "sine") return Wave::Sine;
    if (s == "square") return Wave::Square;
    if (s == "saw") return Wave::Saw;
    if (s == "triangle") return Wave::Triangle;
    if (s == "pulse") return Wave::Pulse;
    if (s == "noise") return Wave::Noise;
    if (s == "harm") return Wave::Harm;
    r.fail("unknown wave '" + s + "'");
}

Layer parse_layer(const Reader& r, const std::vector<std::string>& t) {
    Layer l;
    if (t.size() < 2) r.fail("layer needs a wave");
    l.wave = wave_named(r, t[1]);
    for (size_t i = 2; i < t.size(); ++i) {
        const std::string& k = t[i];
        // Moves i on to the value, so settings with two values such as vib and fm call it twice. k
        // still refers to the setting's name, which the message needs.
        auto arg = [&]() -> const std::string& {
            if (i + 1 >= t.size()) r.fail("'" + k + "' needs a value");
            return t[++i];
        };
        if (k == "gain")
            l.gain = r.number(arg());
        else if (k == "freq")
            l.freq = r.glide(arg());
        else if (k == "ratio")
            l.ratio = r.number(arg());
        else if (k == "detune")
            l.detune = r.number(arg());
        else if (k == "glide")
            l.glide = r.number(arg());
        else if (k == "start")
            l.start = r.number(arg());
        else if (k == "len")
            l.len = r.number(arg());
        else if (k == "attack")
            l.attack = r.number(arg());
        else if (k == "decay")
            l.decay = r.number(arg());
        else if (k == "sustain")
            l.sustain = r.number(arg());
        else if (k == "width")
            l.width = r.number(arg());
        else if (k == "q")
            l.q = r.number(arg());
        else if (k == "rolloff")
            l.rolloff = r.number(arg());
        else if (k == "seed") {
            double v = r.number(arg());
            // Must come before the cast, as converting a double outside the range of uint32_t is
            // undefined.
            if (v < 0 || v > 4294967295.0) r.fail("seed out of 0..4294967295");
            l.seed = uint32_t(v);
        } else if (k == "lp" || k == "hp" || k == "bp") {
            l.filter = k == "lp"   ? FilterKind::Low
                       : k == "hp" ? FilterKind::High
                                   : FilterKind::Band;
            l.cutoff = r.glide(arg());
        } else if (k == "vib") {
            l.vib_rate = r.number(arg());
            l.vib_depth = r.number(arg());
        } else if (k == "fm") {
            l.fm_ratio = r.number(arg());
            l.fm_index = r.glide(arg());
        } else if (k == "amps") {
            std::string list = arg();
            std::istringstream in(list);
            std::string a;
            while (std::getline(in, a, ',')) l.amps.push_back(r.number(a));
        } else
            r.fail("unknown layer setting '" + k + "'");
    }
    if (l.wave == Wave::Harm && l.amps.empty()) r.fail("harm layer needs amps");
    // Zero is allowed: a len of 0 means the layer runs to the end, and an attack or decay of 0
    // leaves out that part of the envelope.
    if (l.attack < 0 || l.decay < 0 || l.start < 0 || l.len < 0) r.fail("negative time");
    if (l.width <= 0 || l.width >= 1) r.fail("width must be between 0 and 1");
    return l;
}

// Checks rules that span several settings, so it can run only when the definition is complete.
void check_def(const Reader& r, const SynthDef& d) {
    if (d.layers.empty()) r.fail(d.name + " has no layers");
    if (d.rate < 4000 || d.rate > 48000) r.fail(d.name + ": rate out of 4000..48000");
    if (d.length <= 0 || d.length > 8) r.fail(d.name + ": length out of 0..8 seconds");
    // Plain sounds stop here; what follows concerns only instruments.
    if (!d.instrument) {
        for (const Layer& l : d.layers)
            if (l.wave != Wave::Noise && !l.freq.set) r.fail(d.name + ": a layer needs freq");
        return;
    }
    if (d.volume < 0 || d.volume > 64) r.fail(d.name + ": volume out of 0..64");
    if (d.finetune < -8 || d.finetune > 7) r.fail(d.name + ": finetune out of -8..7");
    if (d.loop && !d.cycle) r.fail(d.name + ": a loop needs a cycle");
    // With a cycle, pitch follows from rate and cycle length, and build_score works out its
    // reference note from the cycle alone, assuming this rate.
    if (d.cycle && d.rate != kModRate) r.fail(d.name + ": a pitched instrument keeps rate c2");
    for (const Layer& l : d.layers) {
        if (!d.cycle && l.wave != Wave::Noise && !l.freq.set)
            r.fail(d.name + ": an unpitched instrument's layer needs freq");
        // For looped layers detune counts extra cycles per loop. Loop 2 with ratio 1.5 gives 3
        // cycles and passes; loop 1 with ratio 1.5 does not.
        if (!d.loop) continue;
        // The loop must repeat exactly: steady pitch, whole cycles, no noise or filter.
        double cycles = l.ratio * d.loop + l.detune;
        if (l.wave == Wave::Noise || l.filter != FilterKind::None || l.vib_depth != 0 ||
            l.freq.set || l.len != 0 || l.start != 0 ||
            std::fabs(cycles - std::round(cycles)) > 1e-9 ||
            (l.fm_ratio != 0 &&
             std::fabs(l.fm_ratio * cycles - std::round(l.fm_ratio * cycles)) > 1e-9))
            r.fail(d.name + ": a looped layer must be steady and fit whole cycles in the loop");
    }
    int total = int(std::lround(d.length * d.rate / d.cycle));
    // An equal length is refused too, so at least one cycle comes before the loop.
    if (d.loop && total <= d.loop) r.fail(d.name + ": loop longer than the sound");
}

// Value of a glide at time t of a stretch of length span: exponential for
// positive ends, linear otherwise.
double glide_at(const Glide& g, double t, double span) {
    // Past the span the value stays at the end point. Going 200>100, the halfway value is 200 *
    // 0.5^0.5, about 141, which is half the interval in pitch.
    double x = span > 0 ? std::min(1.0, t / span) : 1.0;
    if (g.a > 0 && g.b > 0) return g.a * std::pow(g.b / g.a, x);
    return g.a + (g.b - g.a) * x;
}

// Builds the wave from sine harmonics below half the sample rate, as higher ones would fold back
// as false tones. Noise is made in render_layer and gives 0 here.
double band_limited(const Layer& l, double phase, double f, double rate) {
    // At 1000 Hz and a rate of 8287 this is 4, so a saw uses harmonics 1 to 4 and a square 1 and
    // 3. The inner max keeps a frequency of zero or below from breaking the division.
    int kmax = std::max(1, std::min(64, int(0.5 * rate / std::max(f, 1.0))));
    double s = 0;
    // An extra damping on top of each wave's own series; a rolloff of 0 leaves the plain shape.
    // Sine and harm layers ignore it.
    auto weight = [&](int k) { return l.rolloff ? std::pow(double(k), -l.rolloff) : 1.0; };
    switch (l.wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Saw:
            for (int k = 1; k <= kmax; ++k) s += weight(k) * std::sin(k * phase) / k;
            return s * 2 / kPi;
        case Wave::Square:
            for (int k = 1; k <= kmax; k += 2) s += weight(k) * std::sin(k * phase) / k;
            return s * 4 / kPi;
        case Wave::Triangle:
            for (int k = 1; k <= kmax; k += 2)
                s += weight(k) * ((k / 2) % 2 ? -1 : 1) * std::sin(k * phase) / (double(k) * k);
            return s * 8 / (kPi * kPi);
        case Wave::Pulse:
            // The difference of two saws shifted by the width has no constant offset: width 0.25
            // swings between about 0.25 and -0.75.
            for (int k = 1; k <= kmax; ++k)
                s += weight(k) * (std::sin(k * phase) - std::sin(k * (phase + 2 * kPi * l.width))) /
                     k;
            return s * 2 / kPi * 0.5;
        case Wave::Harm:
            for (int k = 1; k <= int(l.amps.size()) && k <= kmax; ++k)
                s += l.amps[size_t(k - 1)] * std::sin(k * phase);
            return s;
        case Wave::Noise:
            break;
    }
    return 0;
}

// Adds one layer into out. total is the length of the sound itself, while out may be longer when a
// looped sound is carried on past its end.
void render_layer(const SynthDef& d, const Layer& l, size_t total, std::vector<double>& out) {
    const double rate = d.rate;
    const size_t loop_start = d.loop ? total - size_t(d.loop) * size_t(d.cycle) : total;
    const size_t first = size_t(std::lround(l.start * rate));
    const size_t count = l.len > 0 ? size_t(std::lround(l.len * rate)) : out.size();
    // A layer with its own len stops at total at the latest; one without runs through the extra
    // samples as well.
    const size_t end = std::min(l.len > 0 ? total : out.size(), first + count);
    if (first >= end) return;
    const double span = (end - first) / rate;
    const double glide_span = l.glide > 0 ? l.glide : span;
    const double base = d.cycle ? rate / d.cycle : 0;
    double phase = 0, fm_phase = 0;
    uint32_t noise = l.seed * 2654435761u + 12345u;
    double low = 0, band = 0;  // filter state
    // About 3 ms, but at most a quarter of the layer so that short ones keep their body. With 0
    // samples the fade test below is never true, so there is no division by zero.
    const size_t fade = std::min(size_t(rate * 0.003), (end - first) / 4);
    for (size_t i = first; i < end; ++i) {
        double t = (i - first) / rate;
        // Envelope time stops at the loop start, so each pass through the loop has the same level.
        double te = i < loop_start ? t : (loop_start - first) / rate;  // the loop holds still
        double env = 1;
        // Rises in a straight line, then falls towards sustain with decay as time constant. With
        // attack 0.01, decay 0.2 and sustain 0.5, the level at 0.21 s is 0.5 + 0.5 / e, about
        // 0.68.
        if (l.attack > 0 && te < l.attack)
            env = te / l.attack;
        else if (l.decay > 0)
            env = l.sustain + (1 - l.sustain) * std::exp(-(te - l.attack) / l.decay);
        // Ends the layer without a click. A looped layer is left alone, since a fade would be
        // heard on every pass.
        if (end - i <= fade && (l.len > 0 || !d.loop)) env *= double(end - i) / fade;
        double f;
        if (d.cycle && !l.freq.set)
            f = base * l.ratio + (d.loop ? l.detune * rate / (double(d.loop) * d.cycle) : 0);
        else
            f = glide_at(l.freq, t, glide_span);
        // The depth is in semitones: 1 swings the pitch between 2^(-1/12) and 2^(1/12) times f.
        if (l.vib_depth) f *= std::pow(2.0, l.vib_depth / 12 * std::sin(2 * kPi * l.vib_rate * t));
        double v;
        if (l.wave == Wave::Noise) {
            // Relies on unsigned wrap-around. The sequence depends only on the seed, so a layer
            // renders the same each time.
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits, divided by 2^23 and moved down by 1, cover -1 up to just below 1.
            v = (noise >> 8) / double(1 << 23) - 1;
        } else {
            double pm = 0;
            if (l.fm_ratio) pm = glide_at(l.fm_index, t, glide_span) * std::sin(fm_phase);
            if (d.loop && !l.freq.set) {
                // Exact phases so the loop joins without a seam.
                double c = double(i) * f / rate;
                phase = 2 * kPi * (c - std::floor(c));
                double cm = double(i) * f * l.fm_ratio / rate;
                fm_phase = 2 * kPi * (cm - std::floor(cm));
                // Takes the index at te in place of t, so the modulation depth also stands still
                // inside the loop.
                if (l.fm_ratio) pm = glide_at(l.fm_index, te, glide_span) * std::sin(fm_phase);
                v = band_limited(l, phase + pm, f, rate);
            } else {
                v = band_limited(l, phase + pm, f, rate);
                // With a changing frequency the phase has to be summed step by step; computing it
                // from t would make it jump whenever f moves.
                phase = std::fmod(phase + 2 * kPi * f / rate, 2 * kPi);
                fm_phase = std::fmod(fm_phase + 2 * kPi * f * l.fm_ratio / rate, 2 * kPi);
            }
        }
        if (l.filter != FilterKind::None) {
            // Chamberlin state-variable filter, kept inside its stable range.
            // Run twice a sample so that it stays stable up to a quarter of the rate.
            double fc = std::min(glide_at(l.cutoff, t, glide_span), rate * 0.24);
            // The 2 * rate stands for the two passes per sample. low and band carry over from one
            // sample to the next, so samples must be worked through in order.
            double g = 2 * std::sin(kPi * fc / (2 * rate));
            // A q below 0.5 is treated as 0.5, which limits the damping to 2 and avoids dividing
            // by zero.
            double damp = 1 / std::max(0.5, l.q);
            double high = 0;
            for (int pass = 0; pass < 2; ++pass) {
                low += g * band;
                high = v - low - damp * band;
                band += g * high;
            }
            v = l.filter == FilterKind::Low ? low : l.filter == FilterKind::High ? high : band;
        }
        out[i] += l.gain * env * v;
    }
}

}  // namespace

// Returns the definitions in the order written and throws SourceError at the first mistake.
std::vector<SynthDef> parse_synth_text(const std::string& text, const std::string& path) {
    std::vector<SynthDef> defs;
    Reader r{path, 0};
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        ++r.line;
        std::vector<std::string> t = split_line(raw);
        if (t.empty()) continue;
        const std::string& k = t[0];
        if (k == "sound" || k == "instrument") {
            if (t.size() != 2) r.fail(k + " needs one name");
            // The previous definition is complete only now, so its error messages carry the line
            // of this new heading.
            if (!defs.empty()) check_def(r, defs.back());
            for (const SynthDef& d : defs)
                if (d.name == t[1]) r.fail("'" + t[1] + "' defined twice");
            SynthDef d;
            d.name = t[1];
            d.instrument = k == "instrument";
            d.where = path + ":" + std::to_string(r.line);
            // Instruments start at the C-2 rate and at full peak, to use the whole range of 8-bit
            // samples.
            if (d.instrument) {
                d.rate = kModRate;
                d.peak = 1.0;
            }
            defs.push_back(d);
            continue;
        }
        if (defs.empty()) r.fail("'" + k + "' before any sound or instrument");
        SynthDef& d = defs.back();
        if (k == "layer") {
            d.layers.push_back(parse_layer(r, t));
            continue;
        }
        if (t.size() != 2) r.fail("'" + k + "' needs one value");
        // Handled before the number is parsed, because c2 and c3 are names and number would refuse
        // them.
        if (k == "rate" && d.instrument) {
            // An instrument sounds at its own pitch when played as C-2, or as C-3.
            if (t[1] != "c2" && t[1] != "c3") r.fail("an instrument's rate is c2 or c3");
            d.rate = t[1] == "c3" ? kModRate * 2 : kModRate;
            continue;
        }
        double v = r.number(t[1]);
        if (k == "rate")
            d.rate = v;
        else if (k == "length")
            d.length = v;
        else if (k == "peak")
            d.peak = v;
        else if (k == "drive")
            d.drive = v;
        else if (k == "cycle" && d.instrument)
            d.cycle = int(v);
        else if (k == "loop" && d.instrument)
            d.loop = int(v);
        else if (k == "volume" && d.instrument)
            d.volume = int(v);
        else if (k == "finetune" && d.instrument)
            d.finetune = int(v);
        else
            r.fail("unknown setting '" + k + "'");
        // An even cycle makes any whole number of cycles an even sample count, as the words of a
        // module need. The test is on the value after its fraction is cut off.
        if (k == "cycle" && (d.cycle < 8 || d.cycle > 512 || d.cycle % 2))
            r.fail("cycle must be even, 8..512");
        if (k == "peak" && (v <= 0 || v > 1)) r.fail("peak out of 0..1");
        if (k == "loop" && (d.loop < 0 || d.loop > 4096)) r.fail("loop out of 0..4096 cycles");
    }
    if (!defs.empty()) check_def(r, defs.back());
    return defs;
}

std::vector<SynthDef> parse_synth_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path + ": cannot open");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_synth_text(ss.str(), path);
}

// Renders all layers into one buffer. run_on adds samples after the end for looped sounds only,
// with the loop's steady tone carrying on.
std::vector<double> render(const SynthDef& d, size_t run_on) {
    size_t total = size_t(std::lround(d.length * d.rate));
    // Rounds to whole cycles: 0.5 s at the C-2 rate with cycle 32 is 129.49 cycles, so 129 * 32 =
    // 4128 samples.
    if (d.cycle) total = size_t(std::lround(d.length * d.rate / d.cycle)) * size_t(d.cycle);
    total += total % 2;  // module samples are counted in words
    if (d.cycle && total % size_t(d.cycle)) total += size_t(d.cycle) - total % size_t(d.cycle);
    std::vector<double> out(total + (d.loop ? run_on : 0), 0.0);
    for (const Layer& l : d.layers) render_layer(d, l, total, out);
    // Squashes the sum of the layers softly; dividing by tanh(drive) keeps 1 at 1. It comes before
    // the peak scaling, so the layer gains decide how hard it bites.
    if (d.drive > 0)
        for (double& v : out) v = std::tanh(d.drive * v) / std::tanh(d.drive);
    double peak = 0;
    // Measured without the run-on part, so asking for more samples does not change the loudness of
    // the sound.
    for (size_t i = 0; i < total; ++i) peak = std::max(peak, std::fabs(out[i]));
    // A silent sound is left as it is, since scaling it would divide by zero.
    if (peak > 0)
        for (double& v : out) v *= d.peak / peak;
    return out;
}

// Clamping comes first, because a value beyond 1 would wrap round in the narrow type and be heard
// as a crack.
std::vector<int16_t> to_pcm16(const std::vector<double>& v) {
    std::vector<int16_t> o;
    o.reserve(v.size());
    for (double x : v) o.push_back(int16_t(std::lround(std::clamp(x, -1.0, 1.0) * 32767)));
    return o;
}

// The scale of 127 is the same for both signs, so -1 becomes -127 and -128 does not occur.
std::vector<int8_t> to_pcm8(const std::vector<double>& v) {
    std::vector<int8_t> o;
    o.reserve(v.size());
    for (double x : v) o.push_back(int8_t(std::lround(std::clamp(x, -1.0, 1.0) * 127)));
    return o;
}

}  // namespace qaudio
