// The online match's turn cycle on the model alone: messages in, sends and shows out.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/TestDriver.h"
#include "netfly/NetFlyMatch.h"
#include "netfly/NetFlyProtocol.h"
#include "netfly/UserInfoManager.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Drives the match as both server and screen: feed() hands it raw message bodies, the tests call
// the taps and animation ends, and a Recorder keeps what it sends and shows. A turn runs from turn
// start through roll and choice to the end of the move, and the tests must make these calls in
// that order. Time passes only through tick(), and queued moves of other seats play only through
// playQueued(). The user store is a singleton that the match also uses, for the own id and gold.
constexpr int32_t kOwnId = 1001;

// Writes v low byte first; the cast to unsigned makes -1 four 0xFF bytes. The body must already
// reach at + 4, since indexing does not grow it.
void put32(Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

struct Sent {
    uint16_t id;
    Bytes body;
    bool bare;
};

// Stands in for the screen and the connection at once. It plays no animation, so a move goes on
// until the test calls moveEnded().
class Recorder : public NetFlyMatch::Screen {
public:
    int sendMatch(uint16_t id, const Bytes& body) override {
        sent.push_back({id, body, false});
        return 0;
    }
    int sendBare(uint16_t id, const Bytes& body) override {
        sent.push_back({id, body, true});
        return 0;
    }
    void moveStarted(int colour, int plane, int, const std::vector<net_plane_road>&,
                     const std::vector<net_plane_info>&) override {
        moves.push_back({colour, plane});
    }
    void hint(int h, float delay) override { hints.push_back({h, delay}); }
    void goldChange(int colour, int amount) override { golds.push_back({colour, amount}); }
    void pulse(int, int plane, bool on) override {
        // Only switching on is recorded, so the list grows from roll to roll and must be cleared
        // before a check on one roll.
        if (on) pulsing.push_back(plane);
    }
    int count(uint16_t id) const {
        int n = 0;
        for (const Sent& s : sent) n += s.id == id;
        return n;
    }
    // The pointer leads into the vector: a further send or a clear can make it invalid, so fetch
    // it again after calling the match.
    const Sent* last(uint16_t id) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->id == id) return &*it;
        return nullptr;
    }
    std::vector<Sent> sent;
    std::vector<std::pair<int, int>> moves;
    std::vector<std::pair<int, float>> hints;
    std::vector<std::pair<int, int>> golds;
    std::vector<int> pulsing;
};

// The gold is 64 bits wide, low byte first from byte 40, right behind the seat at 36. Bytes not
// set here stay zero.
Bytes playerRecord(int32_t userId, int32_t seat, int64_t gold) {
    Bytes b(364, 0);
    put32(b, 0, userId);
    put32(b, 36, seat);
    for (int i = 0; i < 8; ++i) b[40 + i] = static_cast<uint8_t>(static_cast<uint64_t>(gold) >> (8 * i));
    return b;
}

class MatchFlow : public ::testing::Test {
protected:
    // The store outlives a test, so the own id and the 5000 gold are set afresh before the match
    // gets its screen and room.
    MatchFlow() {
        user_back me;
        me.userId = kOwnId;
        UserInfoManager::GetInstance()->setUserLogonResult(&me);
        UserInfoManager::GetInstance()->setUserGold(5000);
        match.setScreen(&screen);
        match.setRoom(110);
    }

    void feed(uint16_t id, const Bytes& body) { match.handle(id, body.data(), static_cast<int>(body.size())); }

    // Four seats, the own one at seat 0 playing red; seat i plays colour i.
    void startGame(int room = 110) {
        match.setRoom(room);
        Bytes desk;
        for (int s = 0; s < 4; ++s) {
            // Gold is 3000 plus the seat number, which lets a check tell whose gold it sees. The
            // own 3000 also replaces the 5000 in the store.
            const Bytes r = playerRecord(s == 0 ? kOwnId : 9000 + s, s, 3000 + s);
            desk.insert(desk.end(), r.begin(), r.end());
        }
        feed(0x4011, desk);
        Bytes start(76, 0);
        start[0] = 4;
        for (int s = 0; s < 4; ++s) start[1 + s] = static_cast<uint8_t>(s);
        feed(0x9023, start);
        // Drops what the start itself sent, so later counts begin at zero.
        screen.sent.clear();
    }
    void turnStart(int colour, int die, int seconds = 16) { feed(0x9025, Bytes{uint8_t(colour), uint8_t(die), uint8_t(seconds)}); }
    // Values are cut to one byte: 253 arrives as plane -3 and 0xFF as colour -1, which is how the
    // tests build bad records.
    void relay(int colour, int plane, int action, int die) {
        Bytes b(21, 0);
        b[0] = static_cast<uint8_t>(colour);
        b[1] = static_cast<uint8_t>(plane);
        b[2] = static_cast<uint8_t>(action);
        b[20] = static_cast<uint8_t>(die);
        feed(0x9027, b);
    }
    // In these tests kind 1 is a colour that has finished and kind 2 one that is put out. The
    // order lists colours by place; a short one is filled up with -1 for places not yet taken.
    void result(int colour, int kind, std::vector<int> order) {
        Bytes b(204, 0);
        put32(b, 96, kind);
        put32(b, 104, colour);
        order.resize(4, -1);
        for (int k = 0; k < 4; ++k) put32(b, 108 + 4 * k, order[k]);
        feed(0x9037, b);
    }
    // The own roll shown, a plane chosen when one must be.
    void ownRoll() {
        match.tapDie();
        match.rollEnded();
    }
    // Does by hand one step of the pacing thread, which the fixture never starts, and then lets
    // the match act on it. One call takes one record off the queue, bad or good.
    void playQueued() {
        match.pacingStep();
        match.update();
    }

    engine::testing::TestDriver driver;
    Recorder screen;
    // Declared after the screen it points to, so it is destroyed first.
    NetFlyMatch match;
};

TEST_F(MatchFlow, TheThirdOwnSixGivesTheMoveUpHalfASecondLaterAndMovesNoPlane) {
    startGame();
    for (int six = 0; six < 2; ++six) {
        turnStart(0, 6);
        ownRoll();
        ASSERT_EQ(match.state(), NetFlyMatch::DIE_SHOWN) << "a six with four planes in the hangar waits for a tap";
        match.tapPlane(0);
        match.moveEnded();
    }
    ASSERT_EQ(screen.moves.size(), 2u);
    turnStart(0, 6);
    ownRoll();
    EXPECT_EQ(match.state(), NetFlyMatch::TURN_DONE);
    EXPECT_EQ(screen.moves.size(), 2u);
    // 0.4 s stays below the half second and 0.4 + 0.2 = 0.6 s passes it. Until then the last
    // choice on record is the one from the second six.
    match.tick(0.4f);
    const Sent* choice = screen.last(0x9026);
    ASSERT_NE(choice, nullptr);
    EXPECT_NE(choice->body[0], 0xFE) << "given up before the half second";
    match.tick(0.2f);
    choice = screen.last(0x9026);
    EXPECT_EQ(choice->body[0], 0xFE);
    EXPECT_EQ(choice->body[1], 0xFF);
    // The two come from the moves of the first and second six.
    EXPECT_EQ(screen.count(0x9028), 2) << "no move-finished after giving up";
    EXPECT_EQ(match.sixesInRow(), 0);
}

TEST_F(MatchFlow, TheOwnTimerEndsTheTurnDuringAMoveAndTheMoveStillReportsItsEnd) {
    startGame();
    turnStart(0, 6);
    ownRoll();
    match.tapPlane(0);
    ASSERT_EQ(match.state(), NetFlyMatch::MOVING);
    // Just over the 16 seconds that turnStart gives by default.
    match.tick(16.1f);
    EXPECT_EQ(match.state(), NetFlyMatch::TURN_DONE) << "the own time is up, a move on its way or not";
    match.moveEnded();
    EXPECT_EQ(screen.count(0x9028), 1) << "the move that was shown is reported done";
    // A repeated end must not send a second report.
    match.moveEnded();
    EXPECT_EQ(screen.count(0x9028), 1);
}

TEST_F(MatchFlow, AMoveEndingAfterTheNextTurnBeganLeavesThatTurnRunning) {
    startGame();
    turnStart(0, 6);
    ownRoll();
    match.tapPlane(0);
    match.tick(16.1f);
    turnStart(1, 3);
    ASSERT_EQ(match.state(), NetFlyMatch::TURN_STARTED);
    // Here the late end belongs to red's move while colour 1 is already on turn, so it must
    // neither report nor touch the new state.
    match.moveEnded();
    EXPECT_EQ(match.state(), NetFlyMatch::TURN_STARTED);
    EXPECT_EQ(match.currentColour(), 1);
    EXPECT_EQ(screen.count(0x9028), 0) << "nothing is reported for a turn the server has ended";
}

TEST_F(MatchFlow, AnOwnTurnStartReceivedTwiceCountsOneSix) {
    startGame();
    turnStart(0, 6);
    // Counting by message would make this two sixes, and the run would reach three one roll too
    // early.
    turnStart(0, 6);
    EXPECT_EQ(match.sixesInRow(), 1);
    ownRoll();
    match.tapPlane(1);
    match.moveEnded();
    turnStart(0, 6);
    EXPECT_EQ(match.sixesInRow(), 2) << "the tap opens the count for the next turn";
    turnStart(1, 6);
    EXPECT_EQ(match.sixesInRow(), 0) << "another colour's turn ends the run";
}

TEST_F(MatchFlow, ATurnStartDuringAnotherSeatsMoveStartsAtTheEndWithTheFullSixteenSeconds) {
    startGame();
    turnStart(1, 6, 16);
    // Another seat's roll starts with this message instead of a tap on the die; rollEnded() then
    // follows as for the own roll.
    feed(0x9029, {});
    match.rollEnded();
    relay(1, 0, 0, 6);
    playQueued();
    ASSERT_EQ(match.state(), NetFlyMatch::MOVING);
    turnStart(2, 3, 9);
    EXPECT_EQ(match.currentColour(), 1) << "held while the move plays";
    match.moveEnded();
    EXPECT_EQ(match.state(), NetFlyMatch::TURN_STARTED);
    EXPECT_EQ(match.currentColour(), 2);
    EXPECT_EQ(match.die(), 3);
    EXPECT_FLOAT_EQ(match.secondsLeft(), 16.0f) << "a held turn start gets the whole turn, not the 9 s it carried";
}

TEST_F(MatchFlow, OnlyEveryFourthIdleTurnStartSendsThePositionCheckAndEveryOneTheGoldCheck) {
    startGame();
    // The position check goes out with the 4th and the 8th start, while the gold check below
    // counts one for each start.
    const int expectPositions[] = {0, 0, 0, 1, 1, 1, 1, 2};
    for (int i = 0; i < 8; ++i) {
        turnStart(1 + i % 3, 2);
        EXPECT_EQ(screen.count(0x9072), expectPositions[i]) << "after idle turn start " << i + 1;
        EXPECT_EQ(screen.count(0x9074), i + 1);
    }
    const Sent* check = screen.last(0x9074);
    ASSERT_EQ(check->body.size(), 16u);
    // The body holds four 32-bit amounts in colour order, so yellow's begins at byte 4; 3001 is
    // 0x0BB9, which makes that byte 0xB9.
    EXPECT_EQ(check->body[4], static_cast<uint8_t>(3001 & 0xFF)) << "yellow's gold from its player's record";
}

TEST_F(MatchFlow, TheEndedStateTakesOnlyPlayAgainLeavingRoomEntryAndRelief) {
    startGame();
    result(0, 1, {0});
    EXPECT_NE(match.state(), NetFlyMatch::ENDED) << "the others still play";
    result(3, 2, {0, 1, 2, 3});
    ASSERT_EQ(match.state(), NetFlyMatch::ENDED);
    // Each of these would change the state or the turn if it were taken.
    turnStart(2, 4);
    EXPECT_EQ(match.state(), NetFlyMatch::ENDED);
    feed(0x9045, Bytes{2, 4, 0, 1});
    relay(2, 0, 0, 6);
    feed(0x9073, Bytes(40, 0));
    EXPECT_EQ(match.state(), NetFlyMatch::ENDED);
    EXPECT_EQ(match.queuedMoves(), 0);
    EXPECT_EQ(match.timeouts(1), 0);
    Bytes me(4, 0);
    put32(me, 0, kOwnId);
    feed(0x9042, me);
    EXPECT_EQ(match.state(), NetFlyMatch::WAITING) << "play again accepted";
}

TEST_F(MatchFlow, TheEndedStateLeavesForTheRoomEntry) {
    startGame();
    result(0, 2, {1, 2, 3, 0});
    ASSERT_EQ(match.state(), NetFlyMatch::ENDED) << "the own colour put out ends the match at once";
    feed(0xA041, {});
    EXPECT_EQ(match.state(), NetFlyMatch::WAITING);
}

// The minimum itself is enough: in room 110, 999 gold asks for relief and 1000 plays again. Relief
// comes before the check for being out, as room 111 shows with 499 gold. Only the same-desk
// request goes through sendMatch; the other two are sent bare.
TEST_F(MatchFlow, PlayAgainAsksReliefBelowTheRoomMinimumThenTheRoomWhenOutThenTheSameDesk) {
    struct Case {
        int room;
        int gold;
        bool out;
        uint16_t sent;
        NetFlyMatch::PlayAgain branch;
    } cases[] = {
        {110, 999, false, 0xB030, NetFlyMatch::AGAIN_RELIEF},
        {110, 1000, false, 0x9042, NetFlyMatch::AGAIN_SAME_DESK},
        {111, 499, true, 0xB030, NetFlyMatch::AGAIN_RELIEF},
        {111, 500, true, 0xA040, NetFlyMatch::AGAIN_ENTER_ROOM},
        {112, 999, false, 0xB030, NetFlyMatch::AGAIN_RELIEF},
        {112, 5000, true, 0xA040, NetFlyMatch::AGAIN_ENTER_ROOM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room) + " gold " + std::to_string(c.gold));
        match.setRoom(c.room);
        UserInfoManager::GetInstance()->setUserGold(c.gold);
        match.setOut(c.out);
        screen.sent.clear();
        EXPECT_EQ(match.playAgain(), c.branch);
        ASSERT_EQ(screen.sent.size(), 1u);
        EXPECT_EQ(screen.sent[0].id, c.sent);
        EXPECT_EQ(screen.sent[0].bare, c.sent != 0x9042);
    }
    match.setRoom(110);
    UserInfoManager::GetInstance()->setUserGold(10);
    screen.sent.clear();
    match.playAgain();
    ASSERT_EQ(screen.sent[0].body.size(), 116u);
    EXPECT_EQ(screen.sent[0].body[8], 2000 & 0xFF);
    EXPECT_EQ(screen.sent[0].body[9], 2000 >> 8) << "the relief asks 2000 gold";
}

TEST_F(MatchFlow, InvalidHeadsOfTheMoveQueueAreSkippedAndTheNextMovePlays) {
    startGame();
    relay(1, 0, 0, 0);      // die 0
    relay(1, 253, 1, 3);    // plane -3
    relay(0xFF, 0, 0, 6);   // colour -1
    relay(2, 1, 0, 6);
    // Bad records are accepted into the queue and are only dropped when their turn to play comes.
    EXPECT_EQ(match.queuedMoves(), 4);
    for (int i = 0; i < 3; ++i) {
        playQueued();
        EXPECT_FALSE(match.movePlaying()) << "bad record " << i;
    }
    EXPECT_TRUE(screen.moves.empty());
    playQueued();
    ASSERT_EQ(screen.moves.size(), 1u);
    EXPECT_EQ(screen.moves[0], std::make_pair(2, 1));
    EXPECT_EQ(match.logic().getPlane(2, 1)->getPos(), 1) << "the relayed take-off is on the board";
    EXPECT_EQ(match.queuedMoves(), 0);
}

TEST_F(MatchFlow, ARelayedNoMoveQueuesNothingAndEndsTheTurn) {
    startGame();
    turnStart(3, 2);
    relay(3, 0xFF, 0xFF, 2);
    EXPECT_EQ(match.queuedMoves(), 0);
    EXPECT_EQ(match.state(), NetFlyMatch::TURN_DONE);
    ASSERT_FALSE(screen.hints.empty());
    EXPECT_EQ(screen.hints.back().first, NetFlyMatch::HINT_NO_FLY);
}

// Gold is shown at the end of a move and depends on the colour's place in the order. A finished
// colour missing from the order has no place to look up, so nothing may be shown.
TEST_F(MatchFlow, AWinningColourWithoutAPlaceShowsNoGold) {
    startGame();
    turnStart(1, 6);
    feed(0x9029, {});
    match.rollEnded();
    relay(1, 0, 0, 6);
    playQueued();
    result(1, 1, {});  // finished, yet the order names nobody
    // Leaves only what the end of the move adds.
    screen.golds.clear();
    match.moveEnded();
    EXPECT_TRUE(screen.golds.empty());
    result(1, 1, {1});
    turnStart(1, 6);
    feed(0x9029, {});
    match.rollEnded();
    relay(1, 0, 1, 6);
    playQueued();
    match.moveEnded();
    ASSERT_EQ(screen.golds.size(), 1u);
    EXPECT_EQ(screen.golds[0], std::make_pair(1, 2500)) << "first place in classic";
}

TEST_F(MatchFlow, WithAFiveAndPlanesInTheHangarOneTakesOffAtOnceAndTwoWaitForATap) {
    startGame();
    // Three planes home, one in the hangar: the five takes it off at once.
    for (int p = 0; p < 3; ++p) match.logic().getPlane(0, p)->setPos(57);
    turnStart(0, 5);
    ownRoll();
    ASSERT_EQ(screen.moves.size(), 1u);
    EXPECT_EQ(screen.moves[0], std::make_pair(0, 3));
    EXPECT_EQ(screen.last(0x9026)->body[1], 0) << "take-off";
    match.moveEnded();
    // Two planes are now in the hangar and two on the goal, so the five has a real choice: both
    // pulse and no further move starts.
    match.logic().getPlane(0, 2)->setPos(0);
    match.logic().getPlane(0, 3)->setPos(0);
    screen.pulsing.clear();
    turnStart(0, 5);
    ownRoll();
    EXPECT_EQ(screen.moves.size(), 1u);
    EXPECT_EQ(screen.pulsing, (std::vector<int>{2, 3}));
}

TEST_F(MatchFlow, LudoDoesNotOfferAMoveOntoAnOwnPlaneOutsideASafeCell) {
    startGame(112);
    match.logic().getPlane(0, 0)->setPos(3);
    match.logic().getPlane(0, 1)->setPos(5);  // 3 + 2 lands here, not a safe cell
    match.logic().getPlane(0, 2)->setPos(7);  // 7 + 2 = 9, a safe cell
    match.logic().getPlane(0, 3)->setPos(57);
    turnStart(0, 2);
    ownRoll();
    // Plane 0 would land on 3 + 2 = 5, where plane 1 stands. Plane 3 is already home on 57.
    EXPECT_FALSE(match.canMove(0));
    EXPECT_TRUE(match.canMove(1));
    EXPECT_TRUE(match.canMove(2));
    EXPECT_FALSE(match.canMove(3));
}

}  // namespace

namespace {

TEST_F(MatchFlow, AMoveStillQueuedWhenTheMatchEndsHereIsNotPlayed) {
    startGame();
    relay(3, 0, 0, 6);
    result(0, 2, {1, 2, 3, 0});
    ASSERT_EQ(match.state(), NetFlyMatch::ENDED);
    // The queue is stepped once more after the end, since a move left in it could otherwise start
    // over the result.
    playQueued();
    EXPECT_TRUE(screen.moves.empty());
    EXPECT_EQ(match.state(), NetFlyMatch::ENDED);
}

}  // namespace

namespace {

TEST_F(MatchFlow, AGoldLossIsCappedAtTheGoldHeldAndAColourPutOutGainsNothing) {
    startGame();
    // Yellow holds 3001.
    EXPECT_EQ(match.changeGold(1, -5000), -3001);
    EXPECT_EQ(match.slot(1).gold, 0);
    EXPECT_EQ(match.changeGold(1, -10), 0) << "nothing left to lose";
    result(2, 2, {});
    EXPECT_EQ(match.changeGold(2, 500), 0);
    EXPECT_EQ(match.changeGold(0, 700), 700);
    // 3000 from the desk record plus 700.
    EXPECT_EQ(UserInfoManager::GetInstance()->getUserGold(), 3700) << "the own gold is the store's";
}

TEST_F(MatchFlow, ASixStoppedOnABlockadeForcesThatPlaneOnTheNextRoll) {
    startGame();
    NetFlyGameLogic& b = match.logic();
    b.getPlane(0, 0)->setPos(15);
    b.getPlane(0, 1)->setPos(30);
    // Two yellow planes on the cell red reaches three cells on.
    const int cell = flyPlane::MapPosOf(0, 18, 0);
    int yellow = -1;
    for (int q = 2; q <= 50; ++q)
        if (flyPlane::MapPosOf(1, q, 0) == cell) yellow = q;
    ASSERT_GT(yellow, 0);
    b.getPlane(1, 0)->setPos(yellow);
    b.getPlane(1, 1)->setPos(yellow);
    turnStart(0, 6);
    ownRoll();
    match.tapPlane(0);
    ASSERT_EQ(match.logic().getActionRoad().back().result, NetFlyGameLogic::RESULT_SIX_ON_BLOCKADE);
    EXPECT_EQ(match.forcedPlane(), 0);
    match.moveEnded();
    turnStart(0, 2);
    // Taken before the roll, so the one extra move is known to come from it. Plane 1 on 30 is out
    // as well, yet no tap is asked for.
    const size_t before = screen.moves.size();
    ownRoll();
    ASSERT_EQ(screen.moves.size(), before + 1) << "no choice: the forced plane moves at once";
    EXPECT_EQ(screen.moves.back(), std::make_pair(0, 0));
}

}  // namespace

namespace {

// Positions are stored by colour, four bytes each from byte 105, so plane 1 of colour 2 is at 105
// + 8 + 1 = 114. Unused places of the order are filled with 0xFF, the one-byte form of -1.
Bytes snapshotBody(int count, const int colours[4], const uint8_t positions[4][4], const int strikes[4],
                   std::vector<int> order, int seconds) {
    Bytes b(184, 0);
    b[96] = static_cast<uint8_t>(count);
    for (int s = 0; s < 4; ++s) b[97 + s] = static_cast<uint8_t>(colours[s]);
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p) b[105 + 4 * c + p] = positions[c][p];
    b[121] = static_cast<uint8_t>(seconds);
    for (int i = 0; i < 4; ++i) b[126 + i] = static_cast<uint8_t>(strikes[i]);
    order.resize(4, 0xFF);
    for (int k = 0; k < 4; ++k) b[130 + k] = static_cast<uint8_t>(order[k]);
    return b;
}

class Restore : public MatchFlow {};

TEST_F(Restore, TheSnapshotRebuildsTheClassicBoardPlacesAndTimeAndWaitsForTheNextTurn) {
    startGame();
    // It must be gone after the restore, or it would be played on top of a board that already has
    // its outcome.
    relay(2, 0, 0, 6);  // a move still queued from before the loss
    const int colours[4] = {0, 1, 2, 3};
    const uint8_t pos[4][4] = {{57, 57, 57, 57}, {3, 0, 14, 52}, {0, 0, 0, 1}, {57, 57, 57, 57}};
    const int strikes[4] = {0, 0, 0, 0};
    feed(0x9050, snapshotBody(4, colours, pos, strikes, {3, 0}, 9));
    EXPECT_EQ(match.state(), NetFlyMatch::WAITING);
    EXPECT_EQ(match.queuedMoves(), 0);
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p) EXPECT_EQ(match.logic().getPlane(c, p)->getPos(), pos[c][p]) << c << " " << p;
    EXPECT_EQ(match.finishingOrder()[0], 3);
    EXPECT_EQ(match.finishingOrder()[1], 0);
    EXPECT_EQ(match.finishingOrder()[2], -1) << "0xFF is an empty place";
    // Colour 3 comes first in the order, so its seat gets place 1.
    EXPECT_EQ(match.resultOfSeat(3), 1);
    EXPECT_FLOAT_EQ(match.secondsLeft(), 9.0f);
    turnStart(1, 4);
    EXPECT_EQ(match.state(), NetFlyMatch::TURN_STARTED) << "the next turn start plays on";
}

TEST_F(Restore, AFightSnapshotReadsThreeStrikeCountsForThreePlayers) {
    startGame(111);
    const int colours[4] = {2, 0, 1, 0xFF};
    const uint8_t pos[4][4] = {{5, 0, 9, 0}, {0, 0, 0, 0}, {12, 1, 0, 7}, {0, 0, 0, 0}};
    // The 9 lies behind the three players' counts and must be ignored; if it were read, colour 3
    // would show it.
    const int strikes[4] = {2, 4, 1, 9};
    feed(0x9050, snapshotBody(3, colours, pos, strikes, {}, 16));
    EXPECT_EQ(match.logic().getPlayerNum(), 3);
    EXPECT_EQ(match.logic().getStrikeNum(0), 2);
    EXPECT_EQ(match.logic().getStrikeNum(1), 4);
    EXPECT_EQ(match.logic().getStrikeNum(2), 1);
    EXPECT_EQ(match.logic().getStrikeNum(3), 0) << "no fourth player, no fourth count";
    // The snapshot carries 0xFF for this seat, but the colour given by startGame() stays.
    EXPECT_EQ(match.colourOfSeat(3), 3) << "only the first three seats are touched";
    EXPECT_EQ(match.logic().getPlane(2, 0)->getPos(), 12);
}

// Owns each match through a pointer to choose the moment of destruction. The thread count is read
// right after reset(), so it is zero only if the destructor waited for the thread to finish.
TEST(MatchPacing, TheDestructorStopsAndJoinsThePacingThread) {
    engine::testing::TestDriver driver;
    for (int i = 0; i < 3; ++i) {
        auto match = std::make_unique<NetFlyMatch>();
        match->startPacing();
        // Without a running thread the zero below would prove nothing.
        ASSERT_TRUE(match->pacingRunning());
        match.reset();
        EXPECT_EQ(NetFlyMatch::PacingThreads(), 0) << "a pacing thread outlived its match";
    }
}

}  // namespace
