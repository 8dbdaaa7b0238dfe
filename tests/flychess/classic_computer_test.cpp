// The computer players of the classic variant: which plane each level moves, and when a random
// number is drawn.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "classic_host.h"
#include "common/PUB_Random.h"
#include "flychess/CFlyerAI.h"

namespace {

using namespace classic_test;

// Arranges red planes and opponents, lets one computer level choose, and reads the choice from
// which red plane received a path. The order matters: setUpCase places and marks the planes,
// choose() starts the move and uses up the dice value, moving() reads the planned path, and
// finish() then plays it out. The table tests cover the preferences of the levels, while the other
// tests reseed the shared random generator to count how many numbers a choice consumes.
const int kInHangar = -2;

struct Others {
    int colour;
    int siteId;
    int count;
};

struct ChoiceCase {
    const char* name;
    int value;
    int rule;
    std::vector<int> red;  // red route index of planes 0, 1, ... (-1 the apron); the rest stay in the hangar
    std::vector<Others> others;
    int chosen[3];  // the plane moved on level 0, 1, 2; -1 where a random pick decides (not checked)
};

class ComputerGame : public ClassicGame {
protected:
    void setUpCase(int value, int rule, const std::vector<int>& red, const std::vector<Others>& others) {
        host.takeOffRule = rule;
        // Planes marked kInHangar, and those past the end of the list, keep their hangar place.
        // Any other negative index means the apron, id 400 for red.
        for (size_t i = 0; i < red.size(); ++i)
            if (red[i] != kInHangar)
                plane(FLY_COLOR_RED, static_cast<int>(i))->SetAirport(red[i] < 0 ? site(400) : routeOf(FLY_COLOR_RED, red[i]));
        for (const Others& o : others) put(o.colour, o.siteId, o.count);
        // Marked as the dice handler marks them.
        for (CAirplane* p : flyer(FLY_COLOR_RED)->GetPlanes()) {
            if (p->GetStatus() == CAirplane::STATUS_HOME) continue;
            // A plane already out is movable with any value, while one in the hangar also needs a
            // value that the take-off rule accepts.
            if (CheckFly(value, rule) || !inHangar(p)) p->SetStatus(CAirplane::STATUS_MOVABLE);
        }
        host.curPoints = value;
    }

    int choose(int level, int value) {
        CFlyerAI ai(&host);
        switch (level) {
        case 0:
            return ai.EasyFlyer(flyer(FLY_COLOR_RED), value);
        case 1:
            return ai.NormalFlyer(flyer(FLY_COLOR_RED), value);
        default:
            return ai.HardFlyer(flyer(FLY_COLOR_RED), value);
        }
    }

    // The plane whose move has been planned; -1 when none or several.
    int moving() {
        // Both no path and more than one path end as -1, so a plane number means that exactly one
        // plane is moving.
        int found = -1;
        for (int k = 0; k < 4; ++k)
            if (!plane(FLY_COLOR_RED, k)->GetPath().empty()) {
                if (found != -1) return -1;
                found = k;
            }
        return found;
    }
};

class ComputerChoice : public ComputerGame, public ::testing::WithParamInterface<std::tuple<ChoiceCase, int>> {};

TEST_P(ComputerChoice, LevelMovesTheExpectedPlane) {
    const ChoiceCase& c = std::get<0>(GetParam());
    const int level = std::get<1>(GetParam());
    setUpCase(c.value, c.rule, c.red, c.others);
    EXPECT_EQ(choose(level, c.value), 1);
    EXPECT_EQ(moving(), c.chosen[level]);
    EXPECT_EQ(host.curPoints, -1);
    for (int k = 0; k < 4; ++k) {
        // Planes that were marked movable but not chosen must go back to waiting too; only those
        // already home keep their status.
        if (plane(FLY_COLOR_RED, k)->GetStatus() != CAirplane::STATUS_HOME) {
            EXPECT_EQ(plane(FLY_COLOR_RED, k)->GetStatus(), CAirplane::STATUS_WAITING) << k;
        }
    }
    finish();
}

// Targets are route index plus value. In the first case plane 0 goes 2 + 3 = 5, an own-colour
// cell, and plane 1 goes 7 + 3 = 10, which for red is place 110 where yellow stands. In the last
// case 54 + 3 = 57 passes the final index 55. A chosen number beyond the listed planes is the
// first one still in the hangar, as with 1 in the take-off cases.
const ChoiceCase kChoices[] = {
    {"capture beats a jump", 3, FLY_TAKEOFF_6, {2, 7}, {{FLY_COLOR_YELLOW, 110, 1}}, {1, 1, 1}},
    {"take off beats a jump on normal only", 6, FLY_TAKEOFF_246, {7}, {}, {0, 1, 0}},
    {"stack behind the jump target turns hard to a take off",
     6, FLY_TAKEOFF_246, {7}, {{FLY_COLOR_YELLOW, 114, 2}}, {0, 1, 1}},
    {"flight start beats a plain own colour cell on normal", 4, FLY_TAKEOFF_6, {9, 13}, {}, {0, 1, 0}},
    {"exact goal beats a capture", 5, FLY_TAKEOFF_6, {10, 50}, {{FLY_COLOR_YELLOW, 115, 1}}, {1, 1, 1}},
    {"joining an own plane beats a random pick", 2, FLY_TAKEOFF_6, {4, 6}, {}, {0, 0, 0}},
    {"hard moves the plane past the first flight start", 2, FLY_TAKEOFF_6, {5, 20}, {}, {-1, -1, 1}},
    {"hard passes over a plane that would overshoot the goal", 3, FLY_TAKEOFF_6, {54, 20}, {}, {-1, -1, 1}},
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

// Every level a case decides without a random pick.
std::vector<std::tuple<ChoiceCase, int>> DecidedChoices() {
    // Leaving out the -1 entries also keeps them from being compared with moving(), whose own -1
    // means that no single plane moves.
    std::vector<std::tuple<ChoiceCase, int>> out;
    for (const ChoiceCase& c : kChoices)
        for (int level = 0; level < 3; ++level)
            if (c.chosen[level] >= 0) out.emplace_back(c, level);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, ComputerChoice, ::testing::ValuesIn(DecidedChoices()), [](const auto& info) {
    std::string name = std::get<0>(info.param).name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name + "_level" + std::to_string(std::get<1>(info.param));
});

class ComputerLevel : public ComputerGame, public ::testing::WithParamInterface<int> {};

TEST_P(ComputerLevel, SingleMovablePlaneIsChosenWithoutARandomDraw) {
    setUpCase(2, FLY_TAKEOFF_6, {5}, {});
    PUB_SeedRandom(4242);
    EXPECT_EQ(choose(GetParam(), 2), 1);
    // If choosing had drawn a number, this would be the second of the sequence and differ from the
    // first one drawn after reseeding.
    const long next = PUB_Rand();
    PUB_SeedRandom(4242);
    EXPECT_EQ(next, PUB_Rand());
    EXPECT_EQ(moving(), 0);
    finish();
}

TEST_P(ComputerLevel, SeveralCandidatesAreDrawnWithOneNumber) {
    // Nobody is past the flight start, so the hard level draws too.
    setUpCase(2, FLY_TAKEOFF_6, {4, 8, 12}, {});
    PUB_SeedRandom(77);
    // Takes the draw in advance from the same seed. Planes 0, 1 and 2 would reach 6, 10 and 14,
    // none an own-colour cell, so all three stay candidates and the number drawn is the plane
    // number.
    const int expected = PUB_GetRandWithRange(0, 2);
    const long following = PUB_Rand();
    PUB_SeedRandom(77);
    EXPECT_EQ(choose(GetParam(), 2), 1);
    EXPECT_EQ(moving(), expected);
    // The next number matches the second of the sequence, so the choice used exactly one.
    EXPECT_EQ(PUB_Rand(), following);
    finish();
}

TEST_P(ComputerLevel, NoMovablePlanePassesTheTurn) {
    // All four planes are in the hangar and a 3 does not allow take-off under this rule, so none
    // gets marked.
    setUpCase(3, FLY_TAKEOFF_6, {}, {});
    EXPECT_EQ(choose(GetParam(), 3), 0);
    // Passing the turn hands over to the next player once, refreshes the guide once and clears the
    // dice value. No plane starts, so there is nothing for finish() to wait for.
    EXPECT_EQ(host.cuts, 1);
    EXPECT_EQ(host.guideRefreshes, 1);
    EXPECT_EQ(host.curPoints, -1);
    EXPECT_EQ(moving(), -1);
    EXPECT_FALSE(anyRunning());
}

INSTANTIATE_TEST_SUITE_P(Levels, ComputerLevel, ::testing::Values(0, 1, 2));

}  // namespace
