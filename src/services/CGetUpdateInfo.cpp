/*
 * Puts a dimmed prompt over the screen and turns a touch on either of its buttons into an action
 * followed by the layer's own removal. create leads to init, which keeps the package and the text,
 * centres a background picture and hangs the text and both buttons on it, so their positions are
 * in the background's coordinates. The buttons share one handler, which tells them apart by tag
 * and hands the stored package to the store call for the update button.
 */
#include "services/CGetUpdateInfo.h"

#include <cstring>

#include "common/QuenzilCommon.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ns_common {

namespace {
const uint8_t kDimOpacity = 192;
const float kTextWidth = 500;
const float kTextHeight = 380;
const float kTextRaise = 30;
const float kEdge = 20;
}  // namespace

CGetUpdateInfo* CGetUpdateInfo::create(int z, const char* package, const char* text) {
    return engine::createInstance<CGetUpdateInfo>(z, package, text);
}

CGetUpdateInfo::CGetUpdateInfo() = default;

CGetUpdateInfo::~CGetUpdateInfo() = default;

bool CGetUpdateInfo::init(int z, const char* package, const char* text) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, kDimOpacity))) return false;
    setLocalZOrder(z);
    if (package) std::strncpy(m_package, package, kMaxPackage);
    // strncpy writes no terminator when the package has 50 characters or more, so the array has
    // one extra byte for it and longer names are cut to 50. A null package leaves the zero-filled
    // array as an empty string.
    m_package[kMaxPackage] = '\0';
    m_text = text ? text : "";

    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::Sprite* bg = engine::Sprite::create("update_info/bg.png");
    if (!bg) return false;
    bg->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    addChild(bg, 1);
    const engine::Size size = bg->getContentSize();

    engine::ui::Text* info = engine::ui::Text::create(m_text, "", 32);
    info->setTextAreaSize(engine::Size(kTextWidth, kTextHeight));
    info->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    info->setTextVerticalAlignment(engine::TextVAlignment::CENTER);
    info->setTextColor(engine::Color4B(0, 0, 0, 255));
    info->setPosition(engine::Vec2(size.width / 2, size.height / 2 + kTextRaise));
    bg->addChild(info, 2);

    auto handler = [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchEventItem(sender, type); };
    engine::ui::Button* close = engine::ui::Button::create("update_info/no.png");
    const engine::Size closeSize = close->getContentSize();
    close->setTag(TAG_CLOSE);
    // Half the button's size is taken off because the position is its centre. On a background 600
    // wide, a button 60 wide is centred at 600 - 20 - 30 = 550, which leaves the margin of 20 on
    // its right.
    close->setPosition(engine::Vec2(size.width - kEdge - closeSize.width / 2, size.height - kEdge - closeSize.height / 2));
    close->addTouchEventListener(handler);
    bg->addChild(close, 1);

    engine::ui::Button* update = engine::ui::Button::create("update_info/yes.png");
    update->setTag(TAG_UPDATE);
    update->setPosition(engine::Vec2(size.width / 2, kEdge + update->getContentSize().height / 2));
    update->addTouchEventListener(handler);
    bg->addChild(update, 1);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming the touch while swallowing is on keeps it from the nodes below the prompt.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool CGetUpdateInfo::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void CGetUpdateInfo::touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED && type != engine::ui::Widget::TouchEventType::CANCELED)
        return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (button->getTag() == TAG_UPDATE) quenzil::common::gotoAppStore(m_package, m_package);
    // Comes last because removal may destroy this layer, and m_package is still needed by the
    // store call above.
    removeFromParent();
}

}  // namespace ns_common
