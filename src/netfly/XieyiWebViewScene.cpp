/*
 * Lays out the agreement page in the layer's init and leaves it by one path, removeView. A touch
 * on the back button gets there through BackCallBack and gameCallBack; the escape or backspace key
 * gets there from the scene, which looks the layer up by the name set in init. The scene is also
 * registered by name, so it can be made from a string.
 */
#include "netfly/XieyiWebViewScene.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "netfly/NetFlySettings.h"
#include "shell/SceneRegistry.h"

float headHeight = 160.f;

REGISTER_SCENE_FACTORY("XieyiWebViewScene", [] { return XieyiWebViewScene::createScene(); });

XieyiWebViewLayer* XieyiWebViewLayer::create() { return engine::createInstance<XieyiWebViewLayer>(); }

XieyiWebViewLayer::~XieyiWebViewLayer() = default;

void XieyiWebViewLayer::onEnter() { engine::Layer::onEnter(); }

void XieyiWebViewLayer::onExit() { engine::Layer::onExit(); }

bool XieyiWebViewLayer::init() {
    if (!engine::Layer::init()) return false;
    setName("XieyiWebViewLayer");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), visible.width, visible.height));

    // The header's origin is its bottom left corner, so it is put headHeight below the top edge;
    // its children are placed relative to that corner.
    engine::LayerColor* header =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), visible.width, headHeight);
    header->setPosition(engine::Vec2(0, visible.height - headHeight));
    addChild(header);

    engine::ui::Button* back = engine::ui::Button::create("common/back.png");
    const engine::Size backSize = back->getContentSize();
    // The centre is 20 above the header's middle: 160 / 2 + 20 = 100 from its bottom, which is 60
    // below the top of the screen. The title takes the same height from the button.
    back->setPosition(engine::Vec2(backSize.width / 2 + 20, headHeight / 2 + 20));
    back->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { BackCallBack(sender, type); });
    header->addChild(back, 10);

    engine::Label* title = engine::Label::createWithSystemFont("用户协议", "", 34);
    title->setColor(engine::Color3B(0, 0, 0));
    title->setPosition(engine::Vec2(visible.width / 2, back->getPosition().y));
    header->addChild(title);

    m_webView = engine::ui::WebView::create();
    m_webView->setAnchorPoint(engine::Vec2(0, 0));
    m_webView->setPosition(engine::Vec2(0, 140));
    // The web view runs from 140 above the bottom to 100 below the top: on a 1280 high screen its
    // height is 1280 - 80 - 20 - 140 = 1040. Its top 60 therefore lie over the header, and its
    // z-order of 1 draws it in front.
    m_webView->setContentSize(engine::Size(visible.width, visible.height - headHeight / 2 - 20 - 140));
    m_webView->setJavascriptInterfaceScheme("ccjs");
    m_webView->loadURL(GetNetFlySettings().agreementUrl);
    addChild(m_webView, 1);
    return true;
}

void XieyiWebViewLayer::removeView() {
    // The pointer is cleared because the parent gives up the view here; webView() returns null
    // from then on.
    if (m_webView) {
        m_webView->removeFromParentAndCleanup(true);
        m_webView = nullptr;
    }
    engine::Director::getInstance()->popScene();
}

void XieyiWebViewLayer::BackCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Began, moved and cancelled touches are ignored, so a finger that slides off the button
    // doesn't close the page.
    if (type == engine::ui::Widget::TouchEventType::ENDED) gameCallBack(sender, type);
}

void XieyiWebViewLayer::gameCallBack(engine::Ref*, engine::ui::Widget::TouchEventType) { removeView(); }

XieyiWebViewScene* XieyiWebViewScene::createScene() { return engine::createInstance<XieyiWebViewScene>(); }

XieyiWebViewScene::~XieyiWebViewScene() = default;

bool XieyiWebViewScene::init() {
    if (!CBaseScene::init()) return false;
    XieyiWebViewLayer* layer = XieyiWebViewLayer::create();
    if (!layer) return false;
    addChild(layer);
    listenForKeyReleases();
    return true;
}

void XieyiWebViewScene::EnterBackGround() {}

void XieyiWebViewScene::EnterForeGround() {}

void XieyiWebViewScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_ESCAPE && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    if (auto* layer = dynamic_cast<XieyiWebViewLayer*>(getChildByName("XieyiWebViewLayer"))) layer->removeView();
}
