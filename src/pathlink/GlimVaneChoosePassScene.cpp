/*
 * Hosts one pass layer and clears the stored guide flag before creating it, so a pass started from
 * here is an ordinary game. init fails without the layer, and back, escape and backspace lead to a
 * fresh level scene.
 */
#include "pathlink/GlimVaneChoosePassScene.h"

#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "pathlink/GlimVaneChooseLevelScene.h"
#include "pathlink/GlimVaneChoosePassLayer.h"
#include "shell/SceneRegistry.h"

bool GlimVaneChoosePassScene::init() {
    if (!CBaseScene::init()) return false;
    // The layer's help button raises the flag again just before it opens the guide.
    engine::UserDefault::getInstance()->setBoolForKey("glim_vane_is_guide", false);
    GlimVaneChoosePassLayer* layer = GlimVaneChoosePassLayer::create();
    if (!layer) return false;
    addChild(layer, 2);
    listenForKeyReleases();
    return true;
}

void GlimVaneChoosePassScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    using K = engine::EventKeyboard::KeyCode;
    if (code != K::KEY_BACK && code != K::KEY_ESCAPE && code != K::KEY_BACKSPACE) return;
    if (GlimVaneChooseLevelScene* levels = GlimVaneChooseLevelScene::create())
        engine::Director::getInstance()->replaceScene(levels);
}

REGISTER_SCENE_FACTORY("GlimVaneChoosePassScene", [] { return GlimVaneChoosePassScene::create(); });
