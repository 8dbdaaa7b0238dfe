/*
 * Plays chess effects subject to a stored switch, read again for each effect; a null name is
 * ignored.
 */
#include "flychess/FlyChessSound.h"

#include "engine/AudioEngine.h"
#include "engine/UserDefault.h"

bool IsFlychessSoundOn() {
    return engine::UserDefault::getInstance()->getIntegerForKey("FlychessSoundTag", 1) == 1;
}

void PlayFlychessEffect(const char* file) {
    if (file && IsFlychessSoundOn()) engine::AudioEngine::getInstance()->playEffect(file);
}
