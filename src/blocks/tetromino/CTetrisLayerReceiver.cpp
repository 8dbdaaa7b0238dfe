/*
 * Hands a layer's result code to the owner's stored member, and gives a layer a listener that
 * claims each touch reaching it, so the nodes beneath get none.
 */
#include "blocks/tetromino/CTetrisLayerReceiver.h"

#include "engine/EventDispatcher.h"
#include "engine/Node.h"

void CTetrisLayerReceiver::report(int code) const {
    if (!m_target || !m_member) return;
    int value = code;
    (m_target->*m_member)(nullptr, &value);
}

void TetrisLayerSwallowTouches(engine::Node* layer) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}
