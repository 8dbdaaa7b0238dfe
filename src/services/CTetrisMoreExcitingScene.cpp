/*
 * Hosts the portrait recommended-apps layer in a scene and hands the back callback on to it.
 * Opening by name supplies an empty callback.
 */
#include "services/CTetrisMoreExcitingScene.h"

#include "services/CTetrisMoreExcitingLayer.h"
#include "shell/SceneRegistry.h"

CTetrisMoreExcitingScene* CTetrisMoreExcitingScene::create(std::function<void()> onBack) {
    return engine::createInstance<CTetrisMoreExcitingScene>(std::move(onBack));
}

bool CTetrisMoreExcitingScene::init() { return init(nullptr); }

bool CTetrisMoreExcitingScene::init(std::function<void()> onBack) {
    if (!CBaseScene::init()) return false;
    // A layer that cannot be created does not fail the scene, which then opens empty.
    if (CTetrisMoreExcitingLayer* layer = CTetrisMoreExcitingLayer::create(std::move(onBack))) addChild(layer);
    return true;
}

REGISTER_SCENE_FACTORY("CTetrisMoreExcitingScene", [] { return CTetrisMoreExcitingScene::create(nullptr); });
