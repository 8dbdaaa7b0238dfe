/*
 * Passes a released key to the first child that is a ClickMeAddOneScene and ignores it without
 * one.
 */
#include "addone/ClickMeAddOneGameScene.h"

#include "addone/ClickMeAddOneScene.h"

void ClickMeAddOneGameScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    for (engine::Node* child : getChildren()) {
        if (auto* game = dynamic_cast<ClickMeAddOneScene*>(child)) {
            game->onKeyReleased(code, event);
            return;
        }
    }
}
