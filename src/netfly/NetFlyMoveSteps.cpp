/*
 * Works out how each step of a plane's move is shown, with its timing, sound, turn and strike,
 * from the variant and the step's kind and result. Plan decides a single step and keeps nothing
 * between calls. Timeline adds up Plan's durations over a whole road and ForcesPlane asks it about
 * the last step alone, so a change in Plan reaches both.
 */
#include "netfly/NetFlyMoveSteps.h"

#include "netfly/NetFlyBoardGeometry.h"
#include "netfly/NetFlyMatch.h"

namespace G = NetFlyBoardGeometry;
using L = NetFlyGameLogic;

namespace {

void sound(NetFlyStepPlan& p, int list, int index) {
    p.soundList = list;
    p.soundIndex = index;
}

}  // namespace

NetFlyStepPlan NetFlyMoveSteps::Plan(int variant, const net_plane_road& step, bool last) {
    NetFlyStepPlan p;
    const bool strike = step.result == L::RESULT_STRIKE_ONE || step.result == L::RESULT_STRIKE_MANY;
    const bool walk = step.kind == L::STEP_WALK, takeOff = step.kind == L::STEP_TAKEOFF;
    const bool leap = step.kind == L::STEP_JUMP || step.kind == L::STEP_FLIGHT;
    if (variant == G::FIGHT || variant == G::FIGHT_LAYOUT_ONLY) {
        // Striking several planes returns before a turn, move time or sound is set, and skips the
        // stacking rules at the end even on the last step.
        if (step.result == L::RESULT_STRIKE_MANY) {
            p.strike = p.strikeFirst = true;
            p.duration = 2.5f;
            return p;
        }
        p.turn = true;
        if (step.result == L::RESULT_STRIKE_ONE) {
            p.strike = p.strikeFirst = true;
            // The strike comes first: a wait of 2.5 and a walk of 0.4 fill the 2.9.
            p.waitBefore = 2.5f;
            p.duration = 2.9f;
            p.moveTime = leap ? 0.5f : 0.4f;
            if (step.kind == L::STEP_JUMP) sound(p, NetFlyMatch::SOUND_FIGHT, 1);
            if (step.kind == L::STEP_FLIGHT) sound(p, NetFlyMatch::SOUND_GENERAL, 3);
            p.jumpPicture = leap;
            return p;
        }
        p.moveTime = p.duration = leap ? 0.5f : 0.4f;
        if (walk) sound(p, NetFlyMatch::SOUND_FIGHT, 8);
        if (takeOff) sound(p, NetFlyMatch::SOUND_FIGHT, 6);
        if (step.kind == L::STEP_JUMP) sound(p, NetFlyMatch::SOUND_FIGHT, 1);
        if (step.kind == L::STEP_FLIGHT) sound(p, NetFlyMatch::SOUND_GENERAL, 3);
        p.jumpPicture = leap;
    } else if (variant == G::LUDO) {
        p.moveTime = 0.3f;
        p.turn = step.result != L::RESULT_STRIKE_MANY;
        if (step.result == L::RESULT_STRIKE_ONE) {
            p.strike = true;
            p.duration = 1.0f;
        } else {
            p.duration = last ? 0.4f : 0.3f;
            if (walk) sound(p, NetFlyMatch::SOUND_GENERAL, 9);
            if (takeOff) sound(p, NetFlyMatch::SOUND_GENERAL, 6);
        }
        // Ludo returns just below, so the shared rules at the end, forcesPlane among them, do not
        // touch it. A multiple strike here counts as coinciding and sets no strike flag.
        p.coincide = last && (step.result == L::RESULT_STACK || step.result == L::RESULT_STRIKE_MANY);
        return p;
    } else {
        p.turn = step.result != L::RESULT_STRIKE_MANY;
        if (strike) {
            p.strike = true;
            p.moveTime = 0.3f;
            p.duration = 1.0f;
            return p;
        }
        p.moveTime = p.duration = leap ? 0.5f : 0.3f;
        if (walk) sound(p, NetFlyMatch::SOUND_GENERAL, 9);
        if (takeOff) sound(p, NetFlyMatch::SOUND_GENERAL, 6);
        if (step.kind == L::STEP_JUMP) sound(p, NetFlyMatch::SOUND_GENERAL, 2);
        if (step.kind == L::STEP_FLIGHT) sound(p, NetFlyMatch::SOUND_GENERAL, 3);
    }
    if (last && walk && (step.result == L::RESULT_STACK || step.result == L::RESULT_SIX_ON_BLOCKADE)) p.coincide = true;
    if (last && takeOff && step.result == L::RESULT_STACK) p.coincide = true;
    // The same result on an earlier step forces nothing; it must end the road, and on a walk.
    p.forcesPlane = last && walk && step.result == L::RESULT_SIX_ON_BLOCKADE;
    return p;
}

std::vector<float> NetFlyMoveSteps::Timeline(int variant, const std::vector<net_plane_road>& road) {
    std::vector<float> starts;
    float t = 0;
    for (size_t i = 0; i < road.size(); ++i) {
        starts.push_back(t);
        t += Plan(variant, road[i], i + 1 == road.size()).duration;
    }
    // There is one entry more than steps: two plain Ludo steps give 0, 0.3 and 0.7 + kEndDelay. An
    // empty road gives a single 0.
    starts.push_back(road.empty() ? 0 : t + kEndDelay);
    return starts;
}

bool NetFlyMoveSteps::ForcesPlane(int variant, const std::vector<net_plane_road>& road) {
    return !road.empty() && Plan(variant, road.back(), true).forcesPlane;
}

bool NetFlyMoveSteps::TrailOffset(int skin, float* x, float* y) {
    static const float kOffset[6][2] = {{25, -21}, {25, -18}, {25, -22}, {25, -21}, {25, 25}, {25, 25}};
    // Skins count from 1, so skin 2 takes the second row, 25 and -18. On false x and y are left
    // untouched.
    if (skin < 1 || skin > 6) return false;
    *x = kOffset[skin - 1][0];
    *y = kOffset[skin - 1][1];
    return true;
}
