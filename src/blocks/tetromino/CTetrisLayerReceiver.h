#pragma once
// Where the tetromino game's pause, continue-or-new and game-over layers send the player's
// choice: a member of the owner called with no node and a pointer to the int result code
// (0 continue, 1 replay or new game, 2 home).
#include "engine/Ref.h"

namespace engine {
class Node;
class EventListenerTouchOneByOne;
}

using TetrisResultMember = int (engine::Ref::*)(engine::Node*, void*);

// Turns a member of a class derived from engine::Ref into the stored form.
template <typename T>
TetrisResultMember TetrisResultSelector(int (T::*member)(engine::Node*, void*)) {
    return static_cast<TetrisResultMember>(member);
}

class CTetrisLayerReceiver {
public:
    void set(engine::Ref* target, TetrisResultMember member) {
        m_target = target;
        m_member = member;
    }
    // Nothing without a target.
    void report(int code) const;

private:
    engine::Ref* m_target = nullptr;  // the owner outlives its layers
    TetrisResultMember m_member = nullptr;
};

// The layers take every touch that reaches them; their own buttons are above them.
void TetrisLayerSwallowTouches(engine::Node* layer);
