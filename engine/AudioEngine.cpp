#include "engine/AudioEngine.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::map<unsigned int, AudioEngine::Effect> effects;
    unsigned int nextId = 1;
    float effectsVolume = 1.f;
    float musicVolume = 1.f;
    std::string musicFile;
    bool musicLoop = false;
    bool musicOn = false;  // started and not stopped
    bool musicPaused = false;
};

State& state() {
    static State s;
    return s;
}

float clampVolume(float v) { return v < 0.f ? 0.f : v > 1.f ? 1.f : v; }

std::string volumeText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("preloadBackgroundMusic " + file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("playBackgroundMusic " + file + (loop ? " loop" : ""));
    s.musicFile = file;
    s.musicLoop = loop;
    s.musicOn = true;
    s.musicPaused = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back(releaseData ? "stopBackgroundMusic release" : "stopBackgroundMusic");
    s.musicOn = false;
    s.musicPaused = false;
    s.musicFile.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("pauseBackgroundMusic");
    if (s.musicOn) s.musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("resumeBackgroundMusic");
    s.musicPaused = false;
}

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
    s.calls.push_back("setBackgroundMusicVolume " + volumeText(s.musicVolume));
}

void AudioEngine::preloadEffect(const std::string& file) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("preloadEffect " + file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("unloadEffect " + file);
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("playEffect " + file + (loop ? " loop" : ""));
    unsigned int id = s.nextId++;
    s.effects[id] = Effect{id, file, loop, false};
    return id;
}

void AudioEngine::pauseEffect(unsigned int id) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("pauseEffect " + std::to_string(id));
    auto it = s.effects.find(id);
    if (it != s.effects.end()) it->second.paused = true;
}

void AudioEngine::resumeEffect(unsigned int id) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("resumeEffect " + std::to_string(id));
    auto it = s.effects.find(id);
    if (it != s.effects.end()) it->second.paused = false;
}

void AudioEngine::stopEffect(unsigned int id) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("stopEffect " + std::to_string(id));
    s.effects.erase(id);
}

void AudioEngine::pauseAllEffects() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("pauseAllEffects");
    for (auto& e : s.effects) e.second.paused = true;
}

void AudioEngine::resumeAllEffects() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("resumeAllEffects");
    for (auto& e : s.effects) e.second.paused = false;
}

void AudioEngine::stopAllEffects() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back("stopAllEffects");
    s.effects.clear();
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
    std::vector<Effect> out;
    for (const auto& e : s.effects) out.push_back(e.second);
    return out;
}

std::string AudioEngine::backgroundMusicFile() const {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.musicOn ? s.musicFile : std::string();
}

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
}

}  // namespace engine
