#pragma once
// The set-up scene of the local aeroplane chess: one CSettingNewLayer and the back key.
#include "shell/CBaseScene.h"

class CSettingNewScene : public CBaseScene {
public:
    // Null when the set-up screen cannot be built (its layout is missing).
    static CSettingNewScene* create();

    bool init() override;
    // Back or backspace: closes the rate-to-unlock prompt when one is open, else leaves for the
    // start menu.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};
