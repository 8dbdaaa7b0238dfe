#pragma once
// The colour-path game's level chooser scene, opened by the start menu: one
// GlimVaneChooseLevelLayer; the back key goes back to the start menu.
#include "shell/CBaseScene.h"

class GlimVaneChooseLevelScene : public CBaseScene {
public:
    ENGINE_CREATE_FUNC(GlimVaneChooseLevelScene)
    bool init() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};
