/*
 * Builds a label from the text, gives it a sequence of wait, fade and removal, and hangs it on the
 * caller's node, so nothing here has to remember it or clean it up. A null node or a failed
 * creation ends the call quietly; a null text gives an empty label.
 */
#include "shell/VykShowGameText.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

namespace {
const float kFontSize = 36.f;
const float kTextY = 300.f;
const float kShowSeconds = 1.f;
const float kFadeSeconds = 0.8f;
// Above everything a screen holds.
const int kTextZOrder = 9999;
}  // namespace

void VykShowGameText(engine::Node* node, const char* text, engine::Color3B colour) {
    if (!node) return;
    auto* label = engine::ui::Text::create(text ? text : "", "", kFontSize);
    if (!label) return;
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(engine::Vec2(engine::Director::getInstance()->getVisibleSize().width / 2, kTextY));
    label->setTextColor(engine::Color4B(colour, 255));
    // RemoveSelf stands last because it takes the label off its parent: 1 + 0.8 = 1.8 s after the
    // start. The nullptr ends the variable argument list.
    label->runAction(engine::Sequence::create(engine::DelayTime::create(kShowSeconds),
                                              engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create(),
                                              nullptr));
    node->addChild(label, kTextZOrder);
}
