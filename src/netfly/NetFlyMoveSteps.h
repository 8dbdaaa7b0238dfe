#pragma once
// How the match screen plays one step of a move's road in each variant: how long the plane
// takes to its cell, how long the step holds the road, its sound, whether it strikes (at its
// start in fight, at its end elsewhere), turns the plane, redraws a shared cell, or leaves the
// plane as the one the next roll must move. No engine: the screen builds its actions from this.
#include <vector>

#include "netfly/NetFlyGameLogic.h"

struct NetFlyStepPlan {
    float moveTime = 0;    // to the cell; 0: the plane stays where it is
    float waitBefore = 0;  // after the strike, before the move (fight)
    float duration = 0;    // until the next step
    int soundList = -1;    // NetFlyMatch::SOUND_*, -1 none
    int soundIndex = -1;
    bool strike = false;
    bool strikeFirst = false;
    bool jumpPicture = false;
    bool turn = false;
    bool coincide = false;
    bool forcesPlane = false;
};

class NetFlyMoveSteps {
public:
    static constexpr float kEndDelay = 0.03f;

    static NetFlyStepPlan Plan(int variant, const net_plane_road& step, bool last);
    // When each step starts, from the start of the move, and (last) when the end-of-move
    // processing runs.
    static std::vector<float> Timeline(int variant, const std::vector<net_plane_road>& road);
    // The move leaves its plane as the forced one (a six stopped on a blockade).
    static bool ForcesPlane(int variant, const std::vector<net_plane_road>& road);

    // The trail of a bought skin, at this offset on the plane; false for skins without one.
    static bool TrailOffset(int skin, float* x, float* y);
};
