#pragma once
// The colour-path game's pass chooser scene: one GlimVaneChoosePassLayer; entering it switches
// the guide off, and the back key goes back to the level chooser.
#include "shell/CBaseScene.h"

class GlimVaneChoosePassScene : public CBaseScene {
public:
    ENGINE_CREATE_FUNC(GlimVaneChoosePassScene)
    bool init() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};
