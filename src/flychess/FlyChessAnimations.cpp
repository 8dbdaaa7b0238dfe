#include "flychess/FlyChessAnimations.h"

#include <cstdio>

#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "netfly/UserInfoManager.h"

const char* const FLY_DICE_ANI_NAME = "FlyChessDiceAniName";
const char* const FLY_DICE2_ANI_NAME = "FlyChessDice2AniName";
const char* const FLY_PENQI_ANI_NAME = "FlyChessPenqiAniName";

namespace {

const int kSkins = 11;

// A goods number (1-11) as a skin folder (0-10); the default skin for anything else.
int skinOf(int goodsType) {
    const int skin = UserInfoManager::GetInstance()->getCurUsingGoodsID(goodsType) - 1;
    return skin >= 0 && skin < kSkins ? skin : 0;
}

// The effect number of each dice skin (0: none) and the frame count of each effect.
const int kDiceEffect[kSkins] = {0, 0, 0, 0, 0, 0, 0, 2, 1, 4, 3};
const int kEffectFrames[5] = {0, 15, 15, 12, 13};

// Exhaust frames of each plane skin.
const int kExhaustFrames[kSkins] = {0, 1, 1, 1, 13, 7, 6, 0, 0, 0, 0};

std::string format(const char* pattern, int a, int b) {
    char text[128];
    snprintf(text, sizeof text, pattern, a, b);
    return text;
}

void loadDice(engine::AnimationCache* cache) {
    const int skin = skinOf(UserInfoManager::GOODS_TYPE_DICE);
    engine::Animation* roll = engine::Animation::create();
    char folder[32];
    snprintf(folder, sizeof folder, "dice/%d", skin);
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 4; ++k) {
            char file[96];
            snprintf(file, sizeof file, "%s/%s_%d.png", folder, "dice_Action", k);
            roll->addSpriteFrameWithFile(file);
        }
    }
    roll->setDelayPerUnit(0.1f);
    roll->setRestoreOriginalFrame(true);
    cache->addAnimation(roll, FLY_DICE_ANI_NAME);

    cache->removeAnimation(FLY_DICE2_ANI_NAME);
    const int effect = kDiceEffect[skin];
    if (effect == 0) return;
    const int frames = kEffectFrames[effect];
    engine::Animation* extra = engine::Animation::create();
    for (int k = 1; k <= frames; ++k) extra->addSpriteFrameWithFile(format("diceAnimation/%d/dice_anim_%d.png", effect, k));
    // One second in all, whatever the frame count.
    extra->setDelayPerUnit(1.0f / frames);
    cache->addAnimation(extra, FLY_DICE2_ANI_NAME);
}

void loadExhaust(engine::AnimationCache* cache) {
    const int skin = skinOf(UserInfoManager::GOODS_TYPE_PLANE);
    cache->removeAnimation(FLY_PENQI_ANI_NAME);
    const int frames = kExhaustFrames[skin];
    // A skin without exhaust frames gets no entry: an empty animation repeated for ever by the
    // moving plane would never take any time.
    if (frames == 0) return;
    engine::Animation* exhaust = engine::Animation::create();
    for (int k = 1; k <= frames; ++k) {
        char file[96];
        snprintf(file, sizeof file, "planeAnimation/%d/%s_%d.png", skin, "plane_anim", k);
        exhaust->addSpriteFrameWithFile(file);
    }
    exhaust->setDelayPerUnit(0.1f);
    exhaust->setRestoreOriginalFrame(true);
    cache->addAnimation(exhaust, FLY_PENQI_ANI_NAME);
}

}  // namespace

void LoadDiceAni() {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    loadDice(cache);
    loadExhaust(cache);
}
