/*
 * Puts a CBallCashGift layer into a scene of its own, which is reached by the registered factory
 * or by a menu item made with createGiftBtn.
 */
#include "services/ComCashGiftScene.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "services/CBallCashGift.h"
#include "shell/SceneRegistry.h"

namespace ns_common {

ComCashGiftScene* ComCashGiftScene::create() { return engine::createInstance<ComCashGiftScene>(); }

bool ComCashGiftScene::init() {
    if (!CBaseScene::init()) return false;
    CBallCashGift* layer = CBallCashGift::create(getLocalZOrder() + 1);
    // A layer that could not be created does not fail init; the scene then opens without it.
    if (layer) addChild(layer, getLocalZOrder() + 1);
    listenForKeyReleases();
    return true;
}

void ComCashGiftScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}

void ComCashGiftScene::createGiftBtn(engine::Node* parent, const engine::Vec2& position, int z, const char* picture) {
    engine::Application* app = engine::Application::getInstance();
    // On another platform, or with no parent or picture, the call quietly adds nothing.
    if (!parent || !picture || !app || static_cast<int>(app->getTargetPlatform()) != 1) return;
    engine::MenuItemImage* item =
        engine::MenuItemImage::create(picture, picture, [](engine::Ref* sender) { CashGiftCallback(sender); });
    engine::Menu* menu = engine::Menu::createWithItem(item);
    menu->setPosition(position);
    parent->addChild(menu, z);
}

void ComCashGiftScene::CashGiftCallback(engine::Ref*) {
    // Pushing keeps the current scene on the stack, so a pop returns to it.
    engine::Director::getInstance()->pushScene(ComCashGiftScene::create());
}

}  // namespace ns_common

REGISTER_SCENE_FACTORY("ComCashGiftScene", [] { return ns_common::ComCashGiftScene::create(); });
