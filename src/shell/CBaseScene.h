#pragma once
// Base of every scene of the app: the app shell forwards the app's background and foreground
// changes and the back key through these three operations; all do nothing unless overridden.
// A scene that wants key events registers its own keyboard listener in its init
// (listenForKeyReleases).
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"

class CBaseScene : public engine::Scene {
public:
    CBaseScene();
    ~CBaseScene() override;
    bool init() override;

    virtual void EnterBackGround();
    virtual void EnterForeGround();
    // The back key from the Java part arrives with the back-key code and no event.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

protected:
    // Registers this scene's keyboard listener, which hands every released key to onKeyReleased.
    void listenForKeyReleases();
};
