/*
 * Puts the play layer in the scene under a fixed child name and finds it again by that name
 * whenever a key or an app event arrives. Pop-ups are looked up as named children of the scene as
 * well, so the names present decide what the back key does and whether the game clock may run
 * again after a return to the foreground.
 */
#include "pathlink/GlimVaneGameScene.h"

#include "engine/Director.h"
#include "pathlink/GlimVaneChoosePassScene.h"
#include "pathlink/GlimVaneGameLayer.h"
#include "shell/SceneRegistry.h"

GlimVaneGameScene* GlimVaneGameScene::createScene() {
    GlimVaneGameScene* scene = create();
    if (scene) scene->setTag(1);
    return scene;
}

bool GlimVaneGameScene::init() {
    if (!CBaseScene::init()) return false;
    GlimVaneGameLayer* layer = GlimVaneGameLayer::create();
    if (!layer) return false;
    layer->setTag(0);
    addChild(layer, 1, GlimVaneGameLayer::kName);
    listenForKeyReleases();
    return true;
}

GlimVaneGameLayer* GlimVaneGameScene::getGameLayer() const {
    return dynamic_cast<GlimVaneGameLayer*>(getChildByName(GlimVaneGameLayer::kName));
}

void GlimVaneGameScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    using K = engine::EventKeyboard::KeyCode;
    if (code != K::KEY_BACK && code != K::KEY_ESCAPE && code != K::KEY_BACKSPACE) return;
    // One press closes one pop-up, the first found in this order, and restarts the game clock. The
    // end pop-up is not listed, so a press while it shows goes on to the pass chooser.
    for (const char* name : {GlimVaneGameLayer::kStopLayer, GlimVaneGameLayer::kShopLayer, GlimVaneGameLayer::kHintLayer}) {
        if (engine::Node* popup = getChildByName(name)) {
            popup->removeFromParent();
            if (GlimVaneGameLayer* layer = getGameLayer()) layer->continueGameTime();
            return;
        }
    }
    if (GlimVaneChoosePassScene* passes = GlimVaneChoosePassScene::create())
        engine::Director::getInstance()->replaceScene(passes);
}

void GlimVaneGameScene::EnterBackGround() {
    if (GlimVaneGameLayer* layer = getGameLayer()) {
        layer->stopWriteTime();
        layer->stopGameTime();
    }
}

void GlimVaneGameScene::EnterForeGround() {
    GlimVaneGameLayer* layer = getGameLayer();
    if (!layer) return;
    // The write clock resumes even under a pop-up, while the game clock below stays stopped as
    // long as one of the four is open.
    layer->continueWriteTime();
    for (const char* name : {GlimVaneGameLayer::kStopLayer, GlimVaneGameLayer::kShopLayer, GlimVaneGameLayer::kHintLayer,
                             GlimVaneGameLayer::kEndLayer})
        if (getChildByName(name)) return;
    layer->continueGameTime();
}

REGISTER_SCENE_FACTORY("GlimVaneGameScene", [] { return GlimVaneGameScene::createScene(); });
