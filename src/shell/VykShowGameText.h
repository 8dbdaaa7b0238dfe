#pragma once
// A short floating message over a screen: the text (system font, size 36) centred at half the
// visible width and 300 up, in the colour; it stays 1 s, fades out in 0.8 s and removes itself.
#include "engine/Types.h"

namespace engine {
class Node;
}

void VykShowGameText(engine::Node* node, const char* text, engine::Color3B colour);
