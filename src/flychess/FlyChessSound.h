#pragma once
// Sound effects of the local aeroplane chess: they play only while "FlychessSoundTag" is 1.

// Whether the chess sounds are on (the setting defaults to on).
bool IsFlychessSoundOn();
// Plays the effect when the sounds are on.
void PlayFlychessEffect(const char* file);
