/*
 * Supplies the do-nothing defaults for app scenes and an optional keyboard hookup.
 */
#include "shell/CBaseScene.h"

CBaseScene::CBaseScene() = default;

CBaseScene::~CBaseScene() = default;

bool CBaseScene::init() { return engine::Scene::init(); }

void CBaseScene::EnterBackGround() {}

void CBaseScene::EnterForeGround() {}

void CBaseScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}

void CBaseScene::listenForKeyReleases() {
    auto* listener = engine::EventListenerKeyboard::create();
    // The call is virtual, so a derived scene receives the key in its own override without
    // registering another handler.
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
