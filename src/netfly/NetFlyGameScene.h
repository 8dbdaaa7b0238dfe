#pragma once
// The scene of an online match: one NetFlyGameLayer ("net_fly_game_layer").
#include "shell/CBaseScene.h"

class NetFlyGameLayer;

class NetFlyGameScene : public CBaseScene {
public:
    static NetFlyGameScene* create();
    bool init() override;
    void EnterBackGround() override;
    void EnterForeGround() override;
    // Back or backspace: the platform's exit prompt; the desk is not left.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    NetFlyGameLayer* GetGameLayer() const;
};
