/*
 * Builds a dimmed, touch-blocking layer around the win pictures and one button. The layer starts
 * without a number: setinfo adds the digits on its first call and only rewrites them on later
 * ones. A press on the button runs the stored callback and then takes the layer out of its parent.
 */
#include "services/CCoinShowResult.h"

#include <string>

#include "common/QuenzilAd.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace ns_common {

namespace {

const char* const kBackgrounds[2] = {"CoinShowResult/CCSRbg.png", "CoinShowResult/CCSRbgTiger.png"};
const char* const kTitles[2] = {"CoinShowResult/ico_get_str.png", "CoinShowResult/ico_get_tiger_str.png"};

}  // namespace

CCoinShowResult* CCoinShowResult::create(int z, int kind) { return engine::createInstance<CCoinShowResult>(z, kind); }

bool CCoinShowResult::init(int z, int kind) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 200))) return false;
    // Kinds other than 1 fall back to the first pictures, so k stays a valid index into both
    // arrays: 7 and -1 give 0.
    const int k = kind == 1 ? 1 : 0;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    setLocalZOrder(z);
    setName("CCoinShowResult");

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The began handler claims each touch and swallowing keeps it from the listeners below, so the
    // page underneath cannot be pressed while the pop-up is open.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    engine::Sprite* bg = engine::Sprite::create(kBackgrounds[k]);
    bg->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2 + 90));
    addChild(bg, 10);
    const engine::Size bgSize = bg->getContentSize();
    engine::Sprite* hurray = engine::Sprite::create("CoinShowResult/ico_ongratulation.png");
    hurray->setPosition(engine::Vec2(bgSize.width / 2, 287));
    bg->addChild(hurray);
    engine::Sprite* title = engine::Sprite::create(kTitles[k]);
    // Anchored at its right edge, so titles of different widths both end at x 340.
    title->setAnchorPoint(engine::Vec2(1, 0.5f));
    title->setPosition(engine::Vec2(340, 110));
    bg->addChild(title);

    const engine::Size size = getContentSize();
    auto* item = engine::MenuItemImage::create("CoinShowResult/CCSRrt.png", "CoinShowResult/CCSRrt.png",
                                               [this](engine::Ref* sender) { menuPushCallback(sender); });
    item->setPosition(engine::Vec2(size.width / 2, size.height / 3 + 100));
    engine::Menu* menu = engine::Menu::create(item);
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu, 19);

    QuenzilAd::showInterstitial(1);
    return true;
}

void CCoinShowResult::setinfo(int coins) {
    m_coins = coins;
    const std::string text = std::to_string(coins);
    if (m_label) {
        m_label->setString(text);
        return;
    }
    // The atlas starts at '0' with cells of 17 by 22, so coins has to be zero or more: '-' comes
    // before '0' in ASCII and has no cell.
    m_label = engine::LabelAtlas::create(text, "CoinShowResult/CCSRlb.png", 17, 22, '0');
    // Without the atlas the pop-up stays usable but shows no number; m_coins is already set, and
    // the next setinfo tries the label again.
    if (!m_label) return;
    m_label->setScale(2);
    m_label->setColor(engine::Color3B(220, 60, 60));
    const engine::Size size = getContentSize();
    m_label->setPosition(engine::Vec2(size.width / 2 + 138, size.height / 3 + 230));
    addChild(m_label, 19);
}

void CCoinShowResult::menuPushCallback(engine::Ref* /*sender*/) {
    // The game may open its next play from the call-back; this pop-up goes either way.
    engine::RefPtr<CCoinShowResult> keep(this);
    // The callback may itself remove this layer; keep holds a reference until the return, so the
    // removal below still has a live object.
    if (m_callback) m_callback(nullptr);
    removeFromParent();
}

}  // namespace ns_common
