// Whole games on the rules: seeded drags to a dead end, revives, props, the save and its damage.
#include <gtest/gtest.h>

#include "blocks/blocks_tempdir.h"
#include "common/PUB_Random.h"
#include "engine/UserDefault.h"
#include "hex_support.h"

using blocks_test::BlocksTempDir;
using hex_test::Placed;
using hexline::Cell;

namespace {

// Plays first fits until the end; the drops it took.
int playToDeadEnd(HexBoard& board) {
    // The sign tells how play stopped: positive when a drop ended the game, negative when
    // playFirstFit failed on that drop, 0 when 1999 drops passed without an end. Callers ask for a
    // result above 0.
    for (int drops = 1; drops < 2000; ++drops) {
        HexBoard::DropResult r;
        if (!hex_test::playFirstFit(board, &r)) return -drops;
        if (r.gameOver) return drops;
    }
    return 0;
}

}  // namespace

TEST(HexGame, seededDropsReachADeadEndAndTheRevivesFollowTheirCount) {
    BlocksTempDir dir;
    PUB_SeedRandom(2026);
    std::vector<Placed> cells;
    std::vector<HexBoard::TrayPiece> tray;
    int score = 0;
    {
        HexBoard board;
        EXPECT_FALSE(board.start()) << "no save: a new game";
        ASSERT_GT(playToDeadEnd(board), 0) << "every drop found lands, and the game ends";
        EXPECT_FALSE(board.anyFits());
        EXPECT_GT(board.getScore(), 0);
        EXPECT_TRUE(board.canOfferRevive());
        // The refused revive must also leave the count alone, so the price has to be tested before
        // anything changes.
        ASSERT_FALSE(board.aliveGold(99)) << "99 gold buys no revive";
        EXPECT_EQ(HexBoard::reviveCount(), 0);
        ASSERT_TRUE(board.aliveGold(100));
        EXPECT_EQ(HexBoard::reviveCount(), 1);
        ASSERT_EQ(board.tray().size(), 3u);
        for (const HexBoard::TrayPiece& p : board.tray()) EXPECT_EQ(p.id, 0) << "three single cells";
        // Copied after the revive, because that state, and not the dead end, is what the second
        // board must load.
        cells = hex_test::cellsOf(board);
        tray = board.tray();
        score = board.getScore();
    }  // leaving finishes the deferred write
    HexBoard board;
    ASSERT_TRUE(board.start()) << "the gold revive saved a game to continue";
    EXPECT_TRUE(hex_test::sameCells(hex_test::cellsOf(board), cells));
    EXPECT_EQ(board.tray().size(), tray.size());
    EXPECT_EQ(board.getScore(), score);
    EXPECT_EQ(HexBoard::reviveCount(), 1) << "a continued game keeps its revives";

    ASSERT_GT(playToDeadEnd(board), 0);
    // Gold took the count from 0 to 1; the free revive takes it from 1 to 3, where no further one
    // is offered.
    board.aliveFree();
    EXPECT_EQ(HexBoard::reviveCount(), 3);
    EXPECT_FALSE(board.canOfferRevive()) << "a free revive from one leaves none";
}

TEST(HexGame, aDeadEndSavesAFinishedGameThatIsNotContinued) {
    BlocksTempDir dir;
    PUB_SeedRandom(9);
    {
        HexBoard board;
        board.start();
        ASSERT_GT(playToDeadEnd(board), 0);
    }
    HexBoard board;
    // The save left by the dead end is marked as finished, so start returns false and gives an
    // empty board with score 0.
    EXPECT_FALSE(board.start());
    EXPECT_EQ(board.getScore(), 0);
    EXPECT_TRUE(board.IsEmpty());
}

TEST(HexGame, aFreeReviveIsSavedAtOnceSoLeavingKeepsIt) {
    BlocksTempDir dir;
    PUB_SeedRandom(4);
    {
        HexBoard board;
        board.start();
        ASSERT_GT(playToDeadEnd(board), 0);
        // No drop follows, so only the revive can have replaced the finished game's record; with
        // that record still in place start would return false below.
        board.aliveFree();
    }
    HexBoard board;
    ASSERT_TRUE(board.start());
    ASSERT_EQ(board.tray().size(), 3u);
    for (const HexBoard::TrayPiece& p : board.tray()) EXPECT_EQ(p.id, 0);
}

TEST(HexProps, pricesLimitsAndTheirSaveAtOnce) {
    BlocksTempDir dir;
    PUB_SeedRandom(1);
    {
        HexBoard board;
        board.ContinueGame(hex_test::recordOf({{2, 2, 5}}, {{24, 0}, {24, 1}, {24, 2}}, 30));
        EXPECT_EQ(board.redeal(99), HexBoard::PROP_NO_GOLD);
        EXPECT_EQ(board.getRefreshCount(), 0);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(board.redeal(100), HexBoard::PROP_DONE);
        // With 1000 gold the price cannot be the reason, so this is the count of three at work.
        EXPECT_EQ(board.redeal(1000), HexBoard::PROP_LIMIT_HIT) << "three redeals a game";
        // Read while the board is still alive, which shows that the counter is stored with the
        // redeal and does not wait for the board to go.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("hex_refresh_cell", 0), 3);

        ASSERT_EQ(board.beginFill(100), HexBoard::PROP_WAIT_TAP);
        // The redeals are used up too, yet the answer is refused and not the limit: the waiting
        // prop is tested first.
        EXPECT_EQ(board.redeal(1000), HexBoard::PROP_REFUSED) << "one prop at a time";
        EXPECT_EQ(board.applyFill({2, 2}), -1) << "an occupied cell does not take a fill";
        EXPECT_EQ(board.getPropMode(), HexBoard::PROP_FILL) << "the prop still waits";
        EXPECT_EQ(board.applyFill({0, 0}), 1);
        // Of the two taps only the accepted one counts: the score goes from 30 to 31 and the fill
        // count to 1.
        EXPECT_EQ(board.getScore(), 31);
        EXPECT_EQ(board.getAddCount(), 1);

        ASSERT_EQ(board.beginEmpty(100), HexBoard::PROP_WAIT_TAP);
        EXPECT_FALSE(board.applyEmpty({1, 1})) << "an empty cell cannot be emptied";
        EXPECT_TRUE(board.applyEmpty({2, 2}));
        EXPECT_EQ(board.getDelCount(), 1);
    }  // leaving right after the props
    HexBoard board;
    ASSERT_TRUE(board.start());
    EXPECT_TRUE(hex_test::sameCells(hex_test::cellsOf(board), {{0, 0, 1}})) << "the fill and the empty were kept";
    EXPECT_EQ(board.getScore(), 31);
    EXPECT_EQ(board.getRefreshCount(), 3) << "counters outlive the visit";
    EXPECT_EQ(board.beginEmpty(100), HexBoard::PROP_WAIT_TAP);
    board.ContinueGame(hex_test::recordOf({}, {{0, 0}}));
    HexBoard fresh;
    fresh.ContinueGame(hex_test::recordOf({}, {{0, 0}}));
    // 100 gold is enough for this prop, so the missing target is what stops it.
    EXPECT_EQ(fresh.beginEmpty(100), HexBoard::PROP_NO_TARGET) << "nothing to empty on an empty board";
    fresh.setEndPending(true);
    EXPECT_EQ(fresh.redeal(1000), HexBoard::PROP_REFUSED) << "no prop while the end is under way";
    EXPECT_EQ(fresh.beginFill(1000), HexBoard::PROP_REFUSED);
    fresh.Replay();
    EXPECT_FALSE(fresh.isEndPending());
    EXPECT_EQ(fresh.getRefreshCount(), 0);
    // The default of 9 makes a missing key fail: Replay must have stored the 0.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("hex_add_cell", 9), 0);
    EXPECT_EQ(HexBoard::reviveCount(), 0);
}

TEST(HexSave, recordsRoundTripTrayPlacesAndEveryCell) {
    BlocksTempDir dir;
    std::vector<Placed> all;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < hexline::RowLength(9, r); ++c) all.push_back({r, c, 1 + (r * 3 + c) % 7});
    {
        HexBoard board;
        board.ContinueGame(hex_test::recordOf(all, {{5, 0}, {17, 2}}, 123));
        const HexData d = board.record(1);
        EXPECT_EQ(d.pieces[0].id, 5);
        EXPECT_EQ(d.pieces[0].slot, 0);
        EXPECT_EQ(d.pieces[1].id, 17);
        EXPECT_EQ(d.pieces[1].slot, 2);
        // An unused piece entry holds -1 for both id and slot, since 0 is valid for either.
        EXPECT_EQ(d.pieces[2].id, -1);
        EXPECT_EQ(d.pieces[2].slot, -1);
        EXPECT_EQ(d.cells[60].colour, all[60].colour) << "61 occupied cells fill every record";
        board.WriteData(1);
    }
    const std::string raw = dir.readRaw("hex.data");
    // The payload is 191 words of 4 bytes: flag and score, three pairs of id and slot, and 61
    // cells of row, column and colour, so 2 + 6 + 183. A length word stands before it and 4 more
    // bytes after it.
    ASSERT_EQ(raw.size(), 4u + 764u + 4u);
    const std::string head = BlocksTempDir::words({764, 1, 123, 5, 0, 17, 2, -1, -1, 0, 0, all[0].colour});
    EXPECT_EQ(raw.substr(0, head.size()), head) << "little-endian words in field order";
    HexBoard board;
    ASSERT_TRUE(board.start());
    EXPECT_TRUE(hex_test::sameCells(hex_test::cellsOf(board), all));
    ASSERT_EQ(board.tray().size(), 2u);
    EXPECT_EQ(board.tray()[1].slot, 2) << "the piece comes back in its slot";

    board.ContinueGame(hex_test::recordOf({}, {{0, 1}}));
    const HexData empty = board.record(0);
    // Row 0, column 0 is a real cell, so colour 0 is what marks an entry as unused.
    for (const HexCellRecord& c : empty.cells) EXPECT_TRUE(c.row == 0 && c.column == 0 && c.colour == 0);
}

TEST(HexSave, damagedSavesLoadWhatIsSoundOrStartANewGame) {
    auto cellWords = [](std::initializer_list<std::array<int32_t, 3>> cells) {
        std::string out;
        int n = 0;
        for (const auto& c : cells) {
            out += BlocksTempDir::words({c[0], c[1], c[2]});
            ++n;
        }
        // Pads to the full 61 entries of 12 bytes, so that a case is damaged only where it means
        // to be.
        return out + std::string(static_cast<size_t>(61 - n) * 12, '\0');
    };
    const std::string twoPieces = BlocksTempDir::words({3, 0, 8, 2, -1, -1});
    struct Case {
        const char* what;
        std::string payload;
        bool continued;
        std::vector<Placed> cells;
        std::vector<int> slots;  // tray slots after loading
    };
    const std::string head = BlocksTempDir::words({1, 40});
    // A wrong length or flag 0 drops the whole save; 760 bytes is one word short. Otherwise bad
    // entries are skipped one by one and the score of 40 stays. Row 0 has columns 0 to 4, so (0,
    // 5) is out; at (4, 8) colours 8 and -2 are rejected, 4 is taken and the later 6 finds the
    // cell occupied. Of the pieces, 25 is past the last id, 24, and 6 asks for slot 1, which 4
    // already holds.
    const Case cases[] = {
        {"a sound record", head + twoPieces + cellWords({{0, 0, 2}, {8, 4, 7}}), true, {{0, 0, 2}, {8, 4, 7}}, {0, 2}},
        {"a short record", (head + twoPieces + cellWords({})).substr(0, 760), false, {}, {0, 1, 2}},
        {"a long record", head + twoPieces + cellWords({}) + "xxxx", false, {}, {0, 1, 2}},
        {"flag 0", BlocksTempDir::words({0, 40}) + twoPieces + cellWords({{0, 0, 2}}), false, {}, {0, 1, 2}},
        {"cells off the board, out of colour or twice",
         head + twoPieces +
             cellWords({{0, 5, 3}, {9, 0, 3}, {-1, 0, 3}, {4, 8, 8}, {4, 8, -2}, {4, 8, 4}, {4, 8, 6}, {0, 4, 1}}),
         true, {{0, 4, 1}, {4, 8, 4}}, {0, 2}},
        {"pieces out of range or in a taken slot",
         head + BlocksTempDir::words({25, 0, 4, 1, 6, 1}) + cellWords({}), true, {}, {1}},
        {"no piece left: three are dealt", head + BlocksTempDir::words({-1, -1, 30, 0, 2, 7}) + cellWords({}), true, {},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlocksTempDir dir;
        dir.writeRaw("hex.data", BlocksTempDir::record(c.payload));
        HexBoard board;
        EXPECT_EQ(board.start(), c.continued);
        EXPECT_EQ(board.getScore(), c.continued ? 40 : 0);
        EXPECT_TRUE(hex_test::sameCells(hex_test::cellsOf(board), c.cells));
        std::vector<int> slots;
        for (const HexBoard::TrayPiece& p : board.tray()) {
            slots.push_back(p.slot);
            EXPECT_TRUE(hexline::HexPieceOf(p.id));
        }
        EXPECT_EQ(slots, c.slots);
    }
}
