// Moves of the classic planes, each planned and then played to its end on the frame clock:
// jumps, flights, the crossing cell, bounces, the goal, stacks and captures, and the tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "classic_host.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"

namespace {

using namespace classic_test;

// Checks planes on a recording host instead of the real screen. A test places planes, puts the
// thrown value in the host's curPoints and starts FlyerRun, which plans the path at once; finish()
// then plays it on the frame clock. Afterwards the tests compare the places of the planes with
// what the host was told: tips, sixes, turn cuts, rolls, saves and badges. A table covers the
// movement rules, and single tests cover sounds, the exhaust, ranking, taps and skins.
struct Others {
    int colour;
    int siteId;
    int count;
};

// One throw by red's plane 0, with the planes in others already on the board and the rest in their
// hangars.
struct MoveCase {
    const char* name;
    int start;  // red route index; -1 the apron
    int value;
    std::vector<Others> others;
    // Jumps and flights add one entry each, however far they go. The path is empty when the plane
    // cannot leave, and it does not show a return to the hangar after a capture, which only end
    // does.
    std::vector<int> path;  // planned place ids
    // 400 is red's apron and 450 the hangar place of its plane 0, used both for a plane sent back
    // and for one that has reached the goal.
    int end;                // where the red plane stands after the move
    int othersSentHome;     // planes of other colours back in their hangars
    std::vector<int> tips;
    bool sixKept;  // the move ended with a six: the player throws again
};

// Googletest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class ClassicMove : public ClassicGame, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ClassicMove, PlaysToTheExpectedPlace) {
    const MoveCase& c = GetParam();
    CAirplane* red = plane(FLY_COLOR_RED, 0);
    red->SetAirport(c.start < 0 ? site(400) : routeOf(FLY_COLOR_RED, c.start));
    for (const Others& o : c.others) put(o.colour, o.siteId, o.count);
    // Planes of the other three colours outside their hangars are counted before and after the
    // move; the drop is the number sent home. Red is colour 0 and is left out, since its own
    // return is checked through end.
    int outBefore = 0;
    for (int colour = 1; colour < 4; ++colour)
        for (CAirplane* p : flyer(colour)->GetPlanes()) outBefore += inHangar(p) ? 0 : 1;

    host.curPoints = c.value;
    flyer(FLY_COLOR_RED)->FlyerRun(red);
    // The path has to be compared before finish(), because the plane clears it when the move ends.
    EXPECT_EQ(idsOf(red->GetPath()), c.path);
    // At 60 frames a second 0.15 s is 9 frames, so a path of six places must take at least 54.
    const unsigned long long started = engine::Director::getInstance()->getTotalFrames();
    finish();
    // Each step moves for 0.15 s on the clock.
    EXPECT_GE(engine::Director::getInstance()->getTotalFrames() - started, 9 * c.path.size());

    EXPECT_EQ(siteOf(red), c.end);
    const std::vector<CAirplane*>& there = red->GetAirport()->GetPlanes();
    // The position depends on the plane's index among those on the same place, which is 0 when it
    // stands alone.
    const int k = static_cast<int>(std::find(there.begin(), there.end(), red) - there.begin());
    EXPECT_EQ(red->getPosition(), CAirport::StackPosition(PositionOf(c.end), red->getContentSize(), k));
    int outAfter = 0;
    for (int colour = 1; colour < 4; ++colour)
        for (CAirplane* p : flyer(colour)->GetPlanes()) outAfter += inHangar(p) ? 0 : 1;
    EXPECT_EQ(outBefore - outAfter, c.othersSentHome);
    EXPECT_EQ(host.tips, c.tips);
    // A kept six is reported once and the turn is not cut; otherwise no six is reported and the
    // turn is cut exactly once.
    EXPECT_EQ(host.sixes, c.sixKept ? std::vector<int>{6} : std::vector<int>{});
    EXPECT_EQ(host.cuts, c.sixKept ? 0 : 1);
    // The roll, the single save and the cleared value are expected even when the plane could not
    // leave the apron.
    EXPECT_EQ(host.rolls, std::vector<int>{c.value});
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(host.curPoints, -1);
    EXPECT_TRUE(red->GetPath().empty());
    EXPECT_EQ(red->GetHitEvent(), 0);
}

// For the starts from 9 to 45, index n is place 100 + n; index 50 is 152 and index 55 is the goal,
// 157. In the first row 13 + 4 walks to 117, flies to 129 and jumps to 133. Two planes on one
// place make a stack: without a six the mover bounces off it (from 110 with 4 and a stack on 112:
// 111, 112, 111, 110), while a six may end on it and lose its remaining points. Past the goal the
// rest is walked back: 154 with 6 reaches 157 after three steps and returns to 154.
const MoveCase kMoves[] = {
    {"flight from the own flight start then a jump", 13, 4, {}, {114, 115, 116, 117, 129, 133}, 133, 0, {4}, false},
    {"lone plane on the crossing cell goes home and the flight goes on",
     13, 4, {{FLY_COLOR_BLUE, 166, 1}}, {114, 115, 116, 117, 129, 133}, 133, 1, {4}, false},
    {"stack on the crossing cell stops the flight but not the jump",
     13, 4, {{FLY_COLOR_BLUE, 166, 2}}, {114, 115, 116, 117, 121}, 121, 0, {6}, false},
    {"jump onto the own flight start flies on", 9, 4, {}, {110, 111, 112, 113, 117, 129}, 129, 0, {5}, false},
    {"no jump from the last own-coloured ring cell", 45, 4, {}, {146, 147, 148, 149}, 149, 0, {}, false},
    {"overshooting the goal walks back by the rest", 52, 6, {}, {155, 156, 157, 156, 155, 154}, 154, 0, {}, true},
    {"exact throw to the goal parks the plane in its hangar", 50, 5, {}, {153, 154, 155, 156, 157, 450}, 450, 0, {}, false},
    {"stack on the first cell holds back a plane on the apron", -1, 4, {{FLY_COLOR_YELLOW, 100, 2}}, {}, 400, 0, {}, false},
    {"six from the apron ends beside the stack on the first cell",
     -1, 6, {{FLY_COLOR_YELLOW, 100, 2}}, {100}, 100, 0, {3}, true},
    {"six through a stack ends on it without capturing",
     10, 6, {{FLY_COLOR_YELLOW, 113, 2}}, {111, 112, 113}, 113, 0, {3}, true},
    {"six onto a stack sends the stack and the mover home",
     10, 6, {{FLY_COLOR_YELLOW, 116, 2}}, {111, 112, 113, 114, 115, 116}, 450, 2, {0}, true},
    {"stack in the way bounces the plane back", 10, 4, {{FLY_COLOR_YELLOW, 112, 2}}, {111, 112, 111, 110}, 110, 0, {2}, false},
    {"second stack behind turns the bouncing plane forward again",
     10, 5, {{FLY_COLOR_YELLOW, 112, 2}, {FLY_COLOR_BLUE, 110, 2}}, {111, 112, 111, 110, 111}, 111, 0, {2}, false},
    {"landing on a lone enemy sends it home", 10, 2, {{FLY_COLOR_YELLOW, 112, 1}}, {111, 112}, 112, 1, {8}, false},
    {"landing on a yellow and a blue plane sends all three home",
     10, 2, {{FLY_COLOR_YELLOW, 112, 1}, {FLY_COLOR_BLUE, 112, 1}}, {111, 112}, 450, 2, {0}, false},
    {"plane destroyed on its flight's landing goes no further",
     13, 4, {{FLY_COLOR_YELLOW, 129, 1}, {FLY_COLOR_BLUE, 129, 1}}, {114, 115, 116, 117, 129, 133}, 450, 2, {0}, false},
    {"joining an own plane forms a stack", 10, 2, {{FLY_COLOR_RED, 112, 1}}, {111, 112}, 112, 0, {3}, false},
    {"an enemy stack within the next four cells blocks the jump",
     19, 2, {{FLY_COLOR_YELLOW, 123, 2}}, {120, 121}, 121, 0, {}, false},
    {"a lone enemy within the next four cells does not block the jump",
     19, 2, {{FLY_COLOR_YELLOW, 123, 1}}, {120, 121, 125}, 125, 0, {6}, false},
};

// Test names may hold only letters, digits and underscores, and they must be unique, so two cases
// must still differ once their other characters are replaced.
INSTANTIATE_TEST_SUITE_P(Moves, ClassicMove, ::testing::ValuesIn(kMoves), [](const auto& info) {
    std::string name = info.param.name;
    // isalnum is undefined for negative values, hence the cast to unsigned char.
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST_F(ClassicGame, TakeOffGoesToTheApronWithItsSound) {
    CAirplane* red = plane(FLY_COLOR_RED, 0);
    driver.step();
    // Sounds made while the board was set up are dropped, so the first two calls belong to the
    // move.
    engine::AudioEngine::getInstance()->clearCalls();
    play(red, 6);
    // A six brings a plane from the hangar only as far as the apron; the first ring cell takes
    // another move.
    EXPECT_EQ(siteOf(red), 400);
    EXPECT_FLOAT_EQ(red->getRotation(), 0.f);
    const auto calls = engine::testing::TestDriver::audioCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "playEffect VykAudio/TakeOff.mp3");
    EXPECT_EQ(calls[1], "playEffect VykAudio/ZouZi.mp3");
    EXPECT_EQ(host.sixes, std::vector<int>{6});
}

TEST_F(ClassicGame, OnlyAHumansMovingPlaneTrailsTheExhaust) {
    engine::Animation* exhaust = engine::Animation::create();
    exhaust->addSpriteFrameWithFile("planeAnimation/4/plane_anim_1.png");
    exhaust->addSpriteFrameWithFile("planeAnimation/4/plane_anim_2.png");
    exhaust->setDelayPerUnit(0.1f);
    // The cache is shared by the whole process, so the entry is added before the planes move and
    // removed at the end of the test.
    engine::AnimationCache::getInstance()->addAnimation(exhaust, "FlyChessPenqiAniName");

    CAirplane* human = plane(FLY_COLOR_RED, 0);
    CAirplane* computer = plane(FLY_COLOR_YELLOW, 0);
    human->SetAirport(routeOf(FLY_COLOR_RED, 10));
    computer->SetAirport(routeOf(FLY_COLOR_YELLOW, 10));
    host.curPoints = 2;
    flyer(FLY_COLOR_RED)->FlyerRun(human);
    // The host holds a single waiting value and a move uses it up, so it is set again for the
    // second plane.
    host.curPoints = 2;
    flyer(FLY_COLOR_YELLOW)->FlyerRun(computer);
    // Two steps take at least 18 frames, so after three both planes are still on their way.
    driver.step(3);
    ASSERT_NE(human->getChildByName("TexiaoSpri"), nullptr);
    EXPECT_GT(human->getChildByName("TexiaoSpri")->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(computer->getChildByName("TexiaoSpri"), nullptr);
    finish();
    EXPECT_EQ(human->getChildByName("TexiaoSpri"), nullptr);
    engine::AnimationCache::getInstance()->removeAnimation("FlyChessPenqiAniName");
}

TEST_F(ClassicGame, NoSoundWhileTheChessSoundIsOff) {
    engine::UserDefault::getInstance()->setIntegerForKey("FlychessSoundTag", 0);
    engine::AudioEngine::getInstance()->clearCalls();
    play(plane(FLY_COLOR_RED, 0), 6);
    // The plane did move, so the empty call list below comes from the setting and not from a move
    // that never ran.
    EXPECT_EQ(siteOf(plane(FLY_COLOR_RED, 0)), 400);
    EXPECT_TRUE(engine::testing::TestDriver::audioCalls().empty());
}

TEST_F(ClassicGame, PlaneReachingTheGoalIsHomeAndTheLastOneRanksThePlayer) {
    CFlyer* red = flyer(FLY_COLOR_RED);
    // Blue already holds rank 1, so red must get 2.
    flyer(FLY_COLOR_BLUE)->SetRank(1);
    // Planes 1 to 3 are marked home by hand, which leaves plane 0 to finish the player.
    for (int k = 1; k < 4; ++k) {
        plane(FLY_COLOR_RED, k)->SetStatus(CAirplane::STATUS_HOME);
        plane(FLY_COLOR_RED, k)->setTexture("MainScene/FinishDot.png");
    }
    CAirplane* last = plane(FLY_COLOR_RED, 0);
    // Index 53 plus 2 is index 55, the goal, so nothing is walked back.
    last->SetAirport(routeOf(FLY_COLOR_RED, 53));
    play(last, 2);
    EXPECT_EQ(siteOf(last), 450);
    EXPECT_EQ(last->GetStatus(), CAirplane::STATUS_HOME);
    EXPECT_EQ(last->getPictureName(), "MainScene/FinishDot.png");
    EXPECT_TRUE(red->IsSuccess());
    EXPECT_EQ(red->GetRank(), 2);
    EXPECT_EQ(host.badges, (std::vector<std::pair<int, int>>{{FLY_COLOR_RED, 2}}));
    EXPECT_EQ(host.cuts, 1);
}

TEST_F(ClassicGame, ThirdSixSendsEveryPlaneOfThePlayerHome) {
    put(FLY_COLOR_RED, 120);
    put(FLY_COLOR_RED, 400);
    // The return is called directly instead of throwing three sixes; one plane is on the ring, one
    // on the apron and two are still in their hangars.
    flyer(FLY_COLOR_RED)->SetAirplaneOrigin();
    finish();
    for (CAirplane* p : flyer(FLY_COLOR_RED)->GetPlanes()) EXPECT_TRUE(inHangar(p)) << siteOf(p);
    // Four different places show that no two planes were sent to the same hangar place.
    std::set<int> hangars;
    for (CAirplane* p : flyer(FLY_COLOR_RED)->GetPlanes()) hangars.insert(siteOf(p));
    EXPECT_EQ(hangars.size(), 4u);
}

TEST_F(ClassicGame, PlaneEndingASixOnAStackMustMoveNext) {
    CAirplane* red = plane(FLY_COLOR_RED, 0);
    red->SetAirport(routeOf(FLY_COLOR_RED, 10));
    put(FLY_COLOR_YELLOW, 113, 2);
    EXPECT_EQ(flyer(FLY_COLOR_RED)->StayInLap(), nullptr);
    // From 110 the six stops on the stack at 113 with three points unused, and StayInLap then
    // names this plane.
    play(red, 6);
    EXPECT_EQ(flyer(FLY_COLOR_RED)->StayInLap(), red);
}

TEST_F(ClassicGame, TapOnAMovablePlaneMovesItWithTheWaitingValue) {
    CAirplane* red = plane(FLY_COLOR_RED, 0);
    red->SetAirport(routeOf(FLY_COLOR_RED, 10));
    driver.step();
    // Plane positions are relative to the panel, while taps are given in world coordinates.
    const engine::Vec2 at = panel->convertToWorldSpace(red->getPosition());

    // Nothing waits: the touch goes through.
    EXPECT_FALSE(driver.tap(at));

    host.curPoints = 2;
    red->SetStatus(CAirplane::STATUS_WAITING);
    EXPECT_FALSE(driver.tap(at));  // a plane that cannot move lets the tap through
    EXPECT_FALSE(flyer(FLY_COLOR_RED)->IsRuning());
    EXPECT_EQ(host.curPoints, 2);

    red->SetStatus(CAirplane::STATUS_MOVABLE);
    // The growth runs for half a second, 30 frames, so the tap five frames later lands in the
    // middle of it and must stop it and restore the scale to 1.
    red->runAction(engine::ScaleTo::create(0.5f, 1.5f));
    driver.step(5);
    EXPECT_TRUE(driver.tap(at));
    EXPECT_EQ(host.curPoints, -1);
    EXPECT_FLOAT_EQ(red->getScale(), 1.f);
    EXPECT_EQ(red->GetStatus(), CAirplane::STATUS_WAITING);
    finish();
    EXPECT_EQ(siteOf(red), 112);
}

TEST_F(ClassicGame, HumanSeatWearsTheSkinInUseAndComputersTheDefault) {
    // A ChessSkinTag of 1 to 3 selects skin 7 to 9 whatever the goods number is. With the other
    // tags used here, goods 2 gives skin 1 and goods 0 gives skin 0.
    struct Case {
        int goods;
        int chessSkinTag;
        int skin;
    };
    const Case cases[] = {{2, 0, 1}, {10, 3, 9}, {0, 1, 7}, {11, 2, 8}, {1, 3, 9}, {0, 5, 0}};
    for (const Case& c : cases) {
        engine::UserDefault::getInstance()->setIntegerForKey("ChessSkinTag", c.chessSkinTag);
        EXPECT_EQ(CAirplane::PlaneSkinFor(c.goods), c.skin) << c.goods << " " << c.chessSkinTag;
    }
    // The loop leaves ChessSkinTag at 5, which selects no skin of its own, so goods 5 gives skin 4
    // for the human. The computer keeps skin 0.
    host.planeGoods = 5;
    auto human = CFlyer::create(&host, FLY_SEAT_HUMAN, 1, FLY_COLOR_BLUE);
    auto computer = CFlyer::create(&host, FLY_SEAT_COMPUTER, 1, FLY_COLOR_BLUE);
    EXPECT_EQ(human->GetPlanes()[0]->getPictureName(), "buyPlane/4/plane_2_0.png");
    EXPECT_EQ(computer->GetPlanes()[0]->getPictureName(), "buyPlane/0/plane_2_0.png");
}

}  // namespace
