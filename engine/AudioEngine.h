#pragma once
// The engine's audio: background music and sound effects. Every call is recorded (see calls()) and
// the state it implies is kept, so tests can read what would be heard. Until openDevice() nothing
// is played (headless runs and most tests); once it is open, effects are mixed and music is played
// through SDL2's audio, decoded by SDL2_mixer from the files found through the search paths, and
// each sound that starts logs "AudioEngine: playing \"FILE\"". A sound file that is missing or
// does not decode logs one line (once per file) and plays nothing. Safe for any thread.
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    static AudioEngine* getInstance();

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // releaseData only matters on a device; the call is recorded the same.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Playing and not paused (as a device's player reports it).
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1

    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // The id of the new effect; ids start at 1 and are never reused within a run.
    unsigned int playEffect(const std::string& file, bool loop = false);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void stopEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);  // clamped to 0..1

    // Test reading. The record holds one line per call, the call's name and its arguments separated
    // by spaces: "playEffect sound/a.mp3", "playEffect sound/b.mp3 loop", "stopEffect 2",
    // "setEffectsVolume 0.5", "playBackgroundMusic music/bg.mp3 loop", "pauseBackgroundMusic".
    std::vector<std::string> calls() const;
    void clearCalls();
    // Effects started and not stopped (without a device they do not end on their own), and whether
    // each is paused.
    struct Effect {
        unsigned int id;
        std::string file;
        bool loop;
        bool paused;
    };
    std::vector<Effect> activeEffects() const;
    std::string backgroundMusicFile() const;  // "" when none is playing or paused
    // Back to the first state: nothing playing, full volumes, an empty record. The device stays
    // as it is.
    void reset();

    // Opens the sound device (SDL's audio subsystem and the mixer); false, with the reason in
    // *error, when there is none. Closing stops every sound and frees what was decoded.
    bool openDevice(std::string* error = nullptr);
    void closeDevice();
    bool isDeviceOpen() const;
    // What the mixer is doing (all zero while the device is closed).
    struct DeviceState {
        int effectsPlaying = 0;  // channels sounding, paused ones not counted
        int effectsPaused = 0;
        bool musicPlaying = false;  // playing and not paused
        bool musicPaused = false;
        float effectsVolume = 0.f;  // the mixer's channel volume, 0..1
        float musicVolume = 0.f;
    };
    DeviceState deviceState() const;

private:
    AudioEngine() = default;
};

}  // namespace engine
