#include "sound.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "fatal.h"
#include "file_read.h"

namespace {

// While SDL looks for a sound device, ALSA prints lines of its own on
// standard error ("ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM
// default"); on a machine without one they come before the game's message
// and tell nothing it does not. Standard error is caught in a scratch file
// for that moment and given back without ALSA's lines: whatever else SDL or
// the mixer print still shows. Without a scratch file nothing is caught.
class AlsaLinesOff {
  public:
    AlsaLinesOff() {
        std::fflush(stderr);
        caught = std::tmpfile();
        if (!caught) return;
        saved = dup(STDERR_FILENO);
        if (saved < 0 || dup2(fileno(caught), STDERR_FILENO) < 0) {
            if (saved >= 0) close(saved);
            saved = -1;
        }
    }
    ~AlsaLinesOff() {
        if (saved >= 0) {
            std::fflush(stderr);
            dup2(saved, STDERR_FILENO);
            close(saved);
            std::rewind(caught);
            char* line = nullptr;
            size_t size = 0;
            while (getline(&line, &size, caught) >= 0)
                if (std::strncmp(line, "ALSA lib ", 9) != 0) std::fputs(line, stderr);
            std::free(line);
        }
        if (caught) std::fclose(caught);
    }
    AlsaLinesOff(const AlsaLinesOff&) = delete;
    AlsaLinesOff& operator=(const AlsaLinesOff&) = delete;

  private:
    std::FILE* caught = nullptr;
    int saved = -1;
};

bool open_device(const SDL_AudioSpec& spec) {
    AlsaLinesOff quiet;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) >= 0 &&
           Mix_OpenAudio(spec.freq, spec.format, spec.channels, spec.samples) != -1;
}

}  // namespace

int Sound::init_done = 0;
bool Sound::silent_play = false;

void Sound::set_silent(bool on) { silent_play = on; }

std::vector<std::string> read_samplelist(const std::string& filename) {
    std::vector<std::string> names;
    std::string text, why;
    // No list (or one that cannot be taken) is a bank without samples.
    const FileRead r = read_regular_file(filename, FileKind::sample_list, &text, &why);
    if (r == FileRead::refused) std::fprintf(stderr, "%s: %s\n", filename.c_str(), why.c_str());
    if (r != FileRead::ok) return names;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        names.push_back(SAMPLE_DIR + line);
    }
    return names;
}

Sound::Sound()
    : spec(),
      NUM_SAMPLES(0),
      bgm_loaded(0),
      play_flag(0),
      volume(MIX_MAX_VOLUME),
      music_volume(MIX_MAX_VOLUME),
      effects_volume(MIX_MAX_VOLUME),
      opened_device(0),
      silent(silent_play) {}

Sound::Sound(int num_samples) : Sound() {
    if (init_done == 1) return;
    if (num_samples < 0) num_samples = 0;
    NUM_SAMPLES = num_samples;
    spec.freq = 22050;
    spec.format = AUDIO_S16LSB;
    spec.channels = 2;
    spec.samples = 1024;
    if (!silent) {
        if (!open_device(spec)) {
            fatal_exit(std::string("Mix_OpenAudio: ") + SDL_GetError() +
                           "\nquendrik: no audio device; --no-sound plays silently without one",
                       2);
        }
        opened_device = 1;
        Mix_AllocateChannels(NUM_SAMPLES);
        Mix_SetPanning(MIX_CHANNEL_POST, 127, 127);
    }
    sfx.resize(NUM_SAMPLES);
    sfx_name.assign(NUM_SAMPLES, "");
    sfx_loaded.assign(NUM_SAMPLES, 0);
    if (opened_device) init_done = 1;
}

Sound::~Sound() {
    bgm.reset();
    if (opened_device) Mix_HaltChannel(-1);
    sfx.clear();
    if (opened_device) {
        Mix_CloseAudio();
        // The device is closed again, so a later bank may open it anew.
        init_done = 0;
    }
}

void Sound::fail(const std::string& message, int status) {
    // The mixer thread must be stopped before the process winds down, or it
    // may call into libraries that are already gone and crash the exit.
    if (opened_device) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        // Closed once: the destructor must not close it again.
        opened_device = 0;
        init_done = 0;
    }
    fatal_exit(message, status);
}

int Sound::load_bgm(const std::string& name) {
    if (silent) {
        bgm_loaded = 1;
        bgm_name = name;
        return 1;
    }
    bgm.reset();  // halts the old music if it still plays
    std::string why;
    if (check_regular_file(name, FileKind::music, &why) == FileRead::refused)
        SDL_SetError("%s", why.c_str());
    else
        bgm.reset(Mix_LoadMUS(name.c_str()));
    if (!bgm) {
        fail("Couldn't load bgm " + name + ": " + SDL_GetError(), 1);
    }
    bgm_loaded = 1;
    bgm_name = name;
    return 1;
}

int Sound::load_sfx(const std::string& name) {
    int i = 0;
    while (i < NUM_SAMPLES && sfx_loaded[i]) ++i;
    if (i == NUM_SAMPLES) {
        // The bank is sized from the sample list; running out of slots means
        // the list and the bank disagree, and the game cannot go on.
        fail("Oh boy, we need a bigger sound effects array!  i: " + std::to_string(i) +
                 " NUM_SAMPLES: " + std::to_string(NUM_SAMPLES),
             1);
    }
    if (silent) {
        sfx_name[i] = name;
        sfx_loaded[i] = 1;
        return i;
    }
    std::string why;
    SDL_RWops* source = nullptr;
    if (check_regular_file(name, FileKind::sample, &why) == FileRead::refused)
        SDL_SetError("%s", why.c_str());
    else
        source = SDL_RWFromFile(name.c_str(), "rb");
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!chunk) {
        fail("Couldn't load sample " + name + ": " + SDL_GetError(), 1);
    }
    sfx[i].reset(chunk);
    sfx_name[i] = name;
    sfx_loaded[i] = 1;
    return i;
}

int Sound::get_status() const {
    if (bgm_loaded) return 1;
    for (int loaded : sfx_loaded)
        if (loaded) return 1;
    return 0;
}

int Sound::play_bgm() {
    if (silent) return 1;
    if (bgm_loaded && bgm) {
        Mix_PlayMusic(bgm.get(), -1);
        play_flag = 1;
    }
    return 1;
}

int Sound::play_sample_name(const std::string& name) {
    if (silent) return NUM_SAMPLES;
    for (int i = 0; i < NUM_SAMPLES; ++i) {
        if (sfx_loaded[i] && sfx_name[i] == name) {
            Mix_PlayChannelTimed(i, sfx[i].get(), 0, -1);
            play_flag = 1;
        }
    }
    return NUM_SAMPLES;
}

int Sound::play_sample_number(int i) {
    if (silent) return i;
    if (i >= 0 && i < NUM_SAMPLES && sfx_loaded[i]) {
        Mix_PlayChannelTimed(i, sfx[i].get(), 0, -1);
        play_flag = 1;
    }
    return i;
}

int Sound::stop_all() {
    if (!silent) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    play_flag = 0;
    return 1;
}

int Sound::pause_all() {
    if (!silent) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
    play_flag = 0;
    return 1;
}

int Sound::resume_all() {
    if (!silent) {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
    play_flag = 1;
    return 1;
}

void Sound::apply_volume() {
    music_volume = effects_volume = volume;
    if (silent) return;
    Mix_Volume(-1, volume);
    Mix_VolumeMusic(volume);
}

void Sound::raise_volume() {
    if (volume > 127) return;
    volume += 10;
    if (volume > MIX_MAX_VOLUME) volume = MIX_MAX_VOLUME;
    apply_volume();
}

void Sound::lower_volume() {
    volume -= 10;
    if (volume < 0) volume = 0;
    apply_volume();
}

void Sound::set_volume(int v) {
    if (v < 0 || v > MIX_MAX_VOLUME) return;
    volume = v;
    apply_volume();
}

void Sound::set_music_volume(int v) {
    if (v < 0 || v > MIX_MAX_VOLUME) return;
    music_volume = v;
    if (!silent) Mix_VolumeMusic(v);
}

void Sound::set_effects_volume(int v) {
    if (v < 0 || v > MIX_MAX_VOLUME) return;
    effects_volume = v;
    // Every channel, so every sample slot.
    if (!silent) Mix_Volume(-1, v);
}

int Sound::get_num_samples() const { return NUM_SAMPLES; }

std::string Sound::get_sample_name(int i) const {
    if (i < 0 || i >= NUM_SAMPLES) return "";
    return sfx_name[i];
}

int Sound::is_sample_loaded(int i) const {
    if (i < 0 || i >= NUM_SAMPLES) return 0;
    return sfx_loaded[i];
}

Mix_Chunk* Sound::get_sample(int i) const {
    if (i < 0 || i >= NUM_SAMPLES) return nullptr;
    return sfx[i].get();
}

const std::string& Sound::get_bgm_name() const { return bgm_name; }
int Sound::is_bgm_loaded() const { return bgm_loaded; }
Mix_Music* Sound::get_bgm() const { return bgm.get(); }
int Sound::get_play_flag() const { return play_flag; }
int Sound::get_volume() const { return volume; }
int Sound::get_music_volume() const { return music_volume; }
int Sound::get_effects_volume() const { return effects_volume; }
