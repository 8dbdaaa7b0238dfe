#pragma once
// Small node helpers of the platform layer.
#include "engine/Types.h"

namespace engine {
class Node;
}

namespace quenzil {
namespace common {

// Removes the node from its parent, stopping its actions and schedules.
void nodeClearUp(engine::Node* node);
// A dot of the radius and colour in the node's top-right corner (inset by the radius), drawn on a
// transparent layer of the node's size added to the node.
void createDotOnNode(engine::Node* node, float radius, const engine::Color4F& colour);
// The picture centred on the node's top-right corner, on such a layer.
void createIconOnNode(engine::Node* node, const char* picture);
// When "PubLogo.png" exists: a menu button of it at the position, added to the node at z; a touch
// opens the maker's page through the Java part. The size and the offset are not used.
void createPubLogo(engine::Node* node, const engine::Vec2& position, const engine::Size& size, int z,
                   const engine::Vec2& offset);

}  // namespace common
}  // namespace quenzil
