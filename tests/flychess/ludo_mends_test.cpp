// The Ludo screen left and continued at the awkward moments: after a move that earns another
// roll, during a move, after two or three sixes, after a removal, with a held-back piece; older
// saves; removals during a move or a roll; the back key on the guide.
#include <cstring>
#include <string>
#include <vector>

#include "flychess/CRemoveLayer.h"
#include "ludo_screen_support.h"
#include "shell/CStartScene.h"

namespace {

using ludo_screen::Record;

class LudoMends : public ludo_screen::Screen {
protected:
    // A new game, whatever the last one left in the save.
    void fresh(const Fly_Chess_Setting_S& record) {
        Ludo_Data_S over{};
        over.state = LUDO_STATE_OVER;
        save(over);
        ASSERT_NE(start(record), nullptr);
        ASSERT_EQ(layer->getChildByName("ChoiceLayerName"), nullptr);
    }
    // Continues the saved game, as the next visit does.
    void continueGame() {
        ASSERT_NE(start(Record({0, 0, 0, 0})), nullptr);
        ASSERT_NE(layer->getChildByName("ChoiceLayerName"), nullptr) << "no game to continue";
    }
    // Plays the waiting value for the current colour, as the dice handler does after a roll.
    void play(int value) {
        layer->GetGameForTest().SetDicePoint(value);
        layer->HandleDice(layer->GetDice(layer->GetGame().GetCurColour()));
    }
    // A fresh roll of the current colour that comes up `value`: the seed is found on a copy.
    void rollFresh(int value) {
        for (long seed = 1; seed < 5000; ++seed) {
            LudoGame probe = layer->GetGame();
            PUB_SeedRandom(seed);
            if (probe.HandleDice().value != value) continue;
            PUB_SeedRandom(seed);
            layer->HandleDice(layer->GetDice(layer->GetGame().GetCurColour()));
            return;
        }
        FAIL() << "no seed rolls " << value;
    }
    std::vector<int> indices(int colour) const {
        std::vector<int> out;
        for (int n = 0; n < LUDO_PIECES; ++n) out.push_back(layer->GetGame().Piece(colour, n).index);
        return out;
    }
};

TEST_F(LudoMends, AMoveThatEarnsAnotherRollIsSavedAndNotTakenBackByContinuing) {
    const struct {
        const char* what;
        std::vector<int> red;
        int value;
        int frames;  // before leaving; -1 until the move has ended
        int landing;
    } cases[] = {
        {"a six", {20, 56, 56, 56}, 6, -1, 26},
        {"a capture", {10, 56, 56, 56}, 2, -1, 12},
        {"an arrival", {53, 56, 56, 55}, 3, -1, 56},
        {"leaving during the move", {20, 56, 56, 56}, 6, 5, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh(Record({0, 0, 0, 0}));
        put(FLY_COLOR_RED, c.red);
        // A lone blue piece on cell 112, red's index 12.
        put(FLY_COLOR_BLUE, {38, -1, -1, -1});
        ASSERT_EQ(layer->WriteData(LUDO_STATE_PLAYING), 0);
        play(c.value);
        if (c.frames < 0) {
            ASSERT_TRUE(settle());
        } else {
            driver.step(c.frames);
        }
        continueGame();
        EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_RED, 0).index, c.landing) << "the move was taken back";
        EXPECT_EQ(layer->GetGame().GetCurColour(), FLY_COLOR_RED);
        EXPECT_EQ(layer->GetGame().GetDicePoint(), -1) << "the played value waits again";
        EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_BLUE, 0).index, c.landing == 12 ? -1 : 38);
    }
}

TEST_F(LudoMends, TheSixesOfATurnSurviveAContinue) {
    const struct {
        const char* what;
        int sixesBeforeLeaving;
    } cases[] = {{"two sixes, then a third after continuing", 2}, {"leaving just after the third six", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh(Record({0, 0, 0, 0}));
        put(FLY_COLOR_RED, {20, 56, 56, 56});
        for (int k = 0; k < c.sixesBeforeLeaving; ++k) {
            rollFresh(6);
            if (k < 2) {
                ASSERT_TRUE(settle());
            }
        }
        continueGame();
        EXPECT_EQ(layer->GetGame().GetSixCount(FLY_COLOR_RED), c.sixesBeforeLeaving);
        if (c.sixesBeforeLeaving == 2) rollFresh(6);
        ASSERT_TRUE(settle());
        EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_RED, 0).index, 32) << "the third six was played";
        EXPECT_EQ(layer->GetGame().GetCurColour(), FLY_COLOR_YELLOW) << "the third six kept the turn";
    }
}

TEST_F(LudoMends, AnOlder620ByteSaveStillContinues) {
    const struct {
        int waiting;
        int sixes;  // the count of the turn, taken from the waiting value
    } cases[] = {{3, 0}, {6, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waiting);
        fresh(Record({0, 1, 1, 1}));
        put(FLY_COLOR_RED, {20, 30, -1, -1});
        Ludo_Data_S record;
        layer->GetGame().MakeRecord(LUDO_STATE_PLAYING, &record);
        record.dicePoint = c.waiting;
        unsigned char bytes[LUDO_DATA_SIZE];
        EncodeLudoData(record, bytes);
        {
            CFileRD file("LudoChess.data");
            ASSERT_TRUE(file.Write(bytes, LUDO_DATA_SIZE_620, false));
        }
        ASSERT_NE(start(Record({1, 1, 1, 1})), nullptr);
        ASSERT_NE(layer->getChildByName("ChoiceLayerName"), nullptr);
        EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_RED, 1).index, 30);
        EXPECT_EQ(layer->GetGame().GetDicePoint(), c.waiting);
        EXPECT_EQ(layer->GetGame().GetSixCount(FLY_COLOR_RED), c.sixes);
    }
    // A count out of range marks a damaged save.
    Ludo_Data_S record;
    layer->GetGame().MakeRecord(LUDO_STATE_PLAYING, &record);
    record.sixCount = 4;
    EXPECT_FALSE(IsLudoDataPlayable(record));
}

TEST_F(LudoMends, RemovingAPlayerNotOnTurnIsSavedAtOnce) {
    ASSERT_NE(start(Record({0, 0, 0, 0})), nullptr);
    ASSERT_EQ(layer->WriteData(LUDO_STATE_PLAYING), 0);
    layer->RemoveCb(CRemoveLayer::REMOVE_CONFIRM, {FLY_COLOR_BLUE});
    continueGame();
    EXPECT_EQ(layer->GetGame().GetPlayers(), 3);
    EXPECT_FALSE(layer->GetGame().HasPieces(FLY_COLOR_BLUE)) << "the removed player is back";
    EXPECT_EQ(layer->GetGame().GetCurColour(), FLY_COLOR_RED);
}

// Blue at 126, 127, 130 and 132 rules out every value (distances 1 to 6 between a piece on an
// unprotected cell and one behind), so the roll holds back the pieces its value would bring onto
// their own colour; a continue must hold back the same ones. (A 5 continued without them let the
// piece on 127 join the one on the unprotected cell 132.)
TEST_F(LudoMends, AHeldBackPieceStaysHeldBackAfterAContinue) {
    for (int value = 1; value <= 6; ++value) {
        SCOPED_TRACE(value);
        fresh(Record({0, 0, 0, 0}));
        layer->GetGameForTest().SetCurColour(FLY_COLOR_BLUE);
        put(FLY_COLOR_BLUE, {0, 1, 4, 6});
        rollFresh(value);
        driver.step(1);
        ASSERT_NE(layer->GetGame().GetDicePoint(), -1) << "the player chooses";
        std::vector<int> movable;
        for (int n = 0; n < LUDO_PIECES; ++n) movable.push_back(layer->GetGame().Piece(FLY_COLOR_BLUE, n).movable);
        continueGame();
        for (int n = 0; n < LUDO_PIECES; ++n) {
            EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_BLUE, n).movable, movable[static_cast<size_t>(n)])
                << "piece " << n << " could land on its own colour at cell "
                << LudoRouteCell(FLY_COLOR_BLUE, layer->GetGame().Piece(FLY_COLOR_BLUE, n).index + value).id;
        }
    }
}

TEST_F(LudoMends, ARemovalDuringAMoveOrARollLeavesTheTurnToItsEnd) {
    // A human's move of 3 from index 20, another player removed 5 frames in.
    fresh(Record({0, 0, 0, 0}));
    put(FLY_COLOR_RED, {20, 56, 56, 56});
    play(3);
    driver.step(5);
    ASSERT_TRUE(busy());
    layer->RemoveCb(CRemoveLayer::REMOVE_CONFIRM, {FLY_COLOR_BLUE});
    ASSERT_TRUE(settle());
    EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_RED, 0).index, 23);
    EXPECT_EQ(layer->GetGame().GetCurColour(), FLY_COLOR_YELLOW);
    continueGame();
    EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_RED, 0).index, 23);
    EXPECT_EQ(layer->GetGame().GetCurColour(), FLY_COLOR_YELLOW);
    EXPECT_FALSE(layer->GetGame().HasPieces(FLY_COLOR_BLUE));

    // A computer's roll, another player removed during it: the roller plays its own value.
    fresh(Record({1, 1, 1, 1}));
    put(FLY_COLOR_RED, {20, 56, 56, 56});
    CLudoDiceSprite* red = layer->GetDice(FLY_COLOR_RED);
    ASSERT_TRUE(driver.stepUntil([red] { return red->getNumberOfRunningActions() > 0; }, 5));
    layer->RemoveCb(CRemoveLayer::REMOVE_CONFIRM, {FLY_COLOR_BLUE});
    ASSERT_TRUE(driver.stepUntil([red] { return red->getNumberOfRunningActions() == 0; }, 300));
    const int value = red->getFace();
    EXPECT_EQ(layer->GetGame().GetCurColour(), FLY_COLOR_RED);
    EXPECT_EQ(layer->GetGame().GetDicePoint(), value);
    EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_RED, 0).index, 20 + value) << "the roller's piece moves";
    EXPECT_EQ(indices(FLY_COLOR_YELLOW), (std::vector<int>{-1, -1, -1, -1}));
}

TEST_F(LudoMends, TheBackKeyClosesTheGuideAndMarksItSeen) {
    engine::UserDefault::getInstance()->setBoolForKey("GuideLudoTag", false);
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    ASSERT_NE(layer->getChildByName("LudoGuide"), nullptr);
    driver.pressBack();
    driver.step(2);
    ASSERT_EQ(driver.runningScene(), scene) << "the back key left the game";
    EXPECT_EQ(layer->getChildByName("LudoGuide"), nullptr);
    EXPECT_FALSE(layer->IsPaused());
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("GuideLudoTag", false));
    driver.pressBack();
    driver.step(1);
    EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
}

}  // namespace
