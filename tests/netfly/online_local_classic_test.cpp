// The online classic rules and the local classic planes describe the same board: on random
// seeded positions both must send the plane along the same cells, with the same jumps and
// flights, and leave every plane on the same place.
//
// Where the two differ by design the position is left out of the comparison:
// - A cell holding planes of two enemy colours: the local planes count every plane of another
//   colour as one blockade (and strike them all on landing), while the online rules look only at
//   the first colour in turn order that has planes there, and strike those.
// - A walk that ends on the flight start while the flight is blocked: the local plane jumps to
//   the next own-coloured cell instead; the online plane stays on the flight start.
// - A blockade on the first ring cell ahead of a plane on its take-off spot, with a die other
//   than 6: the local plane does not move at all; the online plane steps onto the cell and back.
// - A turned walk that meets a second blockade: the local plane walks forward again without
//   looking at blockades, jumps or flights; the online plane walks a move of its own.
// - A lone plane on the crossing cell: the local plane strikes it whenever it stops on its
//   flight start (also walking back, or before a flight onto a cell that is not empty); the
//   online flight strikes it only when it lands on an empty cell.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "common/PUB_Random.h"
#include "flychess/classic_host.h"
#include "netfly/NetFlyGameLogic.h"
#include "netfly_support.h"

namespace {

using namespace classic_test;
using namespace netfly_test;

struct Seeded {
    long seed;
    int positions;  // random positions tried with the seed
};

void PrintTo(const Seeded& s, std::ostream* os) { *os << "seed " << s.seed; }

// Online step kinds as the local path has them: a take-off is the step onto the apron.
int localKind(int onlineKind) {
    switch (onlineKind) {
    case NetFlyGameLogic::STEP_JUMP:
        return CAirplane::JUMP;
    case NetFlyGameLogic::STEP_FLIGHT:
        return CAirplane::FLIGHT;
    default:
        return CAirplane::STEP;
    }
}

class OnlineAndLocalClassic : public ClassicGame, public ::testing::WithParamInterface<Seeded> {
protected:
    void resetLocal() {
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
            const std::vector<CAirport*>& hangar = *flyer(c)->GetOriginVct();
            for (int k = 0; k < 4; ++k) {
                CAirplane* p = plane(c, k);
                p->stopAllActions();
                p->SetStatus(CAirplane::STATUS_WAITING);
                p->SetAirport(hangar[static_cast<size_t>(k)]);
            }
        }
    }

    void placeLocal(int colour, int k, int pos) {
        CAirplane* p = plane(colour, k);
        if (pos == NET_FLY_POS_GOAL) p->SetStatus(CAirplane::STATUS_HOME);
        else if (pos == NET_FLY_POS_TAKEOFF) p->SetAirport(host.board.GetApron(colour));
        else if (pos != NET_FLY_POS_HANGAR) p->SetAirport(routeOf(colour, pos - 2));
    }

    // The online position of a local place for the colour.
    int onlinePos(int colour, const CAirport* a, bool home) {
        if (a->GetProperty() == FLY_SITE_HANGAR) return home ? NET_FLY_POS_GOAL : NET_FLY_POS_HANGAR;
        if (a->GetProperty() == FLY_SITE_APRON) return NET_FLY_POS_TAKEOFF;
        const std::vector<CAirport*>& route = flyer(colour)->GetRoute();
        for (size_t i = 0; i < route.size(); ++i)
            if (route[i] == a) return static_cast<int>(i) + 2;
        return -1;
    }

    static int randomPos(int previous) {
        const int r = PUB_GetRandWithRange(0, 19);
        // Second planes of a colour often join the first, so that blockades turn up.
        if (r < 3 && previous >= NET_FLY_POS_RING_FIRST && previous <= NET_FLY_POS_RING_LAST) return previous;
        if (r < 8) return NET_FLY_POS_HANGAR;
        if (r < 10) return NET_FLY_POS_TAKEOFF;
        if (r == 10) return NET_FLY_POS_GOAL;
        if (r == 11) return NetFlyGameLogic::kClassicCrossing;
        return PUB_GetRandWithRange(NET_FLY_POS_RING_FIRST, NET_FLY_POS_GOAL - 1);
    }

    // Why the position and move are left out, or null when both rules describe the same move.
    static const char* differsByDesign(const NetFlyGameLogic& before, const NetFlyGameLogic& after,
                                       const std::vector<Step>& road, int colour, int from,
                                       int die) {
        std::map<int, std::set<int>> coloursOnCell;
        for (int c = 0; c < FLY_COLOR_COUNT; ++c)
            for (int k = 0; k < 4; ++k) {
                const flyPlane* p = before.getPlane(c, k);
                if (c != colour && p->getPos() >= 2 && p->getPos() <= NET_FLY_POS_RING_LAST)
                    coloursOnCell[p->getMapPos()].insert(c);
            }
        for (const auto& cell : coloursOnCell)
            if (cell.second.size() >= 2) return "enemies of two colours on one cell";
        if (from != NET_FLY_POS_HANGAR && from + die == NetFlyGameLogic::kClassicFlightFrom &&
            before.isFlyQuickStrikeCoincide(colour))
            return "walk onto a blocked flight start";
        if (from == NET_FLY_POS_TAKEOFF && die >= 2 && die != 6 &&
            before.isStrikePlane(colour, flyPlane::MapPosOf(colour, 2, FLY_GAME_CLASSIC)).size() >= 2)
            return "blockade right after the take-off spot";
        int turns = 0;
        for (size_t i = 2; i < road.size(); ++i)
            if ((road[i].pos - road[i - 1].pos) * (road[i - 1].pos - road[i - 2].pos) < 0) ++turns;
        if (turns >= 2) return "turned back twice";
        // The local plane strikes a lone crossing plane whenever it stops on its flight start.
        const int opposite = (colour + 2) % FLY_COLOR_COUNT;
        int crossing = 0;
        for (int k = 0; k < 4; ++k) crossing += before.getPlane(opposite, k)->getPos() == NetFlyGameLogic::kClassicCrossing;
        bool crossingLeft = false;
        for (int k = 0; k < 4; ++k)
            crossingLeft = crossingLeft || after.getPlane(opposite, k)->getPos() == NetFlyGameLogic::kClassicCrossing;
        for (size_t i = 0; crossing == 1 && crossingLeft && i < road.size(); ++i) {
            const Step& s = road[i];
            const bool stop = s.kind == NetFlyGameLogic::STEP_JUMP || i + 1 == road.size() ||
                              road[i + 1].kind == NetFlyGameLogic::STEP_FLIGHT;
            if (s.pos == NetFlyGameLogic::kClassicFlightFrom && stop &&
                s.result != NetFlyGameLogic::RESULT_SIX_ON_BLOCKADE)
                return "stop on the flight start that leaves a lone crossing plane";
        }
        return nullptr;
    }
};

TEST_P(OnlineAndLocalClassic, SameRoadAndSameBoard) {
    PUB_SeedRandom(GetParam().seed);
    std::set<std::string> seen;
    for (int n = 0; n < GetParam().positions; ++n) {
        int board[FLY_COLOR_COUNT][4];
        for (int c = 0; c < FLY_COLOR_COUNT; ++c)
            for (int k = 0; k < 4; ++k) board[c][k] = randomPos(k > 0 ? board[c][k - 1] : 0);
        const int colour = PUB_GetRandWithRange(0, 3);
        const int k = PUB_GetRandWithRange(0, 3);
        const int die = PUB_GetRandWithRange(1, 6);
        const int from = board[colour][k];
        if (from == NET_FLY_POS_GOAL) continue;

        NetFlyGameLogic online;
        std::vector<At> at;
        for (int c = 0; c < FLY_COLOR_COUNT; ++c)
            for (int j = 0; j < 4; ++j) at.push_back(At{c, j, board[c][j]});
        setBoard(online, FLY_GAME_CLASSIC, at);
        NetFlyGameLogic before;
        setBoard(before, FLY_GAME_CLASSIC, at);
        online.setCurPlayer(colour);
        online.setDiceCount(die);
        online.initActionRoad();
        const int action = from == NET_FLY_POS_HANGAR ? NetFlyGameLogic::ACTION_TAKEOFF : NetFlyGameLogic::ACTION_MOVE;
        const std::vector<net_plane_info> struck = online.planeAction(colour, k, action);
        const std::vector<Step> road = stepsOf(online.getActionRoad());
        if (const char* why = differsByDesign(before, online, road, colour, from, die)) {
            seen.insert(why);
            continue;
        }

        resetLocal();
        for (int c = 0; c < FLY_COLOR_COUNT; ++c)
            for (int j = 0; j < 4; ++j) placeLocal(c, j, board[c][j]);
        host.curPoints = die;
        CAirplane* mover = plane(colour, k);
        flyer(colour)->FlyerRun(mover);

        std::string where = "seed " + std::to_string(GetParam().seed) + " position " + std::to_string(n) +
                            ": colour " + std::to_string(colour) + " plane " + std::to_string(k) + " from " +
                            std::to_string(from) + " die " + std::to_string(die) + ", board";
        for (const At& a : at) where += " " + std::to_string(a.pos);
        std::vector<std::pair<int, int>> local;
        for (const CAiportPathPkg& e : mover->GetPath()) {
            // Arriving on the goal the local plane parks in its hangar.
            if (e.airport->GetProperty() == FLY_SITE_HANGAR) continue;
            local.push_back({onlinePos(colour, e.airport, false), e.kind});
        }
        std::vector<std::pair<int, int>> expected;
        for (const Step& s : road) expected.push_back({s.pos, localKind(s.kind)});
        ASSERT_EQ(local, expected) << where;
        finish();

        for (int c = 0; c < FLY_COLOR_COUNT; ++c)
            for (int j = 0; j < 4; ++j) {
                const CAirplane* p = plane(c, j);
                ASSERT_EQ(onlinePos(c, p->GetAirport(), p->GetStatus() == CAirplane::STATUS_HOME),
                          online.getPlane(c, j)->getPos())
                    << where << ", plane " << c << ":" << j;
            }

        for (const Step& s : road) {
            if (s.kind == NetFlyGameLogic::STEP_JUMP) seen.insert("jump");
            if (s.kind == NetFlyGameLogic::STEP_FLIGHT) seen.insert("flight");
            if (s.kind == NetFlyGameLogic::STEP_TAKEOFF) seen.insert("take-off");
            if (s.result == NetFlyGameLogic::RESULT_SIX_ON_BLOCKADE) seen.insert("six on a blockade");
            if (s.pos == NET_FLY_POS_GOAL) seen.insert("goal");
        }
        if (!struck.empty()) seen.insert("strike");
        for (size_t i = 2; i < road.size(); ++i)
            if ((road[i].pos - road[i - 1].pos) * (road[i - 1].pos - road[i - 2].pos) < 0) seen.insert("turned back");
    }
    // The positions must have reached the rules that matter, or the comparison proves little.
    for (const char* kind : {"jump", "flight", "take-off", "strike", "turned back", "goal", "six on a blockade"})
        EXPECT_TRUE(seen.count(kind)) << "no compared move had a " << kind;
}

INSTANTIATE_TEST_SUITE_P(RandomPositions, OnlineAndLocalClassic,
                         ::testing::Values(Seeded{7, 2000}, Seeded{1234, 2000}, Seeded{99991, 2000}));

}  // namespace
