#pragma once
// The tetromino scene: the control-layout page on the first run, then the game layer; the
// background and the back key act on whatever layer is open.
#include "shell/CBaseScene.h"

class CTetrisGame;

class CTetrisGameScene : public CBaseScene {
public:
    static CTetrisGameScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void EnterBackGround() override;
    void EnterForeGround() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    int playGameCallBack(engine::Node* node, int* code);
    CTetrisGame* getGameLayer() const;

private:
    void makeGameLayer();
};
