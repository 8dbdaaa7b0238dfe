#pragma once
// The block games' scene background: "common/ico_scene_bg.jpg" stretched over the visible area,
// a third wider on a 3:4 screen.
namespace engine {
class Node;
}

void addStretchedSceneBackground(engine::Node* layer, int zOrder);
