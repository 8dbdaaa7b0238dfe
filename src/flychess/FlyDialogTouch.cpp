/*
 * Gives dialogs a touch-blocking listener and a release handler for their buttons.
 */
#include "flychess/FlyDialogTouch.h"

#include "engine/EventDispatcher.h"

void FlyDialogSwallowTouches(engine::Node* layer) {
    if (!layer) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; swallowing applies only to claimed touches.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}

void FlyDialogOnRelease(engine::ui::Widget* widget, const std::function<void(engine::ui::Widget*)>& handler) {
    if (!widget) return;
    widget->setTouchEnabled(true);
    // The handler is copied into the listener, so the caller's function object may go out of
    // scope.
    widget->addTouchEventListener([widget, handler](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) handler(widget);
    });
}
