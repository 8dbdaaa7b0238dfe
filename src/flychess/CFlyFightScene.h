#pragma once
// The scene of the fight variant: one CFlyFightLayer ("FightFlyLayerName") and the back key,
// which leaves for the start menu at once (the game is saved after every move).
#include "shell/CBaseScene.h"

class CFlyFightLayer;

class CFlyFightScene : public CBaseScene {
public:
    // The argument is not used. Null when the game screen cannot be built.
    static CFlyFightScene* create(int flag);

    using CBaseScene::init;
    virtual bool init(int flag);
    void EnterBackGround() override {}
    void EnterForeGround() override {}
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    CFlyFightLayer* GetGameLayer() const;
};
