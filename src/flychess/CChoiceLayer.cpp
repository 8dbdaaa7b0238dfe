/*
 * Builds a tinted layer with a framed question and two buttons, told apart by tag, that share one
 * release handler. The handler either runs the stored call-back or asks for the parent layer to be
 * replayed, and then takes the layer off its parent. A replay that reports failure leaves the
 * question on screen.
 */
#include "flychess/CChoiceLayer.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "flychess/FlyChessRestart.h"
#include "flychess/FlyDialogTouch.h"

CChoiceLayer* CChoiceLayer::create(std::function<void()> onContinue) {
    return engine::createInstance<CChoiceLayer>(std::move(onContinue));
}

CChoiceLayer::CChoiceLayer() : m_bgSprite(nullptr) {}

bool CChoiceLayer::init(std::function<void()> onContinue) {
    if (!initWithColor(engine::Color4B(255, 255, 255, 60))) return false;
    m_onContinue = std::move(onContinue);
    setName("ChoiceLayerName");

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    engine::Sprite* frame = engine::Sprite::create("MsgBox/Frame.png");
    frame->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(frame);
    setBgSprite(frame);
    const engine::Size box = frame->getContentSize();

    engine::Sprite* title = engine::Sprite::create("MsgBox/Title.png");
    title->setPosition(engine::Vec2(box.width / 2, box.height - 60));
    frame->addChild(title);

    struct Choice {
        const char* picture;
        int tag;
        float x;
    } choices[] = {{"MsgBox/Continue.png", CHOICE_CONTINUE, 0.28f}, {"MsgBox/Wuq_NewGame.png", CHOICE_NEW_GAME, 0.72f}};
    for (const Choice& choice : choices) {
        engine::ui::Button* button = engine::ui::Button::create(choice.picture);
        button->setTag(choice.tag);
        // Coordinates are the frame's own, as the buttons are its children: a frame 500 wide puts
        // them at x 140 and 360.
        button->setPosition(engine::Vec2(box.width * choice.x, 80));
        FlyDialogOnRelease(button, [this](engine::ui::Widget* sender) { TouchEventBtn(sender); });
        frame->addChild(button);
    }

    FlyDialogSwallowTouches(this);
    return true;
}

void CChoiceLayer::TouchEventBtn(engine::ui::Widget* sender) {
    // The call-back or the replay may drop the last other reference to this layer, and
    // removeFromParent still needs it.
    engine::RefPtr<CChoiceLayer> keep(this);
    if (sender->getTag() == CHOICE_CONTINUE) {
        // Runs a copy, so the function stays alive even if the member is changed meanwhile.
        std::function<void()> onContinue = m_onContinue;
        if (onContinue) onContinue();
    } else if (!ReplayStoredVariant(getParent())) {
        return;
    }
    removeFromParent();
}
