/*
 * Keeps two views of sound under one mutex: a plain record of what the game asked for, and an
 * SDL_mixer device that exists only between openDevice() and closeDevice(). A public call on
 * sounds or volumes locks the shared State, appends its line to the record, updates the kept state
 * and then, if the device is open, drives the mixer. The mixer functions are looked up at run
 * time, so openDevice() has to succeed before any pointer in g_api is called. The helpers in the
 * unnamed namespace take no lock themselves and expect the caller to hold it. As the mutex is not
 * recursive, a public method must not call another one that locks.
 */
#include "engine/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Also the size of Device::channelEffect and the count given to Mix_AllocateChannels, so a channel
// number from the mixer can index that array.
constexpr int kChannels = 16;  // effects sounding at once; a further one is dropped

// The mixer side, used only while the device is open. Every call is made under the state's lock.
struct Device {
    // Set last in openDevice(), once the mixer is ready. Code that touches g_api tests it first.
    bool open = false;
    // Decoded effects by the file name the caller gave. The map owns the chunks: unloadEffect()
    // frees one, closeDevice() frees them all.
    std::map<std::string, Mix_Chunk*> chunks;
    // Shared by effects and music. A name in here is not tried again until closeDevice() replaces
    // the whole Device.
    std::set<std::string> failed;       // files that did not load, logged once each
    unsigned int channelEffect[kChannels] = {};  // the effect id last started on each channel
    // The reverse of channelEffect. An entry can outlast its sound, so channelOf() checks both
    // directions before it trusts one.
    std::map<unsigned int, int> effectChannel;
    Mix_Music* music = nullptr;
    // The file that music was loaded from, which stays set after a stop without release;
    // State::musicFile is the one asked for.
    std::string musicFile;
    std::vector<unsigned char> musicData;  // the mixer reads the music from here while it plays
};

// What the callers asked for, kept whether or not a device is open. Opening a device takes the
// volumes from here but does not start effects or music requested earlier.
struct State {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::map<unsigned int, AudioEngine::Effect> effects;
    // Not put back by reset(), so an id held from before a reset cannot name a later effect.
    unsigned int nextId = 1;
    float effectsVolume = 1.f;
    float musicVolume = 1.f;
    std::string musicFile;
    bool musicLoop = false;
    bool musicOn = false;  // started and not stopped
    bool musicPaused = false;
    Device device;
};

// Built on first use, which C++ makes thread-safe, so a call made during static initialisation
// elsewhere still finds a constructed mutex.
State& state() {
    static State s;
    return s;
}

float clampVolume(float v) { return v < 0.f ? 0.f : v > 1.f ? 1.f : v; }

// %g drops trailing zeros, so 1.0 is recorded as "1" and 0.5 as "0.5".
std::string volumeText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// SDL's audio and the mixer, loaded when the device is first opened: a headless run (and every
// test that plays no sound) never loads the sound libraries and their many dependencies.
struct Api {
    // Kept for the rest of the run, even after closeDevice(), because the pointers below lead into
    // this library.
    void* library = nullptr;
    bool loaded = false;
    // decltype takes each pointer's type from the SDL headers without calling or linking the
    // function. A new mixer call needs a field here and a matching load() line in loadApi().
    decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
    decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
    decltype(&::Mix_FreeMusic) Mix_FreeMusic = nullptr;
    decltype(&::Mix_GetChunk) Mix_GetChunk = nullptr;
    decltype(&::Mix_HaltChannel) Mix_HaltChannel = nullptr;
    decltype(&::Mix_HaltMusic) Mix_HaltMusic = nullptr;
    decltype(&::Mix_Init) Mix_Init = nullptr;
    decltype(&::Mix_LoadMUS_RW) Mix_LoadMUS_RW = nullptr;
    decltype(&::Mix_LoadWAV_RW) Mix_LoadWAV_RW = nullptr;
    decltype(&::Mix_OpenAudio) Mix_OpenAudio = nullptr;
    decltype(&::Mix_Pause) Mix_Pause = nullptr;
    decltype(&::Mix_PauseMusic) Mix_PauseMusic = nullptr;
    decltype(&::Mix_Paused) Mix_Paused = nullptr;
    decltype(&::Mix_PausedMusic) Mix_PausedMusic = nullptr;
    decltype(&::Mix_PlayChannelTimed) Mix_PlayChannelTimed = nullptr;
    decltype(&::Mix_PlayMusic) Mix_PlayMusic = nullptr;
    decltype(&::Mix_Playing) Mix_Playing = nullptr;
    decltype(&::Mix_PlayingMusic) Mix_PlayingMusic = nullptr;
    decltype(&::Mix_Quit) Mix_Quit = nullptr;
    decltype(&::Mix_Resume) Mix_Resume = nullptr;
    decltype(&::Mix_ResumeMusic) Mix_ResumeMusic = nullptr;
    decltype(&::Mix_Volume) Mix_Volume = nullptr;
    decltype(&::Mix_VolumeMusic) Mix_VolumeMusic = nullptr;
    decltype(&::SDL_GetError) SDL_GetError = nullptr;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
    decltype(&::SDL_RWFromConstMem) SDL_RWFromConstMem = nullptr;
};
Api g_api;

// Fills one pointer of g_api and tells whether the symbol was found; the pointer is null when it
// was not.
template <typename F>
bool resolve(void* library, F& fn, const char* name) {
    fn = reinterpret_cast<F>(dlsym(library, name));
    return fn != nullptr;
}

// Returns at once after the first success. After a failure the next call tries again, reusing the
// library handle if dlopen had already worked.
bool loadApi(std::string* error) {
    if (g_api.loaded) return true;
    // RTLD_NOW makes unresolved symbols fail here, where an error can be returned, and not in the
    // middle of playback.
    if (!g_api.library) g_api.library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!g_api.library) {
        if (error) *error = std::string("no SDL2_mixer: ") + dlerror();
        return false;
    }
    bool ok = true;
    // resolve() stands before "&& ok" so that it still runs after an earlier failure; one missing
    // symbol leaves ok false for good.
    auto load = [&](auto& fn, const char* name) { ok = resolve(g_api.library, fn, name) && ok; };
    {
        load(g_api.Mix_AllocateChannels, "Mix_AllocateChannels");
        load(g_api.Mix_CloseAudio, "Mix_CloseAudio");
        load(g_api.Mix_FreeChunk, "Mix_FreeChunk");
        load(g_api.Mix_FreeMusic, "Mix_FreeMusic");
        load(g_api.Mix_GetChunk, "Mix_GetChunk");
        load(g_api.Mix_HaltChannel, "Mix_HaltChannel");
        load(g_api.Mix_HaltMusic, "Mix_HaltMusic");
        load(g_api.Mix_Init, "Mix_Init");
        load(g_api.Mix_LoadMUS_RW, "Mix_LoadMUS_RW");
        load(g_api.Mix_LoadWAV_RW, "Mix_LoadWAV_RW");
        load(g_api.Mix_OpenAudio, "Mix_OpenAudio");
        load(g_api.Mix_Pause, "Mix_Pause");
        load(g_api.Mix_PauseMusic, "Mix_PauseMusic");
        load(g_api.Mix_Paused, "Mix_Paused");
        load(g_api.Mix_PausedMusic, "Mix_PausedMusic");
        load(g_api.Mix_PlayChannelTimed, "Mix_PlayChannelTimed");
        load(g_api.Mix_PlayMusic, "Mix_PlayMusic");
        load(g_api.Mix_Playing, "Mix_Playing");
        load(g_api.Mix_PlayingMusic, "Mix_PlayingMusic");
        load(g_api.Mix_Quit, "Mix_Quit");
        load(g_api.Mix_Resume, "Mix_Resume");
        load(g_api.Mix_ResumeMusic, "Mix_ResumeMusic");
        load(g_api.Mix_Volume, "Mix_Volume");
        load(g_api.Mix_VolumeMusic, "Mix_VolumeMusic");
        // The SDL functions are found through the mixer's handle too, since dlsym also searches
        // the libraries that the handle's library depends on.
        load(g_api.SDL_GetError, "SDL_GetError");
        load(g_api.SDL_InitSubSystem, "SDL_InitSubSystem");
        load(g_api.SDL_QuitSubSystem, "SDL_QuitSubSystem");
        load(g_api.SDL_RWFromConstMem, "SDL_RWFromConstMem");
    }
    if (!ok && error) *error = "SDL2_mixer lacks a function the engine uses";
    g_api.loaded = ok;
    return ok;
}

// Maps 0..1 to the mixer's 0..128, rounded to the nearest step: 0.5 gives 64, and 0.3 gives 38.4,
// so 38. Expects a volume that is already clamped.
int mixVolume(float v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f); }

// Logs once per file why it plays nothing.
void failOnce(Device& d, const std::string& file, const char* why) {
    if (d.failed.insert(file).second) log("AudioEngine: %s sound \"%s\"", why, file.c_str());
}

// Returns the decoded effect from the cache, or reads and decodes it on first use. Null means the
// file failed now or earlier. The chunk stays owned by the cache, so callers must not free it.
Mix_Chunk* loadChunk(Device& d, const std::string& file) {
    auto it = d.chunks.find(file);
    if (it != d.chunks.end()) return it->second;
    if (d.failed.count(file)) return nullptr;
    std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(file);
    if (data.empty()) {
        failOnce(d, file, "missing");
        return nullptr;
    }
    // The final 1 has the mixer close the SDL_RWops. Decoding copies the samples into the chunk,
    // so data may go away when this function returns, unlike the music's bytes.
    Mix_Chunk* chunk = g_api.Mix_LoadWAV_RW(g_api.SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
    if (!chunk) {
        failOnce(d, file, "undecodable");
        return nullptr;
    }
    d.chunks[file] = chunk;
    return chunk;
}

// The channel an effect still owns, or -1 once it ended or another effect took the channel.
int channelOf(const Device& d, unsigned int id) {
    auto it = d.effectChannel.find(id);
    if (it == d.effectChannel.end() || d.channelEffect[it->second] != id) return -1;
    return it->second;
}

// Does the device half of playEffect(). Each early return leaves the effect silent, while its id
// and its entry in State::effects stand.
void startEffect(State& s, unsigned int id, const std::string& file, bool loop) {
    Device& d = s.device;
    if (!d.open) return;
    Mix_Chunk* chunk = loadChunk(d, file);
    if (!chunk) return;
    // The first -1 asks for any free channel, the loop count is -1 for endless or 0 for a single
    // play, and the last -1 sets no time limit. The result is -1 when all channels are busy.
    int channel = g_api.Mix_PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0 || channel >= kChannels) return;
    // The channel is known only once the sound has started, so its volume is set afterwards.
    g_api.Mix_Volume(channel, mixVolume(s.effectsVolume));
    d.channelEffect[channel] = id;
    d.effectChannel[id] = channel;
    log("AudioEngine: playing \"%s\"", file.c_str());
}

// The order matters: the music is halted, then freed, and only then are its bytes dropped, because
// the mixer reads from musicData for as long as the music exists. Does nothing when no music is
// loaded.
void freeMusic(Device& d) {
    if (!d.music) return;
    g_api.Mix_HaltMusic();
    g_api.Mix_FreeMusic(d.music);
    d.music = nullptr;
    d.musicFile.clear();
    d.musicData.clear();
}

// Starts the music from its beginning. The same file again reuses the loaded music; another file
// frees the old one first, so at most one is held. When loading fails the old music is already
// gone and nothing plays.
void startMusic(State& s, const std::string& file, bool loop) {
    Device& d = s.device;
    if (!d.open) return;
    g_api.Mix_HaltMusic();
    if (d.musicFile != file || !d.music) {
        freeMusic(d);
        if (d.failed.count(file)) return;
        d.musicData = FileUtils::getInstance()->getDataFromFile(file);
        if (d.musicData.empty()) {
            failOnce(d, file, "missing");
            return;
        }
        // The mixer streams from this buffer, so musicData must not be changed or resized until
        // freeMusic() has run.
        d.music = g_api.Mix_LoadMUS_RW(g_api.SDL_RWFromConstMem(d.musicData.data(), static_cast<int>(d.musicData.size())), 1);
        if (!d.music) {
            d.musicData.clear();
            failOnce(d, file, "undecodable");
            return;
        }
        d.musicFile = file;
    }
    g_api.Mix_VolumeMusic(mixVolume(s.musicVolume));
    // Here the count is the number of plays, so 1 means once and -1 means endless, where an
    // effect's count is the number of repeats.
    if (g_api.Mix_PlayMusic(d.music, loop ? -1 : 1) == 0) log("AudioEngine: playing \"%s\"", file.c_str());
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

// Only recorded; the file is read when startMusic() needs it.
void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("preloadBackgroundMusic " + file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("playBackgroundMusic " + file + (loop ? " loop" : ""));
    // The kept state is set before the device is tried, so it reads the same without a device or
    // when the file cannot be played.
    s.musicFile = file;
    s.musicLoop = loop;
    s.musicOn = true;
    s.musicPaused = false;
    startMusic(s, file, loop);
}

// Without releaseData the loaded music stays in the device, and playing the same file again skips
// reading and decoding.
void AudioEngine::stopBackgroundMusic(bool releaseData) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back(releaseData ? "stopBackgroundMusic release" : "stopBackgroundMusic");
    s.musicOn = false;
    s.musicPaused = false;
    s.musicFile.clear();
    if (s.device.open) {
        g_api.Mix_HaltMusic();
        if (releaseData) freeMusic(s.device);
    }
}

void AudioEngine::pauseBackgroundMusic() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("pauseBackgroundMusic");
    // Guarded so that a pause with no music on does not leave a paused flag behind.
    if (s.musicOn) s.musicPaused = true;
    if (s.device.open) g_api.Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("resumeBackgroundMusic");
    s.musicPaused = false;
    if (s.device.open) g_api.Mix_ResumeMusic();
}

// Answers from the kept flags; deviceState() is the one that asks the mixer.
bool AudioEngine::isBackgroundMusicPlaying() const {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.musicOn && !s.musicPaused;
}

float AudioEngine::getBackgroundMusicVolume() const {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.musicVolume;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.musicVolume = clampVolume(volume);
    // Records the clamped value: a call with 1.5 is logged as "setBackgroundMusicVolume 1".
    s.calls.push_back("setBackgroundMusicVolume " + volumeText(s.musicVolume));
    if (s.device.open) g_api.Mix_VolumeMusic(mixVolume(s.musicVolume));
}

void AudioEngine::preloadEffect(const std::string& file) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("preloadEffect " + file);
    if (s.device.open) loadChunk(s.device, file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("unloadEffect " + file);
    if (!s.device.open) return;
    auto it = s.device.chunks.find(file);
    if (it == s.device.chunks.end()) return;
    // Channels holding this chunk are halted before it is freed, so none goes on reading released
    // memory.
    for (int channel = 0; channel < kChannels; ++channel)
        if (g_api.Mix_GetChunk(channel) == it->second) g_api.Mix_HaltChannel(channel);
    g_api.Mix_FreeChunk(it->second);
    s.device.chunks.erase(it);
}

// The id is taken and the effect recorded before the device is tried, so the caller gets a usable
// id even when nothing sounds.
unsigned int AudioEngine::playEffect(const std::string& file, bool loop) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("playEffect " + file + (loop ? " loop" : ""));
    unsigned int id = s.nextId++;
    s.effects[id] = Effect{id, file, loop, false};
    startEffect(s, id, file, loop);
    return id;
}

void AudioEngine::pauseEffect(unsigned int id) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("pauseEffect " + std::to_string(id));
    auto it = s.effects.find(id);
    if (it != s.effects.end()) it->second.paused = true;
    if (s.device.open) {
        int channel = channelOf(s.device, id);
        if (channel >= 0) g_api.Mix_Pause(channel);
    }
}

void AudioEngine::resumeEffect(unsigned int id) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("resumeEffect " + std::to_string(id));
    auto it = s.effects.find(id);
    if (it != s.effects.end()) it->second.paused = false;
    if (s.device.open) {
        int channel = channelOf(s.device, id);
        if (channel >= 0) g_api.Mix_Resume(channel);
    }
}

void AudioEngine::stopEffect(unsigned int id) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("stopEffect " + std::to_string(id));
    s.effects.erase(id);
    if (s.device.open) {
        // The channel is looked up before the entry is erased, since channelOf() finds it through
        // effectChannel.
        int channel = channelOf(s.device, id);
        if (channel >= 0) g_api.Mix_HaltChannel(channel);
        s.device.effectChannel.erase(id);
    }
}

void AudioEngine::pauseAllEffects() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("pauseAllEffects");
    for (auto& e : s.effects) e.second.paused = true;
    // Channel -1 stands for all channels at once, as in the other calls on all effects.
    if (s.device.open) g_api.Mix_Pause(-1);
}

void AudioEngine::resumeAllEffects() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("resumeAllEffects");
    for (auto& e : s.effects) e.second.paused = false;
    if (s.device.open) g_api.Mix_Resume(-1);
}

void AudioEngine::stopAllEffects() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("stopAllEffects");
    s.effects.clear();
    if (s.device.open) {
        g_api.Mix_HaltChannel(-1);
        s.device.effectChannel.clear();
    }
}

float AudioEngine::getEffectsVolume() const {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.effectsVolume;
}

void AudioEngine::setEffectsVolume(float volume) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.effectsVolume = clampVolume(volume);
    s.calls.push_back("setEffectsVolume " + volumeText(s.effectsVolume));
    if (s.device.open) g_api.Mix_Volume(-1, mixVolume(s.effectsVolume));
}

std::vector<std::string> AudioEngine::calls() const {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls;
}

void AudioEngine::clearCalls() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.clear();
}

std::vector<AudioEngine::Effect> AudioEngine::activeEffects() const {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Returns copies, in order of id and so of starting, as the map is sorted by its key.
    std::vector<Effect> out;
    for (const auto& e : s.effects) out.push_back(e.second);
    return out;
}

std::string AudioEngine::backgroundMusicFile() const {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.musicOn ? s.musicFile : std::string();
}

// Leaves the cached chunks and the list of failed files alone, so a file that failed before stays
// silent until the device is closed.
void AudioEngine::reset() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.clear();
    s.effects.clear();
    s.effectsVolume = 1.f;
    s.musicVolume = 1.f;
    s.musicFile.clear();
    s.musicLoop = false;
    s.musicOn = false;
    s.musicPaused = false;
    if (s.device.open) {
        g_api.Mix_HaltChannel(-1);
        g_api.Mix_Volume(-1, MIX_MAX_VOLUME);
        s.device.effectChannel.clear();
        freeMusic(s.device);
        g_api.Mix_VolumeMusic(MIX_MAX_VOLUME);
    }
}

// Sets up in layers: library, SDL audio, mixer, channels. A failure undoes the layers already
// started, in reverse order, so a later call can start afresh. Returns true at once when the
// device is already open.
bool AudioEngine::openDevice(std::string* error) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.device.open) return true;
    if (!loadApi(error)) return false;
    if (g_api.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("SDL audio: ") + g_api.SDL_GetError();
        return false;
    }
    g_api.Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // 44100 Hz, signed 16-bit, stereo, in blocks of 1024 frames, which is about 23 ms of sound
    // each.
    if (g_api.Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The mixer reports errors through SDL's own error text. It is copied before the shutdown
        // calls below, which could replace it.
        if (error) *error = std::string("mixer: ") + g_api.SDL_GetError();
        g_api.Mix_Quit();
        g_api.SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g_api.Mix_AllocateChannels(kChannels);
    // Carries over volumes that were set while no device was open.
    g_api.Mix_Volume(-1, mixVolume(s.effectsVolume));
    g_api.Mix_VolumeMusic(mixVolume(s.musicVolume));
    s.device.open = true;
    return true;
}

// Music and chunks are freed while the mixer is still open, and then the layers close in the
// reverse order of openDevice(). The record and the kept state are left untouched.
void AudioEngine::closeDevice() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    Device& d = s.device;
    if (!d.open) return;
    g_api.Mix_HaltChannel(-1);
    freeMusic(d);
    for (auto& c : d.chunks) g_api.Mix_FreeChunk(c.second);
    // Drops the freed pointers, forgets the failed files and sets open back to false in one step.
    d = Device();
    g_api.Mix_CloseAudio();
    g_api.Mix_Quit();
    g_api.SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioEngine::isDeviceOpen() const {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.device.open;
}

AudioEngine::DeviceState AudioEngine::deviceState() const {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    DeviceState out;
    if (!s.device.open) return out;
    out.effectsPaused = g_api.Mix_Paused(-1);
    // Mix_Playing also counts paused channels, so they are taken off: 3 playing with 1 paused
    // gives 2. The music flags below are separated in the same way.
    out.effectsPlaying = g_api.Mix_Playing(-1) - out.effectsPaused;
    out.musicPaused = g_api.Mix_PausedMusic() != 0;
    out.musicPlaying = g_api.Mix_PlayingMusic() != 0 && !out.musicPaused;
    // A volume of -1 only queries. Channel 0 can answer for all of them because the effects volume
    // is set on every channel alike; 64 of 128 reads back as 0.5.
    out.effectsVolume = static_cast<float>(g_api.Mix_Volume(0, -1)) / MIX_MAX_VOLUME;
    out.musicVolume = static_cast<float>(g_api.Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME;
    return out;
}

}  // namespace engine
