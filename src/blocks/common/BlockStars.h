#pragma once
// The drifting stars behind the block games' screens: 20 to 45 star pictures, each fading in,
// growing, turning and drifting, then fading and shrinking away, over and over at new places.
#include "engine/Types.h"

namespace engine {
class Node;
}

// Adds the stars to layer at z-order 1. A star never starts inside avoid (when it has a size).
void addBlockStars(engine::Node* layer, const engine::Rect& avoid = engine::Rect());
