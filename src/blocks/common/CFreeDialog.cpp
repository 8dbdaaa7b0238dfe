/*
 * Supplies the parts a modal dialog is assembled from: the dark layer, touch blocking, buttons,
 * the slide-in and the report to the owner. A derived dialog calls initDialog first, adds its
 * buttons, then registers the touch listener. A finished button touch arrives at onButton with the
 * button's tag, from where the dialog can send a result code through report.
 */
#include "blocks/common/CFreeDialog.h"

#include <functional>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "shell/CStartScene.h"

void CFreeDialog::setCallbackFunc(engine::Ref* target, FreeDialogMember member) {
    m_target = target;
    m_member = member;
}

// Returning true claims the touch, which is what lets the listener swallow it; with false it would
// pass on to the layers below.
bool CFreeDialog::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void CFreeDialog::onTouchMoved(engine::Touch*, engine::Event*) {}

void CFreeDialog::onTouchEnded(engine::Touch*, engine::Event*) {}

bool CFreeDialog::initDialog(int zOrder, const std::string& name) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 192))) return false;
    setLocalZOrder(zOrder);
    if (!name.empty()) setName(name);
    return true;
}

void CFreeDialog::listenForTouches() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // Tying the listener to this node gives it the dialog's place in the drawing order and ends it
    // with the dialog, which its lambdas need since they capture this.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void CFreeDialog::report(int code) {
    if (!m_target || !m_member) return;
    // The receiver gets the address of this local, so it must read the code during the call and
    // not keep the pointer.
    int result = code;
    (m_target->*m_member)(nullptr, &result);
}

engine::ui::Button* CFreeDialog::addButton(engine::Node* parent, const std::string& picture,
                                           const engine::Vec2& position, int tag, int z) {
    engine::ui::Button* button = engine::ui::Button::create(picture);
    // Without a parent the button is returned bare, with no tag, position or listener.
    if (!button || !parent) return button;
    button->setTag(tag);
    button->setPosition(position);
    button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED) return;
        auto* widget = dynamic_cast<engine::Node*>(sender);
        if (!widget) return;
        // The handler may remove the dialog with its buttons.
        engine::RefPtr<CFreeDialog> keep(this);
        onButton(widget->getTag());
    });
    parent->addChild(button, z);
    return button;
}

void CFreeDialog::slideIn(engine::Node* board, const std::function<void()>& arrived) {
    if (!board) return;
    // The caller must have set the final position already, as it is read here as the target of the
    // slide.
    const engine::Vec2 place = board->getPosition();
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    // With a centred anchor the board's lower edge starts level with the top of the screen: 600
    // high on a screen of 1280, it starts at y 1580.
    board->setPosition(engine::Vec2(place.x, height + board->getContentSize().height / 2));
    engine::FiniteTimeAction* move = engine::MoveTo::create(SLIDE_SECONDS, place);
    if (arrived) {
        board->runAction(engine::Sequence::create(move, engine::CallFunc::create(arrived), nullptr));
    } else {
        board->runAction(move);
    }
}

void CFreeDialog::goHome() {
    // If no start scene can be made, the running scene stays.
    if (CStartScene* scene = CStartScene::create()) engine::Director::getInstance()->replaceScene(scene);
}
