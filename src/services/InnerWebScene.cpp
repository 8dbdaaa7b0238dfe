/*
 * Builds the page in init and leaves it by popping the scene from the director's stack, so the
 * page has to be pushed on top of another scene. The web layer is found by its name: a caller asks
 * for the child kWebLayerName and gives it to the web view as its place.
 */
#include "services/InnerWebScene.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/ui/Button.h"
#include "shell/SceneRegistry.h"

namespace ns_common {

const char* const InnerWebScene::kWebLayerName = "weblayer";

namespace {
const char* const kClosePicture = "update_info/no.png";
const float kMargin = 10;
const int kCloseZ = 10;
const int kWebLayerZ = 1;
}  // namespace

InnerWebScene* InnerWebScene::create() { return engine::createInstance<InnerWebScene>(); }

bool InnerWebScene::init() {
    if (!CBaseScene::init()) return false;
    setColor(engine::Color3B(0, 0, 0));
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::ui::Button* close = engine::ui::Button::create(kClosePicture);
    if (!close) return false;
    const engine::Size closeSize = close->getContentSize();
    close->setPosition(engine::Vec2(visible.width - closeSize.width / 2 - kMargin,
                                    visible.height - closeSize.height / 2 - kMargin));
    close->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { BtnCallBack(sender, type); });
    addChild(close, kCloseZ);

    // Ends exactly at the button's lower edge, so the web view does not cover the button. With a
    // visible height of 720 and a button 60 high, the button spans 650 to 710 and the layer 0 to
    // 650.
    engine::LayerColor* web =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), visible.width, visible.height - closeSize.height - kMargin);
    if (!web) return false;
    web->setName(kWebLayerName);
    web->setAnchorPoint(engine::Vec2(0, 0));
    web->setPosition(engine::Vec2(0, 0));
    addChild(web, kWebLayerZ);

    listenForKeyReleases();
    return true;
}

void InnerWebScene::BtnCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // One touch reports several event types; acting on ENDED alone pops one scene per tap.
    if (type == engine::ui::Widget::TouchEventType::ENDED) engine::Director::getInstance()->popScene();
}

void InnerWebScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        engine::Director::getInstance()->popScene();
}

}  // namespace ns_common

REGISTER_SCENE_FACTORY("InnerWebScene", [] { return ns_common::InnerWebScene::create(); });
