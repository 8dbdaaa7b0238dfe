#pragma once
// The puzzle's two armatures: the background ripple of the play scene and the choosers, and the
// treasure box of a won box pass. Each loads its armature file on first use and plays its first
// animation; without the files nothing is added (the box: null).
namespace engine {
class Armature;
class Node;
}  // namespace engine

// Adds the background animation at the centre of the visible area, z-order 1.
void QorvexAddBackgroundAnimation(engine::Node* parent);
// A box armature playing its first animation, for the caller to place.
engine::Armature* QorvexCreateBoxAnimation();
