#pragma once
// The scene of the Ludo variant: one CLudoLayer ("LudoLayerName") and the back key.
#include "shell/CBaseScene.h"

class CLudoLayer;

class CLudoScene : public CBaseScene {
public:
    // Null when the game screen cannot be built (its layout is missing).
    static CLudoScene* create();

    bool init() override;
    void EnterBackGround() override {}
    void EnterForeGround() override {}
    // Back or backspace: an open pause or remove dialog is closed first; otherwise the start menu.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    CLudoLayer* GetGameLayer() const;
};
