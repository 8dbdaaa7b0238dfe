/*
 * Hosts one level layer and sends back, escape and backspace to a fresh start scene. Key releases
 * are asked for after the layer is in place, and init fails without it.
 */
#include "pathlink/GlimVaneChooseLevelScene.h"

#include "engine/Director.h"
#include "pathlink/GlimVaneChooseLevelLayer.h"
#include "shell/CStartScene.h"
#include "shell/SceneRegistry.h"

bool GlimVaneChooseLevelScene::init() {
    if (!CBaseScene::init()) return false;
    GlimVaneChooseLevelLayer* layer = GlimVaneChooseLevelLayer::create();
    if (!layer) return false;
    addChild(layer, 2);
    listenForKeyReleases();
    return true;
}

void GlimVaneChooseLevelScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    using K = engine::EventKeyboard::KeyCode;
    // Other keys are ignored; a start scene that can't be created leaves this one showing.
    if (code != K::KEY_BACK && code != K::KEY_ESCAPE && code != K::KEY_BACKSPACE) return;
    if (CStartScene* start = CStartScene::create()) engine::Director::getInstance()->replaceScene(start);
}

REGISTER_SCENE_FACTORY("GlimVaneChooseLevelScene", [] { return GlimVaneChooseLevelScene::create(); });
