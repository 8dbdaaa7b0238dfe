/*
 * Shows a prompt with a confirm and a cancel choice, built from a layout or from single pictures,
 * and closes itself on either answer. init picks the source by looking for the layout file, then
 * sets the listener that keeps touches from what lies below. Both sources end in the same two
 * callbacks, which act only on the ENDED phase; confirming calls showComment before the prompt
 * goes.
 */
#include "flychess/BallReputationLayer.h"

#include <string>

#include "common/QuenzilCommon.h"
#include "common/QuenzilReward.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"

namespace {

const char* const kLayout = "GameReputationLayer.json";

}  // namespace

BallReputationLayer::BallReputationLayer() = default;

BallReputationLayer::~BallReputationLayer() {
    // The listener's lambda holds this, so it must not outlive the layer. It is null when init
    // stopped early.
    if (m_listener) getEventDispatcher()->removeEventListener(m_listener.get());
}

bool BallReputationLayer::init() {
    if (!engine::Layer::init()) return false;
    if (engine::FileUtils::getInstance()->isFileExist(kLayout)) {
        // A layout that exists but cannot be loaded makes init fail; the pictures do not stand in
        // for it.
        if (!initLayout()) return false;
    } else {
        initPictures();
    }
    setName("BallReputationName");
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener.get(), this);
    return true;
}

bool BallReputationLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

bool BallReputationLayer::initLayout() {
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayout);
    if (!root) return false;
    addChild(root);
    struct Binding {
        const char* name;
        void (BallReputationLayer::*handler)(engine::Ref*, engine::ui::Widget::TouchEventType);
    } bindings[] = {{"img_confirm", &BallReputationLayer::confirmCallback},
                    {"img_cancel", &BallReputationLayer::cancelCallback}};
    for (const Binding& b : bindings) {
        engine::ui::Widget* widget = engine::ui::Helper::seekWidgetByName(root, b.name);
        // A layout may lack either widget; the prompt then opens without that answer.
        if (!widget) continue;
        widget->setTouchEnabled(true);
        // The closure takes its own copy of the member pointer, since b refers into the local
        // array, which is gone by the time of a touch.
        auto handler = b.handler;
        widget->addTouchEventListener(
            [this, handler](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { (this->*handler)(sender, type); });
    }
    return true;
}

void BallReputationLayer::initPictures() {
    const std::string suffix = quenzil::common::getSystemLanguage() == 1 ? "_zh" : "_en";
    // The second pictures ask without a reward: the player has rated before, or the app pays none.
    const std::string second =
        quenzil::common::getCommentCount() >= 1 || quenzil::common::isLimitComment() ? "2" : "";
    // With a comment count of 1 and system language 1, the background is
    // ball_reputation/pass_barrier_reputation_bg2_zh.png.
    auto picture = [&](const char* name) { return std::string("ball_reputation/") + name + second + suffix + ".png"; };

    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    addChild(engine::LayerColor::create(engine::Color4B(10, 10, 10, 160), size.width, size.height), -1);
    engine::Sprite* background = engine::Sprite::create(picture("pass_barrier_reputation_bg"));
    background->setPosition(centre);
    background->setName("img_bg");
    addChild(background);

    // A menu item's callback carries no touch phase, so ENDED is passed by hand to get past the
    // check in the shared callbacks.
    engine::MenuItemImage* no = engine::MenuItemImage::create(
        picture("pass_barrier_reputation_no"), picture("pass_barrier_reputation_no"),
        [this](engine::Ref* sender) { cancelCallback(sender, engine::ui::Widget::TouchEventType::ENDED); });
    no->setPosition(centre + engine::Vec2(0, -36));
    no->setName("btn_cancel");
    engine::MenuItemImage* yes = engine::MenuItemImage::create(
        picture("pass_barrier_reputation_yes"), picture("pass_barrier_reputation_yes"),
        [this](engine::Ref* sender) { confirmCallback(sender, engine::ui::Widget::TouchEventType::ENDED); });
    yes->setPosition(centre + engine::Vec2(0, -136));
    yes->setName("btn_confirm");
    engine::Menu* menu = engine::Menu::createWithArray({no, yes});
    // With the menu at the origin the items' positions count from the layer's corner: for a
    // visible size of 720 by 1280, no stands at (360, 604) and yes at (360, 504).
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu);
}

void BallReputationLayer::confirmCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // removeFromParent may drop the last reference to the layer; keep holds it until the callback
    // is done.
    engine::RefPtr<BallReputationLayer> keep(this);
    quenzil::common::showComment();
    removeFromParent();
}

void BallReputationLayer::cancelCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    engine::RefPtr<BallReputationLayer> keep(this);
    removeFromParent();
}
