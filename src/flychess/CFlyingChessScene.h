#pragma once
// The scene of the classic variant: one CFlyingChessLayer ("FlyChessLayer") and the back key.
#include "shell/CBaseScene.h"

class CFlyingChessLayer;

class CFlyingChessScene : public CBaseScene {
public:
    // Null when the game screen cannot be built (its layout is missing).
    static CFlyingChessScene* create();

    bool init() override;
    void EnterBackGround() override;
    void EnterForeGround() override;
    // Back or backspace: closes the guide, the pause dialog or a tip first; during a move the
    // screen leaves once the move is over, otherwise at once.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    CFlyingChessLayer* GetGameLayer() const;
};
