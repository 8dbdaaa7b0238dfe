/*
 * Shows a large picture over a dimmed screen and keeps the caller's small button in step with it.
 * The shared parameter source supplies both pictures and the store address. A touch on the large
 * picture, or on a button that uses ComMoreGameBtnCallBack, opens the store, moves the source on
 * and reloads the small picture. A touch beside the picture also moves the source on, but closes
 * the layer without opening the store.
 */
#include "services/CMoreGameLayer.h"

#include <string>

#include "common/QuenzilAnalytics.h"
#include "common/QuenzilCommon.h"
#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "services/VykCommonParamGet.h"

namespace ns_common {

namespace {
const uint8_t kDimOpacity = 192;
VykCommonParamGet* paramSource() { return VykCommonParamGet::getInstance(); }

void loadSmallPicture(engine::ui::Button* button) {
    std::string path;
    // A result of 0 means that a path was found; otherwise the button keeps the picture it has. A
    // null button is accepted, so callers need no check of their own.
    if (button && paramSource()->getSmallPicture(path) == 0) button->loadTextureNormal(path);
}
}  // namespace

CMoreGameLayer* CMoreGameLayer::create(int z, engine::ui::Button* smallButton) {
    return engine::createInstance<CMoreGameLayer>(z, smallButton);
}

CMoreGameLayer::CMoreGameLayer() = default;

CMoreGameLayer::~CMoreGameLayer() {
    if (m_smallButton) m_smallButton->release();
}

bool CMoreGameLayer::init(int z, engine::ui::Button* smallButton) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, kDimOpacity))) return false;
    setLocalZOrder(z);
    std::string path;
    // Without a large picture there is nothing to show and creation fails, before the small button
    // is retained.
    if (paramSource()->getLargePicture(path) != 0) return false;
    m_smallButton = smallButton;
    // The button belongs to the caller's page, so the layer holds a reference until its destructor
    // in case that page drops it first.
    if (m_smallButton) m_smallButton->retain();
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::ui::Button* picture = engine::ui::Button::create(path);
    if (!picture) return false;
    picture->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    picture->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchEventItem(sender, type); });
    addChild(picture);
    m_picture = picture;

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void CMoreGameLayer::touchEventItem(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    std::string package, address;
    // The address is read before setShowNext moves the source on, so the store opened belongs to
    // the entry current at the touch.
    if (paramSource()->getAppURL(package, address) == 0) {
        paramSource()->setShowNext();
        quenzil::common::gotoAppStore(package.c_str(), address.c_str());
    }
    showSmallPicture();
}

void CMoreGameLayer::showSmallPicture() { loadSmallPicture(m_smallButton); }

// The touch must be claimed here, or onTouchEnded would not be called for it.
bool CMoreGameLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void CMoreGameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Touches on the picture belong to touchEventItem; handling them here as well would move the
    // source on twice.
    if (m_picture && m_picture->hitTest(touch->getLocation())) return;
    paramSource()->setShowNext();
    showSmallPicture();
    // Last, because removal may destroy the layer, while showSmallPicture still needs
    // m_smallButton.
    removeFromParent();
}

void ComMoreGameBtnCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    VykCommonParamGet* source = VykCommonParamGet::getInstance();
    std::string package, address;
    if (source->getAppURL(package, address) == 0) {
        source->setShowNext();
        quenzil::common::gotoAppStore(package.c_str(), address.c_str());
        quenzil::common::onEvent("show_game", package.c_str());
    }
    // The picture is reloaded even when no address was found. A sender that is not a button
    // becomes null in the cast and is ignored.
    loadSmallPicture(dynamic_cast<engine::ui::Button*>(sender));
}

}  // namespace ns_common
