/*
 * Shows a background, a framed title and three buttons, and turns a finished tap into one of three
 * actions. Each button carries its action as its tag, which touchEventItem reads back and passes
 * to HandleItem. The dial and the slot machine open as siblings of this layer, which stays in
 * place beneath them, while back removes the layer and pops the scene.
 */
#include "services/CChooseGift.h"

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "services/CLuckyDial.h"
#include "services/CTigerMachine.h"
#include "shell/MyUserHelper.h"

namespace ns_common {

CChooseGift* CChooseGift::create(int z) { return engine::createInstance<CChooseGift>(z); }

bool CChooseGift::init(int z) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    setLocalZOrder(z);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Claiming every touch and swallowing it keeps taps that miss the buttons from reaching
    // whatever lies under this layer.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    createBackground();
    createButton();
    return true;
}

void CChooseGift::createBackground() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height / 2);
    engine::Sprite* bg = engine::Sprite::create("Background.jpg");
    bg->setPosition(centre);
    // True for a 3:4 portrait view, such as 768 by 1024, where both sides give 256; the picture is
    // then widened by a third.
    if (visible.width / 3 == visible.height / 4) bg->setScaleX(4.f / 3);
    addChild(bg, 1);
    engine::Sprite* frame = engine::Sprite::create("ChooseGift/CCGfm.png");
    frame->setPosition(centre);
    addChild(frame, 2);
    engine::Sprite* title = engine::Sprite::create("ChooseGift/ico_chooseGif_str.png");
    title->setAnchorPoint(engine::Vec2(0.5f, 0));
    const engine::Size fs = frame->getContentSize();
    // The title is a child of the frame, so this is in the frame's own coordinates: a 600 by 400
    // frame puts the title's bottom centre at (330, 410), just above the top edge.
    title->setPosition(engine::Vec2(fs.width / 2 + 30, fs.height + 10));
    frame->addChild(title);
}

void CChooseGift::createButton() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const struct {
        int tag;
        const char* picture;
    } buttons[] = {{TAG_BACK, "ChooseGift/CCGrt.png"},
                   {TAG_LUCKY_DIAL, "ChooseGift/CCGld.png"},
                   {TAG_SLOT_MACHINE, "ChooseGift/CCGtm.png"}};
    for (const auto& b : buttons) {
        engine::ui::Button* button = engine::ui::Button::create(b.picture);
        // A button that cannot be made is left out, and the others still appear.
        if (!button) continue;
        button->setTag(b.tag);
        const engine::Size s = button->getContentSize();
        engine::Vec2 at;
        // Positions are relative to the visible origin, which is added below. In a 768 by 1024
        // view the dial sits at y 668 and the slot machine at y 316; a 100 by 80 back button would
        // be centred at (85, 949).
        if (b.tag == TAG_BACK)
            at = engine::Vec2(s.width / 2 + 35, visible.height - s.height / 2 - 35);
        else if (b.tag == TAG_LUCKY_DIAL)
            at = engine::Vec2(visible.width / 2, visible.height * 3 / 4 - 100);
        else
            at = engine::Vec2(visible.width / 2, visible.height / 4 + 60);
        button->setPosition(origin + at);
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchEventItem(sender, type); });
        addChild(button, 3);
    }
}

void CChooseGift::touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Acting on ENDED alone makes one press count once, and a touch that is cancelled does
    // nothing.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    if (auto* node = dynamic_cast<engine::Node*>(sender)) HandleItem(node->getTag());
}

void CChooseGift::HandleItem(int tag) {
    engine::Node* parent = getParent();
    switch (tag) {
    case TAG_BACK:
        // Removal can free this layer, so nothing after it may use a member; only the director is
        // touched.
        removeFromParent();
        engine::Director::getInstance()->popScene();
        break;
    case TAG_LUCKY_DIAL:
        if (CLuckyDial* dial = CLuckyDial::create(getLocalZOrder() + 1)) {
            // The gold total is read afresh at each opening, so the dial starts from the current
            // amount.
            dial->setCoinCount(MyUserHelper::getInstance()->getTotalUserGold());
            if (parent) parent->addChild(dial);
        }
        break;
    case TAG_SLOT_MACHINE:
        if (CTigerMachine* machine = CTigerMachine::create(getLocalZOrder() + 1)) {
            machine->setCoinCount(MyUserHelper::getInstance()->getTotalUserGold());
            if (parent) parent->addChild(machine);
        }
        break;
    default:
        break;
    }
}

}  // namespace ns_common
