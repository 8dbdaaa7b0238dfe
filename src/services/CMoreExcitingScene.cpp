/*
 * Wraps the app-list layer in a scene and registers a factory for it, so that the page can be
 * opened by name.
 */
#include "services/CMoreExcitingScene.h"

#include "services/CMoreExcitingLayer.h"
#include "shell/SceneRegistry.h"

CMoreExcitingScene* CMoreExcitingScene::create(int unused, std::function<void()> onBack) {
    return engine::createInstance<CMoreExcitingScene>(unused, std::move(onBack));
}

bool CMoreExcitingScene::init(int unused, std::function<void()> onBack) {
    if (!CBaseScene::init()) return false;
    // Without its database the page has no layer and stays empty.
    if (CMoreExcitingLayer* layer = CMoreExcitingLayer::create(unused, std::move(onBack))) addChild(layer);
    return true;
}

// With a null callback, going back pops the scene.
REGISTER_SCENE_FACTORY("CMoreExcitingScene", [] { return CMoreExcitingScene::create(0, nullptr); });
