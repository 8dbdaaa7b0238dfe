#pragma once
// The falling colour-squares game's scene: the game layer and the back key.
#include "shell/CBaseScene.h"

class CFallSquareLayer;

class CFallSquareScene : public CBaseScene {
public:
    static CFallSquareScene* create();
    bool init() override;
    void EnterBackGround() override;
    void EnterForeGround() override;
    // Closes an open pause layer and resumes, else goes back to the start menu.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    virtual void ListenKeyKeyboard() { listenForKeyReleases(); }

    CFallSquareLayer* getLayer() const { return m_layer; }

private:
    CFallSquareLayer* m_layer = nullptr;
};
