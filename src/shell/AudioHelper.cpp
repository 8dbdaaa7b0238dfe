/*
 * Forwards sound requests to the engine's one audio object, ignoring null file names.
 */
#include "shell/AudioHelper.h"

#include "engine/AudioEngine.h"

void AudioPlaySound(const char* file) {
    if (!file) return;
    engine::AudioEngine::getInstance()->playEffect(file, false);
}

void AudioPlayBgMusic(const char* file) {
    auto* audio = engine::AudioEngine::getInstance();
    // A different file does not replace music that is playing; stop the old music first to change
    // tracks.
    if (!file || audio->isBackgroundMusicPlaying()) return;
    audio->playBackgroundMusic(file, true);
}

void AudioStopBgMusic() {
    auto* audio = engine::AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic(false);
}

void AudioSetVolume(float volume) { engine::AudioEngine::getInstance()->setEffectsVolume(volume); }
