/*
 * Gives the layer its touch and key listeners at creation, both bound to its place in the scene
 * graph.
 */
#include "hexcover/BasePopupQorvex.h"

#include "engine/EventDispatcher.h"

bool BasePopupQorvex::init() {
    if (!engine::LayerColor::init()) return false;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Returning true claims the touch, and the listener swallows only touches it has claimed.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    touches->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::EventKeyboard::KeyCode, engine::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}
