#pragma once
// The pass chooser of the hexagon cover puzzle for the level chosen last.
#include "shell/CBaseScene.h"

class ChoosePassLayer;

class ChoosePassScene : public CBaseScene {
public:
    ENGINE_CREATE_FUNC(ChoosePassScene)
    bool init() override;
    void update(float dt) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    ChoosePassLayer* passLayer() const { return m_layer; }

private:
    ChoosePassLayer* m_layer = nullptr;
};
