#pragma once
// The level chooser of the hexagon cover puzzle, opened from the start menu.
#include "shell/CBaseScene.h"

class ChooseLevelScene : public CBaseScene {
public:
    ENGINE_CREATE_FUNC(ChooseLevelScene)
    bool init() override;
    void update(float dt) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};
