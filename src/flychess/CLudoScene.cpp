/*
 * Hosts the one game layer of the Ludo variant and makes the back key close whatever lies on top
 * of the board. The key handler finds the layer and its dialogs by node name, guide first, then
 * pause, then remove, and goes to the start menu when none of them is there.
 */
#include "flychess/CLudoScene.h"

#include "flychess/CLudoLayer.h"
#include "flychess/CRemoveLayer.h"
#include "flychess/FlyChessHome.h"
#include "shell/SceneRegistry.h"

CLudoScene* CLudoScene::create() { return engine::createInstance<CLudoScene>(); }

bool CLudoScene::init() {
    if (!CBaseScene::init()) return false;
    CLudoLayer* layer = CLudoLayer::create();
    if (!layer) return false;
    addChild(layer, 1);
    listenForKeyReleases();
    return true;
}

CLudoLayer* CLudoScene::GetGameLayer() const { return dynamic_cast<CLudoLayer*>(getChildByName("LudoLayerName")); }

void CLudoScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    if (CLudoLayer* layer = GetGameLayer()) {
        // The guide closes as its own close does, and counts as seen.
        engine::Node* guide = layer->getChildByName("LudoGuide");
        if (guide && guide->isVisible()) {
            guide->setVisible(false);
            layer->GuideCb();
            return;
        }
        if (engine::Node* pause = layer->getChildByName("PauseLayer")) {
            // The call-back runs first and may itself take the dialog out of the tree; this
            // reference keeps the pointer valid for the removal after it. Code 0 is
            // PAUSE_CONTINUE.
            engine::RefPtr<engine::Node> keep(pause);
            layer->PauseCb(0);
            pause->removeFromParent();
            return;
        }
        if (engine::Node* remove = layer->getChildByName("RemoveLayer")) {
            engine::RefPtr<engine::Node> keep(remove);
            layer->RemoveCb(CRemoveLayer::REMOVE_CANCEL, {});
            remove->removeFromParent();
            return;
        }
    }
    GoToStartMenu();
}

REGISTER_SCENE_FACTORY("CLudoScene", [] { return CLudoScene::create(); });
