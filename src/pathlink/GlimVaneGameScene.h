#pragma once
// The colour-path game's play scene: one GlimVaneGameLayer, the back key (closes an open pause,
// shop or hint offer first, else back to the pass chooser) and the app's background and
// foreground, which stop and resume the layer's clocks.
#include "shell/CBaseScene.h"

class GlimVaneGameLayer;

class GlimVaneGameScene : public CBaseScene {
public:
    ENGINE_CREATE_FUNC(GlimVaneGameScene)
    // A new scene with tag 1; null when it cannot be built.
    static GlimVaneGameScene* createScene();
    bool init() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    void EnterBackGround() override;
    void EnterForeGround() override;
    GlimVaneGameLayer* getGameLayer() const;
};
