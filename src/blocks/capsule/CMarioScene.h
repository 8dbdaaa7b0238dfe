#pragma once
// The capsule game's scene: the game layer; the background pauses it and the back key closes the
// pause layer or leaves for the start menu.
#include "shell/CBaseScene.h"

class CMarioLayer;

class CMarioScene : public CBaseScene {
public:
    static CMarioScene* create();
    bool init() override;
    void EnterBackGround() override;
    void EnterForeGround() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    CMarioLayer* getGameLayer() const;
};
