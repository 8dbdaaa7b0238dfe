#pragma once
// What the result board and the continue-or-restart question ask of the game layer they sit on:
// a new game of the layer's own variant, from that variant's set-up record. The classic, fight
// and Ludo game layers implement it (the Ludo layer ignores the argument).
class IFlyReplayLayer {
public:
    virtual ~IFlyReplayLayer() = default;
    virtual void Replay(int flag) = 0;
};
