/*
 * Shows a tip over a dimmed background and remembers, for each code, whether the player wants to
 * see it again. init builds the frame, a picture pair looked up in a table and two buttons; a
 * button's tag carries the answer to TouchEventBtn, which stores it, runs the call-back and
 * removes the layer. IsTipShown reads the same stored key, but init does not consult it, so the
 * check belongs before create.
 */
#include "flychess/CTipLayer.h"

#include <cstdio>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "flychess/FlyDialogTouch.h"

namespace {

struct TipPictures {
    const char* title;
    const char* content;
};

// Indexed by tip code, so moving a row changes which code shows it.
const TipPictures kTips[CTipLayer::TIP_CODES] = {
    {"Tip/Zhuangji.png", "Tip/ZhuangDieji.png"},  // a move hit a stack
    {"Tip/Dieji.png", "Tip/TingDieji.png"},
    {"Tip/Dieji.png", "Tip/TuiDieji.png"},        // bounced off a stack
    {"Tip/Dieji.png", "Tip/DiejiDecs.png"},       // a stack formed
    {"Tip/Feiqi.png", "Tip/Feiqi1.png"},          // a flight followed by a jump
    {"Tip/Feiqi.png", "Tip/Feiqi2.png"},          // a flight
    {"Tip/Tiaoyue.png", "Tip/Tiaoqi.png"},        // a jump
    {"Tip/Liantou.png", "Tip/LiantouDecs.png"},   // three sixes
    {"Tip/Zhuangji.png", "Tip/ZhuangjiDecs.png"}, // a capture
};

// Builds the settings key in place, code 3 giving "Tip_3"; the longest int still fits the 32
// characters. The text lives as long as the object, so a temporary serves just the call it is
// passed to.
struct TipKey {
    char text[32];
    explicit TipKey(int code) { snprintf(text, sizeof text, "Tip_%d", code); }
};

}  // namespace

CTipLayer* CTipLayer::create(int code, std::function<void()> done) {
    return engine::createInstance<CTipLayer>(code, std::move(done));
}

CTipLayer::CTipLayer() : m_code(0) {}

bool CTipLayer::IsTipShown(int code) {
    return engine::UserDefault::getInstance()->getIntegerForKey(TipKey(code).text, 1) != 0;
}

bool CTipLayer::init(int code, std::function<void()> done) {
    if (!initWithColor(engine::Color4B(0, 0, 0, 192))) return false;
    m_code = code;
    m_done = std::move(done);
    setName("TipLayerName");

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    engine::Sprite* frame = engine::Sprite::create("Tip/Frame.png");
    frame->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
    frame->setName("TipFrame");
    addChild(frame);
    const engine::Size box = frame->getContentSize();

    // A code outside the table leaves the frame without pictures but still with its buttons, so
    // the tip can be closed.
    if (code >= 0 && code < TIP_CODES) {
        engine::Sprite* title = engine::Sprite::create(kTips[code].title);
        title->setPosition(engine::Vec2(box.width / 2, box.height - 60));
        title->setName("TipTitle");
        frame->addChild(title);
        engine::Sprite* content = engine::Sprite::create(kTips[code].content);
        content->setPosition(engine::Vec2(box.width / 2, box.height / 2 + 20));
        content->setName("TipContent");
        frame->addChild(content);
    }

    struct Choice {
        const char* picture;
        int tag;
        float x;
    } choices[] = {{"Tip/IKnow.png", TIP_BTN_IKNOW, 0.28f}, {"Tip/Contiue.png", TIP_BTN_CONTINUE, 0.72f}};
    for (const Choice& choice : choices) {
        engine::ui::Button* button = engine::ui::Button::create(choice.picture);
        button->setTag(choice.tag);
        button->setPosition(engine::Vec2(box.width * choice.x, 70));
        FlyDialogOnRelease(button, [this](engine::ui::Widget* sender) { TouchEventBtn(sender); });
        frame->addChild(button);
    }

    FlyDialogSwallowTouches(this);
    return true;
}

void CTipLayer::TouchEventBtn(engine::ui::Widget* sender) {
    // Keeps the layer alive to the end of this method, since the call-back may drop the last other
    // reference to it.
    engine::RefPtr<CTipLayer> keep(this);
    // Stored before the call-back runs, so IsTipShown already gives the new answer inside it.
    engine::UserDefault::getInstance()->setIntegerForKey(TipKey(m_code).text,
                                                         sender->getTag() == TIP_BTN_IKNOW ? 0 : 1);
    std::function<void()> done = m_done;
    if (done) done();
    removeFromParent();
}
