/*
 * Scatters star sprites over a layer and keeps each one moving by an endless chain of actions. A
 * cycle gives the star a random place, angle and opacity, then runs a rise, a turn, a fall and a
 * rest; its last action starts the next cycle. The stars share no state, and the rectangle to
 * avoid is handed on from cycle to cycle.
 */
#include "blocks/common/BlockStars.h"

#include <string>

#include "common/PUB_Random.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {

// From 0.51 to 5 seconds, drawn anew for each phase so that the stars drift out of step.
float phaseSeconds() { return PUB_GetRandWithRange(1, 450) / 100.f + 0.5f; }

engine::Vec2 startPoint(const engine::Rect& avoid) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const bool avoiding = avoid.size.width > 0 && avoid.size.height > 0;
    for (;;) {
        const engine::Vec2 p(static_cast<float>(PUB_GetRandWithRange(0, static_cast<int>(visible.width))),
                             static_cast<float>(PUB_GetRandWithRange(0, static_cast<int>(visible.height))));
        // Only the starting point is kept clear: the drift, up to 15 points each way, can still
        // carry a star into the rectangle.
        if (!avoiding || !avoid.containsPoint(p)) return p;
    }
}

// avoid is taken by value because the callback below uses it long after the caller's rectangle may
// be gone.
void starCycle(engine::Sprite* star, engine::Rect avoid) {
    star->setPosition(startPoint(avoid));
    star->setRotation(static_cast<float>(PUB_GetRandWithRange(0, 360)));
    star->setOpacity(static_cast<uint8_t>(PUB_GetRandWithRange(20, 200)));
    const float dx = static_cast<float>(PUB_GetRandWithRange(2, 15));
    const float dy = static_cast<float>(PUB_GetRandWithRange(2, 15));

    const float t1 = phaseSeconds();
    auto* rise = engine::Spawn::create(
        engine::FadeTo::create(t1, static_cast<uint8_t>(PUB_GetRandWithRange(160, 255))),
        engine::ScaleTo::create(t1, 0.65f + PUB_GetRandWithRange(0, 30) / 100.f),
        engine::RotateBy::create(t1, static_cast<float>(PUB_GetRandWithRange(0, 60))),
        engine::MoveBy::create(t1, engine::Vec2(-dx, -dy)), nullptr);
    const float t2 = phaseSeconds();
    auto* turn = engine::RotateBy::create(t2, static_cast<float>(PUB_GetRandWithRange(10, 40)));
    const float t3 = phaseSeconds();
    // Moves back by the same dx and dy, so the star shrinks away where it began. Scale ends
    // between 0 and 0.1 and opacity between 0 and 60.
    auto* fall = engine::Spawn::create(
        engine::FadeTo::create(t3, static_cast<uint8_t>(60 - PUB_GetRandWithRange(0, 60))),
        engine::ScaleTo::create(t3, 0.1f - PUB_GetRandWithRange(0, 10) / 100.f),
        engine::RotateBy::create(t3, static_cast<float>(PUB_GetRandWithRange(0, 60))),
        engine::MoveBy::create(t3, engine::Vec2(dx, dy)), nullptr);
    auto* rest = engine::DelayTime::create(PUB_GetRandWithRange(1, 50) / 100.f + 0.5f);
    star->runAction(engine::Sequence::create(rise, turn, fall, rest,
                                             engine::CallFunc::create([star, avoid] { starCycle(star, avoid); }),
                                             nullptr));
}

}  // namespace

void addBlockStars(engine::Node* layer, const engine::Rect& avoid) {
    if (!layer) return;
    int made = 0;
    // The limit is drawn again on each pass: below 20 stars the loop goes on, at 45 it must end,
    // and in between each new draw may stop it.
    while (made < PUB_GetRandWithRange(20, 45)) {
        const std::string picture = "common/ico_bg_star_" + std::to_string(PUB_GetRandWithRange(1, 4)) + ".png";
        engine::Sprite* star = engine::Sprite::create(picture);
        if (!star) break;
        star->setScale(0);
        layer->addChild(star, 1);
        starCycle(star, avoid);
        ++made;
    }
}
