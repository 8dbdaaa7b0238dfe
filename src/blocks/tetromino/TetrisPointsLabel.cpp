/*
 * Makes a number label and lets a single action sequence show, move, fade and finally remove it,
 * so the caller keeps no pointer to it.
 */
#include "blocks/tetromino/TetrisPointsLabel.h"

#include <string>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LabelAtlas.h"

void TetrisShowPoints(engine::Node* parent, int points, const engine::Vec2& position) {
    engine::LabelAtlas* label = engine::LabelAtlas::create(std::to_string(points), "common/number2.png", 24, 34, '0');
    if (!label || !parent) return;
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(position);
    label->setVisible(false);
    parent->addChild(label, 6);
    // Parts within a Spawn run together and the Spawns follow each other: 0.3, 0.2 and 0.1 seconds
    // make 0.6 in all, during which the label moves 45 right and 140 up.
    label->runAction(engine::Sequence::create(
        engine::Show::create(),
        engine::Spawn::create(engine::ScaleTo::create(0.3f, 2.f), engine::MoveBy::create(0.3f, engine::Vec2(30, 80))),
        engine::Spawn::create(engine::MoveBy::create(0.2f, engine::Vec2(0, 20)), engine::DelayTime::create(0.1f)),
        engine::Spawn::create(engine::ScaleTo::create(0.1f, 0.8f), engine::MoveBy::create(0.1f, engine::Vec2(15, 40)),
                              engine::FadeOut::create(0.1f)),
        engine::RemoveSelf::create(), nullptr));
}
