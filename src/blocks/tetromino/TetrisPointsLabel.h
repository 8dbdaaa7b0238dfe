#pragma once
// The points a clear earned, flying up from where they were won and fading out.
namespace engine {
class Node;
struct Vec2;
}  // namespace engine

// Adds the label to the parent at z 6; it removes itself when its run ends.
void TetrisShowPoints(engine::Node* parent, int points, const engine::Vec2& position);
