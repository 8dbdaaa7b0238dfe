// The Ludo rules without a screen: the board tables, which pieces may move, captures and blocks,
// extra turns, three sixes, the biased die, the computer levels, turn passing and ranks, and the
// save record.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/PUB_Random.h"
#include "flychess/LudoBoard.h"
#include "flychess/LudoData.h"
#include "flychess/LudoGame.h"

namespace {

// Seat kinds go by colour position 0 to 3: red, yellow, blue, green. The tests often write them as
// numbers: 0 human, 1 computer, 2 empty seat. The list needs an entry for each colour, because the
// copy indexes it without a bounds check.
Fly_Chess_Setting_S Record(std::vector<int> kinds, int level = FLY_LEVEL_NORMAL, int rule = FLY_TAKEOFF_56) {
    Fly_Chess_Setting_S s;
    s.gameId = FLY_GAME_LUDO;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) s.flyerType[c] = kinds[static_cast<size_t>(c)];
    s.level = level;
    s.flyMode = rule;
    return s;
}

// The route index of a cell on a colour's route; -1 when it is not on it.
int IndexOf(int colour, int cellId) {
    // Scans from the start cell, so index 0 is the first cell of the colour's own route and 56 is
    // home. The same ring cell has a different index for each colour: cell 109 is 9 for red, 48
    // for yellow and 35 for blue.
    for (int i = 0; i < LUDO_ROUTE_LENGTH; ++i)
        if (LudoRouteCell(colour, i).id == cellId) return i;
    return -1;
}

// Holds one game, which start() can begin afresh several times within a test. The helpers change
// pieces directly and skip the rules, so a test can set up a position that normal play would take
// many turns to reach.
class LudoRules : public ::testing::Test {
protected:
    void start(std::vector<int> kinds = {FLY_SEAT_COMPUTER, FLY_SEAT_COMPUTER, FLY_SEAT_COMPUTER, FLY_SEAT_COMPUTER},
               int level = FLY_LEVEL_NORMAL, int rule = FLY_TAKEOFF_56) {
        // The seed is fixed before Play, so the dice of a test come out the same on each run.
        // Tests that gather rolls in a set depend on this to give a stable result.
        PUB_SeedRandom(11);
        game.Play(Record(kinds, level, rule));
    }
    // Puts a piece on its own route index (-1: the base).
    void put(int colour, int number, int index) {
        // Both indices get the same value, so the piece has no half-finished step behind it. The
        // stacking order is left alone; a test that cares about it has to set it separately.
        LudoPiece& p = game.MutablePiece(colour, number);
        p.index = p.lastIndex = index;
    }
    // A cell that is not on the colour's route gives -1 from IndexOf, which quietly puts the piece
    // in its base instead of failing. Red on 151 would end up there, for example.
    void putOnCell(int colour, int number, int cellId) { put(colour, number, IndexOf(colour, cellId)); }
    // Plays the waiting value with the piece, as the screen does after the choice.
    LudoGame::HitResult move(int number, int value) {
        // Acts for the current colour. MarkMovable's answer is dropped, so the caller must pick a
        // piece that can use the value. Hit may already hand the turn on, so a second call can
        // play for another colour unless the roll earned an extra turn.
        game.SetDicePoint(value);
        game.MarkMovable(value, {});
        game.StartMove(number);
        return game.Hit(number);
    }

    LudoGame game;
};

TEST(LudoBoardTables, EachRouteStartsOnItsColourSkipsTheCellBeforeItAndEndsInItsHomeColumn) {
    // The ring has 52 cells, 100 to 151, and a route uses 51 of them as indices 0 to 50. Yellow
    // starts on 113, reaches 151 at index 38, wraps to 100 at 39 and turns at 111 on index 50, so
    // 112 is left out.
    const struct {
        int colour, start, skipped, turn, turnFacing, firstHome;
    } table[] = {
        {FLY_COLOR_RED, 100, 151, 150, 0, 218},
        {FLY_COLOR_YELLOW, 113, 112, 111, 3, 200},
        {FLY_COLOR_BLUE, 126, 125, 124, 1, 206},
        {FLY_COLOR_GREEN, 139, 138, 137, 2, 212},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.colour);
        EXPECT_EQ(LudoRouteCell(t.colour, 0).id, t.start);
        EXPECT_EQ(IndexOf(t.colour, t.skipped), -1);
        EXPECT_EQ(LudoRouteCell(t.colour, 50).id, t.turn);
        // The turning cell faces into the home column, unlike the same cell on the other routes.
        EXPECT_EQ(LudoRouteCell(t.colour, 50).direction, t.turnFacing);
        // The next colour passes this cell in the middle of its route, at index 37, so it must
        // keep the plain board direction. A turn written into the shared cell table instead of the
        // one route would show up here.
        EXPECT_EQ(LudoRouteCell((t.colour + 1) % 4, IndexOf((t.colour + 1) % 4, t.turn)).direction,
                  LudoCellById(t.turn)->direction);
        // Indices 51 to 56 are six consecutive ids, for red 218 to 223, the last being home. They
        // count as protected, which matters to code that looks for landings on unprotected cells.
        for (int i = 51; i <= 56; ++i) {
            EXPECT_EQ(LudoRouteCell(t.colour, i).id, t.firstHome + i - 51);
            EXPECT_EQ(LudoRouteCell(t.colour, i).safe, 1);
        }
        // A set drops repeated ids, so a size equal to the route length proves that the cells
        // differ.
        std::set<int> cells;
        for (int i = 0; i < LUDO_ROUTE_LENGTH; ++i) cells.insert(LudoRouteCell(t.colour, i).id);
        EXPECT_EQ(cells.size(), 57u) << "a route passes a cell twice";
        for (int n = 0; n < 4; ++n) EXPECT_EQ(LudoBaseSlot(t.colour, n).colour, t.colour);
    }
    std::vector<int> safe;
    for (int id = 100; id <= 151; ++id)
        if (LudoCellById(id)->safe) safe.push_back(id);
    // The protected ring cells are the four starts, 100, 113, 126 and 139, and the cell eight
    // steps after each of them: 108, 121, 134 and 147. The capture, die and computer tests choose
    // their positions from this list.
    EXPECT_EQ(safe, (std::vector<int>{100, 108, 113, 121, 126, 134, 139, 147}));
}

TEST_F(LudoRules, APieceMovesOnlyWithAValueThatDoesNotPassHome) {
    start();
    // Home is index 56 and must be hit exactly: from 53 a three gives 56 and is allowed, a four
    // gives 57 and is not. The base rows follow the 5 or 6 take-off rule that start() uses by
    // default.
    const struct {
        int index, value;
        bool movable;
    } table[] = {
        {53, 1, true}, {53, 2, true}, {53, 3, true}, {53, 4, false}, {53, 5, false}, {53, 6, false},
        {56, 1, false}, {-1, 4, false}, {-1, 5, true}, {-1, 6, true}, {0, 6, true},
    };
    for (const auto& t : table) {
        put(FLY_COLOR_RED, 0, t.index);
        const std::vector<int> movable = game.MarkMovable(t.value, {});
        // Pieces 1 to 3 stay in the base and can move on a five or six, so the list may be
        // non-empty even when piece 0 is stuck. That is why piece 0 is looked up by number.
        const bool found = std::find(movable.begin(), movable.end(), 0) != movable.end();
        EXPECT_EQ(found, t.movable) << "index " << t.index << " value " << t.value;
        // The flag has to be written again on each call, also back to 0. The rows run from true to
        // false on the same piece, so a mark left over from the previous value would fail here.
        EXPECT_EQ(game.Piece(FLY_COLOR_RED, 0).movable, t.movable ? 1 : 0);
    }
}

TEST_F(LudoRules, TheTakeOffRuleDecidesWhichValuesLeaveTheBase) {
    // The last row uses 7, which none of the other rows has as a rule, and expects it to play like
    // the 2, 4, 6 rule. A rule value outside the known ones must still let pieces leave the base.
    const struct {
        int rule;
        std::vector<int> values;
    } table[] = {{FLY_TAKEOFF_246, {2, 4, 6}}, {FLY_TAKEOFF_56, {5, 6}}, {FLY_TAKEOFF_6, {6}}, {7, {2, 4, 6}}};
    for (const auto& t : table) {
        start({1, 1, 1, 1}, FLY_LEVEL_NORMAL, t.rule);
        std::vector<int> leaving;
        // With the four pieces in the base, a non-empty list can only mean a take-off. MarkMovable
        // moves nothing, so the six values can be tried on one game without starting again.
        for (int v = 1; v <= 6; ++v)
            if (!game.MarkMovable(v, {}).empty()) leaving.push_back(v);
        EXPECT_EQ(leaving, t.values) << "rule " << t.rule;
    }
}

TEST_F(LudoRules, ATakeOffWithASixGoesToTheStartCellAndRollsAgain) {
    start();
    // Leaving the base is a single step to the start cell whatever the value, so the path holds
    // one cell and not six. The move then ends on index 0.
    const std::vector<int> path = game.CalcPathBy(FLY_COLOR_RED, 2, 6);
    EXPECT_EQ(path, std::vector<int>{100});
    const LudoGame::HitResult hit = move(2, 6);
    EXPECT_EQ(game.Piece(FLY_COLOR_RED, 2).index, 0);
    EXPECT_EQ(hit.newCell, 100);
    EXPECT_EQ(hit.leftCell, LudoBaseSlot(FLY_COLOR_RED, 2).id);
    EXPECT_TRUE(hit.extraTurn);
    EXPECT_EQ(game.GetCurColour(), FLY_COLOR_RED);
    // -1 means that no value is waiting to be played. The played six moves to the last value,
    // where it can still be read after the waiting one is cleared.
    EXPECT_EQ(game.GetDicePoint(), -1);
    EXPECT_EQ(game.GetLastDicePoint(), 6);
}

TEST_F(LudoRules, CapturesTakeOnlyALonePieceOnAnUnprotectedCell) {
    // Red index i is cell 100 + i on the ring, so from 6 a three lands on 109 and from 5 on the
    // protected 108. The block row has two yellow pieces on one cell; the row after it has two
    // pieces of different colours there, and neither shields the other.
    const struct {
        const char* name;
        int from, value;
        std::vector<std::vector<int>> others;  // colour, piece, cell
        std::vector<int> capturedColours;
    } table[] = {
        {"a star protects", 5, 3, {{FLY_COLOR_YELLOW, 0, 108}}, {}},
        {"a plain cell does not", 6, 3, {{FLY_COLOR_YELLOW, 0, 109}}, {FLY_COLOR_YELLOW}},
        {"a start cell protects", 10, 3, {{FLY_COLOR_YELLOW, 0, 113}}, {}},
        {"a block is safe", 6, 3, {{FLY_COLOR_YELLOW, 0, 109}, {FLY_COLOR_YELLOW, 1, 109}}, {}},
        {"two lone colours both go", 6, 3, {{FLY_COLOR_YELLOW, 0, 109}, {FLY_COLOR_BLUE, 0, 109}},
         {FLY_COLOR_YELLOW, FLY_COLOR_BLUE}},
        {"passing a piece captures nothing", 6, 4, {{FLY_COLOR_YELLOW, 0, 109}}, {}},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.name);
        start();
        put(FLY_COLOR_RED, 0, t.from);
        for (const auto& o : t.others) putOnCell(o[0], o[1], o[2]);
        const LudoGame::HitResult hit = move(0, t.value);
        std::vector<int> captured;
        // The comparison that follows includes the order, so the captured pieces must be reported
        // yellow before blue, not just be the right set.
        for (const auto& r : hit.captured) captured.push_back(r.colour);
        EXPECT_EQ(captured, t.capturedColours);
        for (const auto& o : t.others) {
            const bool gone = std::find(captured.begin(), captured.end(), o[0]) != captured.end();
            // A captured piece goes to -1, its base. One that was spared must still be at the
            // index of its cell in its own colour's counting, such as 48 for yellow on 109.
            EXPECT_EQ(game.Piece(o[0], o[1]).index, gone ? -1 : IndexOf(o[0], o[2]));
        }
        // A capture gives another roll; a plain 3 or 4 passes the turn.
        EXPECT_EQ(hit.extraTurn, !captured.empty());
        EXPECT_EQ(game.GetCurColour(), captured.empty() ? FLY_COLOR_YELLOW : FLY_COLOR_RED);
    }
}

TEST_F(LudoRules, ASixAPieceHomeAndACaptureGiveAnotherRollAndNothingElseDoes) {
    // 54 + 2 is 56, home. 50 + 3 is 53, inside the home column but short of home, so it earns
    // nothing. The capture row needs an unprotected cell: 20 + 3 is index 23, cell 123.
    const struct {
        const char* name;
        int from, value;
        bool enemyAhead;
        bool extra, arrived;
    } table[] = {
        {"six", 20, 6, false, true, false},
        {"home with a two", 54, 2, false, true, true},
        {"capture", 20, 3, true, true, false},
        {"plain three", 20, 3, false, false, false},
        {"into the home column short of home", 50, 3, false, false, false},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.name);
        start();
        put(FLY_COLOR_RED, 0, t.from);
        // The target is looked up on red's route and then turned into green's own index, since the
        // two colours count the same cell differently: 123 is 23 for red and 36 for green.
        if (t.enemyAhead) putOnCell(FLY_COLOR_GREEN, 0, LudoRouteCell(FLY_COLOR_RED, t.from + t.value).id);
        const LudoGame::HitResult hit = move(0, t.value);
        EXPECT_EQ(hit.extraTurn, t.extra);
        EXPECT_EQ(hit.arrived, t.arrived);
        EXPECT_FALSE(hit.finished);
        EXPECT_EQ(game.GetCurColour(), t.extra ? FLY_COLOR_RED : FLY_COLOR_YELLOW);
        // Hit passes the turn itself when no extra roll is due and reports that in cut. A caller
        // that also called CutPlayer after a plain move would skip a colour.
        EXPECT_EQ(hit.cut.passed, !t.extra);
    }
}

TEST_F(LudoRules, TheLastPieceHomeEndsTheColoursPlayWithTheNextRank) {
    start();
    for (int n = 0; n < 3; ++n) put(FLY_COLOR_RED, n, 56);
    put(FLY_COLOR_RED, 3, 54);
    const LudoGame::HitResult hit = move(3, 2);
    EXPECT_TRUE(hit.finished);
    // A piece reaching home normally earns a roll, but with the fourth one home there is nothing
    // left to play. Finishing has to win over the extra turn, or the turn would stay with a colour
    // that cannot move.
    EXPECT_FALSE(hit.extraTurn) << "a finished colour does not roll again";
    EXPECT_EQ(hit.cut.rankedColour, FLY_COLOR_RED);
    EXPECT_EQ(hit.cut.rank, 1);
    EXPECT_EQ(game.GetRank(FLY_COLOR_RED), 1);
    EXPECT_EQ(game.GetCurColour(), FLY_COLOR_YELLOW);

    // Yellow finishes next and gets rank 2; red is skipped from now on.
    for (int n = 0; n < 3; ++n) put(FLY_COLOR_YELLOW, n, 56);
    // Hit has already passed the turn to yellow, so move() now plays yellow's piece 3 without the
    // colour being set: 55 + 1 is home.
    put(FLY_COLOR_YELLOW, 3, 55);
    EXPECT_EQ(move(3, 1).cut.rank, 2);
    EXPECT_EQ(game.GetCurColour(), FLY_COLOR_BLUE);
    game.CutPlayer();
    game.CutPlayer();
    EXPECT_EQ(game.GetCurColour(), FLY_COLOR_BLUE) << "green then blue, never the finished colours";
}

TEST_F(LudoRules, TheGameEndsWhenAllButOnePlayingColourHaveFinished) {
    // The limit depends on the seats in play, not on the four colours. With three players the game
    // ends at the second finisher, with two at the first, while two finishers out of four leave it
    // running.
    const struct {
        std::vector<int> kinds;
        std::vector<int> finished;
        bool over;
    } table[] = {
        {{0, 1, 1, 2}, {FLY_COLOR_RED}, false},
        {{0, 1, 1, 2}, {FLY_COLOR_RED, FLY_COLOR_YELLOW}, true},
        {{0, 1, 1, 1}, {FLY_COLOR_RED, FLY_COLOR_YELLOW}, false},
        {{0, 2, 2, 1}, {FLY_COLOR_GREEN}, true},
    };
    for (const auto& t : table) {
        start(t.kinds);
        for (int c : t.finished)
            for (int n = 0; n < 4; ++n) put(c, n, 56);
        EXPECT_EQ(game.IsGameOver(), t.over) << t.finished.size() << " of " << game.GetPlayers();
    }
    // The last colour gets the rank after the others.
    start({0, 1, 1, 2});
    // Blue is finished first to show that ranks follow the order of finishing and not the colour
    // order. The cut is made with the finished colour as the current one, which is how its rank is
    // given out. Yellow then gets 3 without finishing, and green's empty seat gets 0.
    for (int c : {FLY_COLOR_BLUE, FLY_COLOR_RED}) {
        game.SetCurColour(c);
        for (int n = 0; n < 4; ++n) put(c, n, 56);
        game.CutPlayer();
    }
    int ranks[4];
    game.GameRanks(ranks);
    EXPECT_EQ(std::vector<int>(ranks, ranks + 4), (std::vector<int>{2, 3, 1, 0}));
}

TEST_F(LudoRules, TheThirdSixOfATurnIsNotPlayedAndTheTurnPasses) {
    start({1, 1, 1, 1}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_6);
    for (int six = 1; six <= 2; ++six) {
        // A value set beforehand is what HandleDice plays, in place of a random roll. With
        // computers in the seats it also picks the piece and returns DICE_MOVE, leaving StartMove
        // and Hit to the caller.
        game.SetDicePoint(6);
        const LudoGame::DiceResult dice = game.HandleDice();
        ASSERT_EQ(dice.outcome, LudoGame::DICE_MOVE) << six;
        game.StartMove(dice.chosen);
        ASSERT_TRUE(game.Hit(dice.chosen).extraTurn);
        EXPECT_EQ(game.GetSixCount(FLY_COLOR_RED), six);
    }
    std::vector<int> before;
    for (int n = 0; n < 4; ++n) before.push_back(game.Piece(FLY_COLOR_RED, n).index);
    game.SetDicePoint(6);
    // The count stands at two when this six comes in, so it is refused before a piece is chosen.
    // HandleDice reports this but does not pass the turn; the caller has to do it with CutPlayer.
    EXPECT_EQ(game.HandleDice().outcome, LudoGame::DICE_THIRD_SIX);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(game.Piece(FLY_COLOR_RED, n).index, before[static_cast<size_t>(n)]);
    EXPECT_TRUE(game.CutPlayer().passed);
    EXPECT_EQ(game.GetCurColour(), FLY_COLOR_YELLOW);
    EXPECT_EQ(game.GetDicePoint(), -1);
    EXPECT_EQ(game.GetSixCount(FLY_COLOR_YELLOW), 0);

    // A six with nothing to move rolls again without passing.
    start({1, 1, 1, 1}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_6);
    // The pieces stand on 56, 55, 54 and 53. A six would carry each of them past home and none is
    // in the base, so nothing can move. It is the first six of a new game, so the limit of three
    // plays no part.
    for (int n = 0; n < 4; ++n) put(FLY_COLOR_RED, n, 56 - n);
    game.SetDicePoint(6);
    EXPECT_EQ(game.HandleDice().outcome, LudoGame::DICE_NONE_AGAIN);
    game.RollAgain();
    EXPECT_EQ(game.GetCurColour(), FLY_COLOR_RED);
    EXPECT_EQ(game.GetDicePoint(), -1);
}

TEST_F(LudoRules, TheDieAvoidsLandingOnAnUnprotectedCellOfTheOwnColour) {
    // Piece 0 stands on index 10. With piece 1 on 12, a two would put them together on plain cell
    // 112, so two is dropped from the values. With piece 1 on 13, a three meets on protected 113
    // and stays allowed.
    const struct {
        const char* name;
        int ahead;
        std::vector<int> values;
    } table[] = {
        {"unprotected cell 112 two ahead", 12, {1, 3, 4, 5, 6}},
        {"yellow's start cell 113 is protected", 13, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.name);
        start();
        put(FLY_COLOR_RED, 0, 10);
        put(FLY_COLOR_RED, 1, t.ahead);
        std::vector<int> excluded;
        std::vector<LudoGame::Feiji_Dis_S> dis;
        std::vector<int> values;
        std::set<int> seen;
        // The same three vectors go into 200 rolls and still match the table afterwards, so Roll
        // must start its lists afresh instead of adding to them.
        for (int roll = 0; roll < 200; ++roll) seen.insert(game.Roll(excluded, dis, values));
        EXPECT_EQ(values, t.values);
        EXPECT_EQ(std::vector<int>(seen.begin(), seen.end()), t.values);
        // Holding pieces back is the second resort. As long as the die has a value left to give,
        // no piece is excluded.
        EXPECT_TRUE(excluded.empty());
    }
}

TEST_F(LudoRules, WhenEveryValueWouldLandOnOwnPiecesThoseBehindAreHeldBack) {
    start();
    // Distances 1 to 6 between the pieces at the base, 1, 4 and 5 (the base counts as -1).
    put(FLY_COLOR_RED, 1, 1);
    put(FLY_COLOR_RED, 2, 4);
    put(FLY_COLOR_RED, 3, 5);
    // Each entry names the rear piece of the pair that is that far apart. A three joins index 1 to
    // 4, so piece 1 is held back; a six joins the base at -1 to 5, so piece 0 is. Entry 0 is a
    // filler, since the die starts at 1.
    const std::vector<std::vector<int>> behind = {{}, {2}, {0}, {1}, {1}, {0}, {0}};  // by value
    std::set<int> seen;
    for (int roll = 0; roll < 100; ++roll) {
        std::vector<int> excluded;
        std::vector<LudoGame::Feiji_Dis_S> dis;
        std::vector<int> values;
        const int v = game.Roll(excluded, dis, values);
        seen.insert(v);
        EXPECT_TRUE(values.empty());
        std::vector<int> expected = behind[static_cast<size_t>(v)];
        std::sort(excluded.begin(), excluded.end());
        EXPECT_EQ(excluded, expected) << "value " << v;
        // The excluded pieces must be handed on to MarkMovable. Roll only names them, and passing
        // an empty list would let the rear piece join its own colour after all.
        for (int n : game.MarkMovable(v, excluded))
            EXPECT_EQ(std::find(excluded.begin(), excluded.end(), n), excluded.end());
    }
    EXPECT_EQ(seen.size(), 6u) << "with no value left the die is fair";
}

TEST_F(LudoRules, StacksKeepTheirOrderAsPiecesJoinAndLeave) {
    start();
    for (int n = 0; n < 3; ++n) put(FLY_COLOR_RED, n, 20);
    // put() leaves the order alone, so the stack is numbered 1 to 3 from the bottom by hand. When
    // piece 1 leaves, piece 2 has to drop from 3 to 2 to close the gap.
    for (int n = 0; n < 3; ++n) game.MutablePiece(FLY_COLOR_RED, n).order = n + 1;
    put(FLY_COLOR_GREEN, 0, IndexOf(FLY_COLOR_GREEN, 123));
    game.MutablePiece(FLY_COLOR_GREEN, 0).order = 1;
    // The middle one leaves for 123 (red index 23), where green stands alone: captured.
    const LudoGame::HitResult hit = move(1, 3);
    ASSERT_EQ(hit.captured.size(), 1u);
    EXPECT_EQ(game.Piece(FLY_COLOR_RED, 0).order, 1);
    EXPECT_EQ(game.Piece(FLY_COLOR_RED, 2).order, 2);
    EXPECT_EQ(game.Piece(FLY_COLOR_RED, 1).order, 1) << "alone on its new cell once green has gone";
    game.SetCurColour(FLY_COLOR_RED);
    // This lands on an own piece on plain cell 123, which the biased die tries to avoid. Setting
    // the value by hand gets round the die, and Hit still has to stack the two pieces properly.
    move(2, 3);
    EXPECT_EQ(game.Piece(FLY_COLOR_RED, 2).order, 2) << "on top of the piece already there";
    EXPECT_EQ(game.FindFeijiBy(LudoRouteCell(FLY_COLOR_RED, 23).id, FLY_COLOR_RED).size(), 2u);
}

TEST_F(LudoRules, EachComputerLevelTakesThePieceItsChoiceTableNames) {
    // Each row offers a lower choice beside the higher one: in the first, piece 0 could hit on 123
    // but piece 1 reaches home with 53 + 3. In the front piece row, 34 is protected cell 134, and
    // hard moves the piece on 30 instead. With pieces on 8 and 21 both are protected, so hard
    // takes the front one.
    const struct {
        const char* name;
        int value;
        std::vector<int> red;  // route index of pieces 0..3 (-1 the base)
        std::vector<int> enemyCells;
        int chosen[3];  // easy, normal, hard
    } table[] = {
        {"home first", 3, {20, 53, -1, -1}, {123}, {1, 1, 1}},
        {"then a hit", 6, {-1, 20, -1, -1}, {126}, {1, 1, 1}},
        {"then leaving the base", 6, {2, -1, -1, -1}, {}, {1, 1, 1}},
        {"then a protected cell", 3, {30, 5, -1, -1}, {}, {1, 1, 1}},
        {"then the front piece", 2, {10, 34, 30, -1}, {}, {0, 1, 2}},
        {"a tie goes to the later piece", 2, {30, 30, 10, -1}, {}, {0, 1, 1}},
        {"hard falls back to the front piece", 2, {8, 21, -1, -1}, {}, {0, 1, 1}},
    };
    for (const auto& t : table) {
        for (int level = 0; level < 3; ++level) {
            SCOPED_TRACE(std::string(t.name) + " level " + std::to_string(level));
            start({1, 1, 1, 1}, level);
            for (int n = 0; n < 4; ++n) put(FLY_COLOR_RED, n, t.red[static_cast<size_t>(n)]);
            for (size_t k = 0; k < t.enemyCells.size(); ++k) putOnCell(FLY_COLOR_BLUE, static_cast<int>(k), t.enemyCells[k]);
            game.SetDicePoint(t.value);
            // AI_FlyBy takes no arguments and works from the state of the game, so the waiting
            // value and the marks have to be in place before it is asked.
            game.MarkMovable(t.value, {});
            EXPECT_EQ(game.AI_FlyBy(), t.chosen[level]);
        }
    }
}

TEST_F(LudoRules, PiecesOfOneCellMoveWithoutAChoice) {
    start({0, 1, 1, 1});
    put(FLY_COLOR_RED, 0, 20);
    put(FLY_COLOR_RED, 1, 20);
    game.SetDicePoint(3);
    // The callback tells the game which piece is drawn on the cell's own point, here piece 0. The
    // two pieces are equal as far as the rules go, so the game takes piece 1 without asking the
    // player.
    const LudoGame::DiceResult dice = game.HandleDice([](int n) { return n == 0; });
    EXPECT_EQ(dice.outcome, LudoGame::DICE_MOVE);
    EXPECT_EQ(dice.chosen, 1) << "the first not drawn on the cell's own point";
    // Nothing was moved above, because HandleDice only picks. Shifting piece 1 to 22 makes the two
    // moves differ, 23 against 25, so the human has to choose.
    put(FLY_COLOR_RED, 1, 22);
    game.SetDicePoint(3);
    EXPECT_EQ(game.HandleDice().outcome, LudoGame::DICE_CHOOSE);
}

TEST_F(LudoRules, RemovingAColourTakesItOutOfTheTurnsAndTheCount) {
    start({0, 1, 1, 1});
    ASSERT_EQ(game.GetPlayers(), 4);
    EXPECT_TRUE(game.RemoveBy(FLY_COLOR_YELLOW));
    // Removing an empty seat must report false, and the player count must drop once, not twice.
    EXPECT_FALSE(game.RemoveBy(FLY_COLOR_YELLOW));
    EXPECT_EQ(game.GetPlayers(), 3);
    EXPECT_EQ(game.GetSeatKind(FLY_COLOR_YELLOW), FLY_SEAT_EMPTY);
    game.CutPlayer();
    EXPECT_EQ(game.GetCurColour(), FLY_COLOR_BLUE);
}

TEST_F(LudoRules, TheFirstHumanPlaysFirstFromTheBottomLeftElseTheFirstComputer) {
    const struct {
        std::vector<int> kinds;
        int colour, orientation;
    } table[] = {
        {{0, 1, 1, 1}, 0, 0}, {{1, 0, 1, 0}, 1, 3}, {{2, 1, 0, 1}, 2, 2}, {{1, 2, 1, 1}, 0, 0}, {{2, 2, 1, 1}, 2, 2},
    };
    for (const auto& t : table) {
        start(t.kinds);
        EXPECT_EQ(game.GetCurColour(), t.colour);
        EXPECT_EQ(game.GetOrientation(), t.orientation);
    }
}

// ------------------------------------------------------------------ the save

uint32_t WordAt(const unsigned char* bytes, int offset) {
    // Puts the word together byte by byte, lowest first, so the check does not depend on the byte
    // order of the machine. The casts come before the shifts because a byte would otherwise become
    // a signed int and a shift by 24 could reach its sign bit.
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

TEST_F(LudoRules, TheSaveRecordKeepsItsOffsetsAndComesBackTheSame) {
    start({0, 2, 1, 1}, FLY_LEVEL_HARD, FLY_TAKEOFF_246);
    put(FLY_COLOR_BLUE, 2, 33);
    game.MutablePiece(FLY_COLOR_BLUE, 2).order = 2;
    game.SetDicePoint(4);
    Ludo_Data_S record;
    game.MakeRecord(LUDO_STATE_PLAYING, &record);
    unsigned char bytes[LUDO_DATA_SIZE];
    EncodeLudoData(record, bytes);
    EXPECT_EQ(WordAt(bytes, 8), 4u);
    EXPECT_EQ(WordAt(bytes, 20), static_cast<uint32_t>(FLY_LEVEL_HARD));
    // Red's four pieces, then blue's: blue piece 2 is record 6.
    const int rec = 28 + 36 * 6;
    EXPECT_EQ(WordAt(bytes, rec + 0), 1u);
    EXPECT_EQ(WordAt(bytes, rec + 4), static_cast<uint32_t>(FLY_COLOR_BLUE));
    EXPECT_EQ(WordAt(bytes, rec + 8), 2u);
    EXPECT_EQ(WordAt(bytes, rec + 20), 33u);
    EXPECT_EQ(WordAt(bytes, rec + 24), static_cast<uint32_t>(FLY_SEAT_COMPUTER));
    EXPECT_EQ(WordAt(bytes, rec + 28), 2u);
    EXPECT_EQ(WordAt(bytes, rec + 32), 0x3F800000u) << "base scale 1.0";
    // Three players fill records 0 to 11, so record 12 at byte 460 is the first unused one. Its
    // used word must be 0, or a reader would take it for a piece.
    EXPECT_EQ(WordAt(bytes, 28 + 36 * 12), 0u) << "records after the last piece are zero";
    EXPECT_EQ(WordAt(bytes, 4), 0u);

    Ludo_Data_S back;
    DecodeLudoData(bytes, sizeof bytes, &back);
    LudoGame again;
    ASSERT_TRUE(again.ContinueGame(back));
    EXPECT_EQ(again.GetPlayers(), 3);
    EXPECT_EQ(again.GetDicePoint(), 4);
    EXPECT_EQ(again.GetSeatKind(FLY_COLOR_YELLOW), FLY_SEAT_EMPTY);
    EXPECT_EQ(again.GetSeatKind(FLY_COLOR_BLUE), FLY_SEAT_COMPUTER);
    EXPECT_EQ(again.Piece(FLY_COLOR_BLUE, 2).index, 33);
    EXPECT_EQ(again.GetSetting().level, FLY_LEVEL_HARD);
    EXPECT_EQ(again.GetSetting().flyMode, FLY_TAKEOFF_246);

    // A short record reads as far as it goes; the rest is zero.
    Ludo_Data_S cut;
    // 40 bytes cover the 28 byte header and the first three words of record 0. Record 1 starts at
    // byte 64, so its used word has to come back as 0 and not as whatever was in memory.
    DecodeLudoData(bytes, 40, &cut);
    EXPECT_EQ(cut.dicePoint, 4);
    EXPECT_EQ(cut.pieces[0].used, 1);
    EXPECT_EQ(cut.pieces[1].used, 0);
}

TEST_F(LudoRules, ADamagedSaveIsRefusedAndLeavesTheGameAsItWas) {
    start({0, 1, 1, 1});
    Ludo_Data_S good;
    game.MakeRecord(LUDO_STATE_PLAYING, &good);
    ASSERT_TRUE(IsLudoDataPlayable(good));
    // Four players fill the 16 records, four to a colour, so record 3 is red's last piece, 5 is
    // yellow's second and 15 green's last. Each row breaks one rule and leaves the rest of the
    // record valid.
    const struct {
        const char* name;
        void (*damage)(Ludo_Data_S&);
    } table[] = {
        {"colour out of range", [](Ludo_Data_S& r) { r.pieces[3].colour = 4; }},
        {"negative piece number", [](Ludo_Data_S& r) { r.pieces[3].number = -1; }},
        {"position past home", [](Ludo_Data_S& r) { r.pieces[5].index = 57; }},
        {"position before the base", [](Ludo_Data_S& r) { r.pieces[5].index = -2; }},
        {"waiting value 0", [](Ludo_Data_S& r) { r.dicePoint = 0; }},
        {"waiting value 7", [](Ludo_Data_S& r) { r.dicePoint = 7; }},
        {"current colour out of range", [](Ludo_Data_S& r) { r.curColour = 9; }},
        {"orientation out of range", [](Ludo_Data_S& r) { r.orientation = -1; }},
        {"an empty seat's kind", [](Ludo_Data_S& r) { r.pieces[0].kind = 2; }},
        {"one piece twice", [](Ludo_Data_S& r) { r.pieces[1].number = 0; }},
        {"a colour short of a piece", [](Ludo_Data_S& r) { r.pieces[15].used = 0; }},
        {"the current colour without pieces",
         [](Ludo_Data_S& r) {
             // A colour without any records is fine in itself; it is an empty seat. It is refused
             // here because red is also the colour to move.
             for (int i = 0; i < 4; ++i) r.pieces[i].used = 0;
         }},
        {"rank out of range", [](Ludo_Data_S& r) { r.rank[2] = 7; }},
        {"a used word that is no flag", [](Ludo_Data_S& r) { r.pieces[2].used = 5; }},
    };
    LudoGame other;
    other.Play(Record({1, 1, 2, 2}));
    for (const auto& t : table) {
        // Damage is done to a fresh copy, so a row cannot fail because of what an earlier row
        // changed.
        Ludo_Data_S damaged = good;
        t.damage(damaged);
        EXPECT_FALSE(IsLudoDataPlayable(damaged)) << t.name;
        EXPECT_FALSE(other.ContinueGame(damaged)) << t.name;
        // The good record has four players and this game has two, so a refused record that had
        // been partly taken over would show in the count.
        EXPECT_EQ(other.GetPlayers(), 2) << t.name;
    }
}

// ------------------------------------------------------------------ whole games

struct GameRun {
    std::vector<int> trace;  // colour and value of every roll
    int ranks[4] = {};
    bool over = false;
    int ownLandings = 0;  // moves that ended on an unprotected cell beside an own piece
};

GameRun PlayWhole(long seed, const Fly_Chess_Setting_S& setting) {
    GameRun run;
    PUB_SeedRandom(seed);
    LudoGame game;
    game.Play(setting);
    // The limit turns a game that cannot finish into a failed check on over instead of a test that
    // hangs.
    for (int roll = 0; roll < 20000 && !game.IsGameOver(); ++roll) {
        // The colour is read before the roll is played, because Hit or CutPlayer can change the
        // current colour before the loop comes round.
        const int colour = game.GetCurColour();
        const LudoGame::DiceResult dice = game.HandleDice();
        // Colour and value share one number, so green rolling a six is 36. Comparing traces then
        // checks the order of turns as well as the dice.
        run.trace.push_back(colour * 10 + dice.value);
        switch (dice.outcome) {
        // These outcomes leave the turn where it is, so the loop has to pass it. After a move Hit
        // does that, and CutPlayer must not be called again.
        case LudoGame::DICE_THIRD_SIX:
        case LudoGame::DICE_NONE_PASS:
            game.CutPlayer();
            break;
        case LudoGame::DICE_NONE_AGAIN:
            game.RollAgain();
            break;
        default: {
            const int n = dice.outcome == LudoGame::DICE_CHOOSE ? game.AI_FlyBy() : dice.chosen;
            game.StartMove(n);
            const Ludo_Path_S& cell = game.GetCurPathPoint(colour, n);
            // Looked up after StartMove and before Hit. The moving piece is counted too, so more
            // than one means that an own piece was already there. Home and its column are
            // protected and drop out, as does the start cell.
            if (cell.safe == 0 && game.FindFeijiBy(cell.id, colour).size() > 1) ++run.ownLandings;
            game.Hit(n);
        }
        }
    }
    run.over = game.IsGameOver();
    game.GameRanks(run.ranks);
    return run;
}

TEST(LudoWholeGames, ComputerGamesEndWithEveryRankGivenAndTheSameSeedPlaysTheSameGame) {
    const struct {
        std::vector<int> kinds;
        int level;
        std::vector<int> ranks;  // sorted, 0 for the empty seats
    } table[] = {
        {{1, 1, 1, 1}, FLY_LEVEL_EASY, {1, 2, 3, 4}},
        {{1, 1, 1, 1}, FLY_LEVEL_NORMAL, {1, 2, 3, 4}},
        {{1, 1, 1, 1}, FLY_LEVEL_HARD, {1, 2, 3, 4}},
        {{1, 2, 1, 2}, FLY_LEVEL_NORMAL, {0, 0, 1, 2}},
        {{1, 1, 1, 2}, FLY_LEVEL_HARD, {0, 1, 2, 3}},
    };
    for (const auto& t : table) {
        for (long seed : {1L, 20240613L}) {
            SCOPED_TRACE(std::to_string(t.level) + " seed " + std::to_string(seed));
            const Fly_Chess_Setting_S setting = Record(t.kinds, t.level, FLY_TAKEOFF_56);
            const GameRun first = PlayWhole(seed, setting);
            ASSERT_TRUE(first.over);
            std::vector<int> ranks(first.ranks, first.ranks + 4);
            std::sort(ranks.begin(), ranks.end());
            EXPECT_EQ(ranks, t.ranks);
            // Covers both defences of the die in real play: dropping values that would join two
            // own pieces, and holding the rear piece back when no value is left.
            EXPECT_EQ(first.ownLandings, 0) << "the die let a piece land on its own colour";
            EXPECT_EQ(PlayWhole(seed, setting).trace, first.trace);
        }
    }
    // Without this check, a die that ignored its seed would pass the same-seed comparison above
    // just as well.
    EXPECT_NE(PlayWhole(1, Record({1, 1, 1, 1})).trace, PlayWhole(2, Record({1, 1, 1, 1})).trace);
}

}  // namespace
