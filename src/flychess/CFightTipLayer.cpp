/*
 * Builds a modal tip box and writes the player's answer to the settings store. init lays out the
 * frame, picture, button and tick box, with different pictures for the task tip. Taps on the
 * circle or its label only flip the visibility of the tick sprite, which is the sole record of the
 * choice. The button reads it, stores it under the tip's code, runs the call-back and then takes
 * the layer off the scene.
 */
#include "flychess/CFightTipLayer.h"

#include <cstdio>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "flychess/FlyDialogTouch.h"

namespace {

// Indexed directly by tip code, so the order is fixed: code 2 shows the HitDieji picture and code
// 7, FIGHT_TIP_TASK, the Task one. A new code needs its entry here and a larger FIGHT_TIP_CODES.
const char* const kContent[CFightTipLayer::FIGHT_TIP_CODES] = {
    "fightfly_all/FightTip_Dieji.png",        "fightfly_all/FightTip_DiejiZuDang.png",
    "fightfly_all/FightTip_HitDieji.png",     "fightfly_all/FightTip_Hit.png",
    "fightfly_all/FightTip_Jump.png",         "fightfly_all/FightTip_NoStartPoint.png",
    "fightfly_all/FightTip_SixPoint.png",     "fightfly_all/FightTip_Task.png",
};

}  // namespace

CFightTipLayer* CFightTipLayer::create(int code, std::function<void()> done) {
    return engine::createInstance<CFightTipLayer>(code, std::move(done));
}

CFightTipLayer::CFightTipLayer() : m_code(0), m_tick(nullptr) {}

bool CFightTipLayer::init(int code, std::function<void()> done) {
    if (!initWithColor(engine::Color4B(0, 0, 0, 192))) return false;
    m_code = code;
    m_done = std::move(done);
    setName("FightTipLayerName");
    const bool task = code == FIGHT_TIP_TASK;

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    engine::Sprite* frame = engine::Sprite::create(task ? "fightfly_all/Fight_TaskBox.png" : "fightfly_all/FlyTipBox.png");
    frame->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
    frame->setName("FightTipFrame");
    addChild(frame);
    const engine::Size box = frame->getContentSize();

    // A code outside 0..7 would index past the table, so such a tip gets its frame and controls
    // but no picture.
    if (code >= 0 && code < FIGHT_TIP_CODES) {
        engine::Sprite* content = engine::Sprite::create(kContent[code]);
        content->setPosition(engine::Vec2(box.width / 2, box.height / 2 + 60));
        content->setName("FightTipContent");
        frame->addChild(content);
    }

    engine::ui::Button* button =
        engine::ui::Button::create(task ? "fightfly_all/FightTip_Continue.png" : "fightfly_all/Fight_IKnow.png");
    button->setName("FightTipButton");
    button->setPosition(engine::Vec2(box.width / 2, 190));
    FlyDialogOnRelease(button, [this](engine::ui::Widget*) { TouchEventBtn(); });
    frame->addChild(button);

    // The tick box: the circle with the tick over it, and its label to the right; either toggles.
    engine::ui::ImageView* circle = engine::ui::ImageView::create("fightfly_all/Fight_Quan.png");
    circle->setName("QuanName");
    circle->setPosition(engine::Vec2(80, 80));
    FlyDialogOnRelease(circle, [this](engine::ui::Widget*) { ToggleTick(); });
    frame->addChild(circle);
    // The tick is left visible, so a player who presses the button at once answers as ticked.
    engine::Sprite* tick = engine::Sprite::create("fightfly_all/Fight_Guo.png");
    tick->setName("GuoName");
    const engine::Size circleSize = circle->getContentSize();
    tick->setPosition(engine::Vec2(circleSize.width / 2, circleSize.height / 2));
    circle->addChild(tick);
    m_tick = tick;

    engine::ui::ImageView* label =
        engine::ui::ImageView::create(task ? "fightfly_all/FightTip_OpenHelp.png" : "fightfly_all/FightTip_NoTip.png");
    label->setName("FightTipLabel");
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(engine::Vec2(80 + circleSize.width / 2 + 10, 80));
    FlyDialogOnRelease(label, [this](engine::ui::Widget*) { ToggleTick(); });
    frame->addChild(label);

    FlyDialogSwallowTouches(this);
    return true;
}

bool CFightTipLayer::isTicked() const { return m_tick && m_tick->isVisible(); }

void CFightTipLayer::ToggleTick() {
    if (m_tick) m_tick->setVisible(!m_tick->isVisible());
}

void CFightTipLayer::TouchEventBtn() {
    // The call-back may drop the last other reference to this layer; this one keeps it alive until
    // removeFromParent has run.
    engine::RefPtr<CFightTipLayer> keep(this);
    // The task tip's box means "keep the help on"; the others' box means "do not show again".
    const bool ticked = isTicked();
    // Examples: code 7 ticked stores 1 and unticked 0; code 3 ticked stores "Fight_Tip_3" = 0 and
    // unticked 1.
    const int show = m_code == FIGHT_TIP_TASK ? (ticked ? 1 : 0) : (ticked ? 0 : 1);
    char key[32];
    snprintf(key, sizeof key, "Fight_Tip_%d", m_code);
    engine::UserDefault::getInstance()->setIntegerForKey(key, show);
    std::function<void()> done = m_done;
    if (done) done();
    removeFromParent();
}
