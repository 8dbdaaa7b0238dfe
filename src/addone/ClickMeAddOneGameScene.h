#pragma once
// The scene of the click-plus-one game. The Java part's back key reaches the running scene, not
// its layers, so this scene hands it to the game layer, which handles the keys it listens for
// itself.
#include "shell/CBaseScene.h"

class ClickMeAddOneGameScene : public CBaseScene {
public:
    ENGINE_CREATE_FUNC(ClickMeAddOneGameScene)
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};
