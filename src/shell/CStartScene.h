#pragma once
// The app's first scene and its home: it holds the start menu, CStartLayer2. Every game goes
// home by replacing its scene with a new one.
#include "shell/CBaseScene.h"

class CStartScene : public CBaseScene {
public:
    // Null when the scene or its menu cannot be built.
    static CStartScene* create();

    CStartScene();
    ~CStartScene() override;
    bool init() override;
    void EnterBackGround() override;
    void EnterForeGround() override;
    // Back or backspace: closes the open help pages, else asks the player whether to leave.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};
