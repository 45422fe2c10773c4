// Music and sound samples over SDL_mixer. Samples are addressed by the file
// name they were loaded from; sample slot i always plays on mixing channel i.
#ifndef QUENDRIK_SOUND_H
#define QUENDRIK_SOUND_H

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

// The sample list the game reads at start-up, and the folder of its samples.
#define SAMPLELIST_FILE "data/sounds/samples/samplelist"
#define SAMPLE_DIR "data/sounds/samples/"

// The bank names of the samples a sample list names, in order: SAMPLE_DIR
// followed by every line that is neither empty nor a "#" comment. A list
// that cannot be opened names none.
std::vector<std::string> read_samplelist(const std::string& filename = SAMPLELIST_FILE);

class Sound {
  public:
    // An object with nothing: no device, no slots.
    Sound();
    // Opens the audio device (22050 Hz, signed 16-bit, stereo, 1024 frames)
    // with one mixing channel per slot; fails with status 2 when it cannot
    // (unless silent play is on: then there is no device).
    // Only the first object opens the device; a second one while the first
    // lives is left without slots.
    explicit Sound(int num_samples);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Replaces the music by a file (not started); fails with status 1 when it cannot be
    // loaded. Returns 1.
    int load_bgm(const std::string& name);
    // Loads a sample into the lowest free slot and returns the slot; fails with status 1
    // when the file cannot be loaded or every slot is taken.
    int load_sfx(const std::string& name);
    // 1 if music was loaded or any slot holds a sample.
    int get_status() const;
    // Starts the loaded music from its beginning, repeating forever.
    int play_bgm();
    // Plays, once, every slot named `name`, each on its own channel.
    // Returns the number of slots.
    int play_sample_name(const std::string& name);
    // Plays slot i once when it holds a sample. Returns i.
    int play_sample_number(int i);
    int stop_all();
    int pause_all();
    int resume_all();
    void raise_volume();
    void lower_volume();
    void set_volume(int v);
    // The music and the effects apart, each 0 to 128 on the mixer's scale;
    // a value outside changes nothing. The classic operations above set both.
    void set_music_volume(int v);
    void set_effects_volume(int v);

    int get_num_samples() const;
    // Name of slot i ("" for an empty slot or one past the bank).
    std::string get_sample_name(int i) const;
    int is_sample_loaded(int i) const;
    Mix_Chunk* get_sample(int i) const;
    const std::string& get_bgm_name() const;
    int is_bgm_loaded() const;
    Mix_Music* get_bgm() const;
    int get_play_flag() const;
    int get_volume() const;
    int get_music_volume() const;
    int get_effects_volume() const;

    // 1 while an object holds the audio device open.
    static int init_done;

    // Silent play (--no-sound): banks made from now on open no audio device
    // and play nothing. They still keep the names of their music and
    // samples, but load no files and never call the mixer.
    static void set_silent(bool on);

  private:
    // Ends the game through fatal_exit with `message` and `status`, the audio
    // device closed first (a failure anywhere ends the game at once).
    [[noreturn]] void fail(const std::string& message, int status);
    // Hands the volume to the mixer (not in silent play).
    void apply_volume();

    struct ChunkFree {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct MusicFree {
        void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
    };

    SDL_AudioSpec spec;
    int NUM_SAMPLES;
    std::unique_ptr<Mix_Music, MusicFree> bgm;
    std::vector<std::unique_ptr<Mix_Chunk, ChunkFree>> sfx;
    std::vector<std::string> sfx_name;
    std::vector<int> sfx_loaded;
    std::string bgm_name;
    int bgm_loaded;
    int play_flag;
    int volume;
    int music_volume;
    int effects_volume;
    int opened_device;
    bool silent;  // made while silent play was on
    static bool silent_play;
};

#endif
