#pragma once
// Restarting the game under the result board or the continue-or-restart question.
namespace engine {
class Node;
}

// Restarts the game layer (through its IFlyReplayLayer) when the variant stored under
// "TagFlyGameType" is one of the three local variants; false, with nothing done, for any other
// stored value or a node that is not a game layer.
bool ReplayStoredVariant(engine::Node* gameLayer);
