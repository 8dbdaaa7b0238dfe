#pragma once
// Thin helpers over the engine's audio. They do not look at the sound or music switches; the
// callers do.

// Plays the effect once.
void AudioPlaySound(const char* file);
// Starts the file as looping background music unless music is already playing (which goes on).
void AudioPlayBgMusic(const char* file);
// Stops the background music when it plays (its data stays loaded).
void AudioStopBgMusic();
// The effects volume.
void AudioSetVolume(float volume);
