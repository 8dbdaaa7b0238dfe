/*
 * Builds a white layer that shows an account name and picture, and answers its two buttons. create
 * passes z to init, which sets up touch handling and calls initUI only when the visible area is
 * taller than it is wide. Both buttons share touchEventItem, which tells them apart by tag. The
 * name read in initUI stays in m_weixinName, where the copy button picks it up later.
 */
#include "services/ComWeixin.h"

#include "common/QuenzilCommon.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "services/VykCommonParamGet.h"

namespace ns_common {

ComWeixin* ComWeixin::create(int z) { return engine::createInstance<ComWeixin>(z); }

bool ComWeixin::init(int z) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(255, 255, 255, 255))) return false;
    setName("CWeixin");
    setLocalZOrder(z);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // With onTouchBegan returning true, swallowing keeps touches that reach this layer from going
    // on to listeners behind it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // On a landscape or square area, such as 1280 by 720, init still succeeds but leaves a plain
    // white layer with no buttons and an empty m_weixinName.
    if (visible.height > visible.width) initUI();
    return true;
}

void ComWeixin::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float cx = visible.width / 2;
    engine::Sprite* bg = engine::Sprite::create("com_weixin/bg.png");
    bg->setPosition(engine::Vec2(cx, visible.height / 2));
    // Only an exact 3:4 area enlarges the background: 768 by 1024 gives 256 on both sides, while
    // 720 by 1280 gives 240 against 320 and keeps scale 1.
    if (visible.width / 3 == visible.height / 4) bg->setScale(4.0f / 3.0f);
    addChild(bg);

    auto handler = [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchEventItem(sender, type); };
    engine::ui::Button* back = engine::ui::Button::create("com_weixin/return.png");
    back->setTag(TAG_RETURN);
    back->setPosition(engine::Vec2(80, 1200));
    back->addTouchEventListener(handler);
    addChild(back, 1);
    engine::Sprite* coin = engine::Sprite::create("com_weixin/coin.png");
    coin->setPosition(engine::Vec2(cx, 920));
    addChild(coin, 1);
    engine::ui::Button* copy = engine::ui::Button::create("com_weixin/copy.png");
    copy->setTag(TAG_COPY);
    copy->setPosition(engine::Vec2(cx, 660));
    copy->addTouchEventListener(handler);
    addChild(copy, 1);

    std::string picture;
    // This has to run before the label and the picture sprite are made, since both take their
    // content from it.
    VykCommonParamGet::getInstance()->getWeixinInfo(m_weixinName, picture);
    engine::Label* name = engine::Label::createWithSystemFont(m_weixinName, "", 40);
    name->setColor(engine::Color3B(40, 100, 200));
    name->setPosition(engine::Vec2(cx, 740));
    addChild(name, 1);
    engine::Sprite* code = engine::Sprite::create(picture);
    code->setPosition(engine::Vec2(cx, 300));
    addChild(code, 1);
}

bool ComWeixin::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ComWeixin::touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    if (node->getTag() == TAG_COPY) {
        quenzil::common::copyMsgToClipboard(m_weixinName.c_str());
    } else if (node->getTag() == TAG_RETURN) {
        removeFromParent();
        engine::Director::getInstance()->popScene();
    }
}

}  // namespace ns_common
