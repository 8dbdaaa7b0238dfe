// The online match screen in the engine: back from the background, leaving, the touch gate and
// the end board.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/PUB_Time.h"
#include "engine/FileUtils.h"
#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "netfly/NetFlyEndLayer.h"
#include "netfly/NetFlyGameLayer.h"
#include "netfly/NetFlyGameScene.h"
#include "netfly/UserInfoManager.h"

namespace {

using Bytes = std::vector<uint8_t>;
// User 1001 is logged in by the fixture, and seatPlayers() puts the same id at seat 0. Seat 0 and
// colour 0 are therefore the own ones throughout these tests.
constexpr int32_t kOwnId = 1001;
const time_t kStart = 1767225600;

// Writes four bytes, lowest first, and needs b to reach at least to at + 3. For example 9001
// (0x2329) becomes 0x29, 0x23, 0, 0. The cast to unsigned before the shift makes -1 come out as
// four 0xFF bytes.
void put32(Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Cuts this source file's own path at its last "/tests/" and appends "/res", so the resources are
// found whatever the working directory is. It depends on the compiler being given a path that
// contains "/tests/".
std::string resRoot() {
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

// Drives the real scene without a connection: messages are built as raw bytes and handed to the
// layer, time moves only by the test clock or the driver, and the checks read the node tree and
// the match behind it.
class MatchScreen : public ::testing::Test {
protected:
    // The clock, the resource paths, the logged-on user and the room id are all set before the
    // scene is created. A test that needs another room calls open() again.
    MatchScreen() {
        PUB_SetTestClock(kStart);
        engine::FileUtils::getInstance()->setResourceRoot(resRoot());
        engine::FileUtils::getInstance()->setSearchPaths({"NetFlyingChess/pub", "NetFlyingChess/en"});
        user_back me;
        me.userId = kOwnId;
        UserInfoManager::GetInstance()->setUserLogonResult(&me);
        open(110);
    }
    // Replaces the running scene, and with it scene and layer. Node pointers taken before a second
    // call belong to the earlier scene, and players or a game fed to that one have to be fed
    // again.
    void open(int room) {
        UserInfoManager::GetInstance()->setEnterRoomID(room);
        scene = NetFlyGameScene::create();
        driver.runScene(scene);
        driver.step();
        layer = scene->GetGameLayer();
    }
    // Ends the fixed time set in the constructor, so that it does not outlast the test.
    ~MatchScreen() override { PUB_ClearTestClock(); }

    // Calls the handler directly, so its effects on the match can be checked as soon as this
    // returns. The body is taken by value because the handler wants a writable char*; that buffer
    // is gone after the call.
    void feed(uint16_t id, Bytes body) { layer->HandleNetMsg(id, reinterpret_cast<char*>(body.data()), static_cast<int>(body.size())); }
    // Builds one 364-byte player record: user id at 0, seat at 36, gold as eight bytes from 40,
    // name from 57. Seat 2 gives the name "p2", ended by the zero fill. The seat must be a single
    // digit, as it is added to '0'.
    static Bytes player(int32_t userId, int seat, int64_t gold = 3000) {
        Bytes b(364, 0);
        put32(b, 0, userId);
        put32(b, 36, seat);
        // Lowest byte first, as in put32: 7777 (0x1E61) puts 0x61 at 40 and 0x1E at 41.
        for (int i = 0; i < 8; ++i) b[40 + i] = static_cast<uint8_t>(static_cast<uint64_t>(gold) >> (8 * i));
        b[57] = 'p';
        b[58] = static_cast<uint8_t>('0' + seat);
        return b;
    }
    // Sends the whole desk as records laid end to end in one message. With n = 2 that is 728
    // bytes: user 1001 at seat 0 and user 9001 at seat 1. The other seats stay empty.
    void seatPlayers(int n = 4) {
        Bytes desk;
        for (int s = 0; s < n; ++s) {
            const Bytes r = player(s == 0 ? kOwnId : 9000 + s, s);
            desk.insert(desk.end(), r.begin(), r.end());
        }
        feed(0x4011, desk);
    }
    // Seats four players and starts the match. Bytes 1 to 4 pair each colour with the seat of the
    // same number, which is why the tests can use one index for both. The entry fee goes at 72.
    void startGame(int entryFee = 0) {
        seatPlayers();
        Bytes start(76, 0);
        start[0] = 4;
        for (int s = 0; s < 4; ++s) start[1 + s] = static_cast<uint8_t>(s);
        put32(start, 72, entryFee);
        feed(0x9023, start);
    }
    engine::ui::Widget* widget(const std::string& name) const {
        return engine::ui::Helper::seekWidgetByName(layer->getChildByName("net_fly_game_widget"), name);
    }
    // A widget that is missing counts as not shown, just like a hidden one.
    bool shown(const std::string& name) const {
        engine::ui::Widget* w = widget(name);
        return w && w->isVisible();
    }
    // Gives an empty string when the widget is missing or is no ImageView, so a comparison with a
    // file name fails instead of crashing.
    std::string picture(const std::string& name) const {
        auto* image = dynamic_cast<engine::ui::ImageView*>(widget(name));
        return image ? image->getRenderFile() : "";
    }
    std::string text(const std::string& name) const {
        auto* label = dynamic_cast<engine::ui::Text*>(widget(name));
        return label ? label->getString() : "";
    }
    // Looks up a node directly under the game widget, such as the die, the planes or the rising
    // digits. The result is null once the node is removed, which several tests check for.
    engine::Node* child(const std::string& name) const { return layer->getChildByName("net_fly_game_widget")->getChildByName(name); }
    // Accepts null: the cast then yields null and the path comes back empty.
    static std::string texture(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    }
    // Reports one colour's result: the kind at 96, the colour at 104 and four places from 108. A
    // shorter order is filled up with -1 for places not yet taken, so {1, 0} is sent as 1, 0, -1,
    // -1.
    void result(int colour, int kind, std::vector<int> order) {
        Bytes b(204, 0);
        put32(b, 96, kind);
        put32(b, 104, colour);
        order.resize(4, -1);
        for (int k = 0; k < 4; ++k) put32(b, 108 + 4 * k, order[k]);
        feed(0x9037, b);
    }
    // Counts the scene's direct children of that name. A lookup by name could not tell one popup
    // or end board from two.
    int named(const std::string& name) const {
        int n = 0;
        for (engine::Node* child : scene->getChildren()) n += child->getName() == name;
        return n;
    }

    engine::testing::TestDriver driver;
    // Plain pointers that open() sets anew; the fixture does not delete them.
    NetFlyGameScene* scene = nullptr;
    NetFlyGameLayer* layer = nullptr;
};

TEST_F(MatchScreen, FiveSecondsInTheBackgroundLeaveElevenSecondsOnTheTurn) {
    ASSERT_NE(layer, nullptr);
    startGame();
    // The three bytes are the colour on turn, the face the die will show and the seconds for the
    // turn.
    feed(0x9025, Bytes{1, 3, 16});
    scene->EnterBackGround();
    // Only the clock moves here and no frame is run, so the 5000 ms must be taken off on the
    // return to the foreground: 16 - 5 = 11.
    PUB_AdvanceTestClock(5000);
    scene->EnterForeGround();
    EXPECT_FLOAT_EQ(layer->match().secondsLeft(), 11.0f);
}

TEST_F(MatchScreen, LeavingBeforeTheStartSendsAtOnceAndInAMatchAsksFirst) {
    ASSERT_NE(layer, nullptr);
    layer->touchButton(70);
    EXPECT_EQ(named("net_fly_left_popup_layer"), 0) << "no game yet: no question";
    EXPECT_TRUE(layer->match().leaving());
    // Clears the flag set by the first leave. Otherwise the later checks could not show that
    // asking the question leaves it unset.
    layer->match().setLeaving(false);
    startGame();
    layer->touchButton(70);
    EXPECT_EQ(named("net_fly_left_popup_layer"), 1);
    EXPECT_FALSE(layer->match().leaving());
    // Button 6 is the popup's cancel: the question goes away and the match goes on.
    layer->touchButton(6);
    EXPECT_EQ(named("net_fly_left_popup_layer"), 0) << "cancelled";
    EXPECT_FALSE(layer->match().leaving());
}

TEST_F(MatchScreen, OnlyTheOwnTurnTakesATouch) {
    ASSERT_NE(layer, nullptr);
    startGame();
    feed(0x9025, Bytes{2, 3, 16});
    // The same point is tapped again below on the own turn and accepted there, so it is the turn
    // and not the position that makes this tap fail.
    driver.tap({205, 243});
    EXPECT_EQ(layer->match().state(), NetFlyMatch::TURN_STARTED);
    feed(0x9025, Bytes{0, 3, 16});
    driver.step();
    driver.tap({205, 243});
    EXPECT_EQ(layer->match().state(), NetFlyMatch::ROLLING) << "the own die was tapped";
}

TEST_F(MatchScreen, TheEndBoardComesOnceWithTheOwnPlaceOrTimedOut) {
    ASSERT_NE(layer, nullptr);
    startGame();
    // Each result repeats the places known so far and adds one. The own colour 0 stands at index 1
    // of the order, and ownPlace() counts from 0, hence the 1 expected below.
    result(1, 1, {1});
    result(0, 1, {1, 0});
    result(2, 1, {1, 0, 2});
    result(3, 2, {1, 0, 2, 3});
    ASSERT_EQ(layer->match().state(), NetFlyMatch::ENDED);
    ASSERT_EQ(named("net_fly_end_layer"), 1);
    layer->gameOver();
    EXPECT_EQ(named("net_fly_end_layer"), 1) << "a second game over adds no second board";
    auto* end = dynamic_cast<NetFlyEndLayer*>(scene->getChildByName("net_fly_end_layer"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->kind(), NetFlyEndLayer::RESULT);
    EXPECT_EQ(end->ownPlace(), 1);
}

TEST_F(MatchScreen, AnOwnColourPutOutGetsTheTimedOutBoardAndIsOut) {
    ASSERT_NE(layer, nullptr);
    startGame();
    // Kind 2 for the own colour selects the TIMED_OUT board, where the test above, with kind 1,
    // gets RESULT.
    result(0, 2, {1, 2, 3, 0});
    auto* end = dynamic_cast<NetFlyEndLayer*>(scene->getChildByName("net_fly_end_layer"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->kind(), NetFlyEndLayer::TIMED_OUT);
    EXPECT_TRUE(layer->match().out());
}


// ---- widgets ----

struct SetUpCase {
    int room;
    const char* background;
};

// The fixture's constructor has already opened room 110 by the time the test body runs, so the
// body opens the room of its parameter itself.
class MatchScreenSetUp : public MatchScreen, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(MatchScreenSetUp, EmptySeatsBadgesAndStrikesShowNothingUntilTheyApply) {
    open(GetParam().room);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(texture(layer->getChildByName("net_fly_game_bg")), GetParam().background);
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        // Each name is a pattern whose %d becomes the seat number, so "Image_head_%d" is looked up
        // as Image_head_0 to Image_head_3.
        for (const char* name : {"Image_head_%d", "Image_headFrame_%d", "Label_player_name_%d", "AtlasLabel_goldNum_%d",
                                 "Image_goldBottom_%d", "Image_timeOut_0_%d", "Image_bar_%d", "Image_showPlane_%d"}) {
            char n[64];
            std::snprintf(n, sizeof n, name, s);
            EXPECT_FALSE(shown(n)) << n;
        }
    }
    EXPECT_FALSE(shown("Image_rank_0"));
    EXPECT_FALSE(shown("Image_rank_1"));
    seatPlayers(2);
    EXPECT_TRUE(shown("Image_head_0"));
    EXPECT_TRUE(shown("Image_head_1")) << "the second player sits at the next screen seat";
    EXPECT_FALSE(shown("Image_head_2")) << "an empty seat shows nothing";
    EXPECT_FALSE(shown("Image_head_3"));
}

INSTANTIATE_TEST_SUITE_P(Rooms, MatchScreenSetUp,
                         ::testing::Values(SetUpCase{110, "StartScene/Bg.png"}, SetUpCase{111, "NetFlyGameLayer/Bg1.png"}));

TEST_F(MatchScreen, AJoiningPlayerIsSeatedAndOneLeavingBeforeTheGameTakesHisHeadAlong) {
    seatPlayers(1);
    // A single record in its own message, for seat 2 while seat 1 is still empty: the seat comes
    // from the record, not from the order of arrival.
    feed(0x4010, player(9002, 2, 7777));
    EXPECT_TRUE(shown("Image_head_2"));
    EXPECT_EQ(text("AtlasLabel_goldNum_2"), "7777");
    EXPECT_EQ(text("Label_player_name_2"), "p2");
    feed(0x4010, Bytes(100, 0));  // shorter than a player record: ignored
    Bytes left(4, 0);
    // The message names only the user, so the seat to clear has to be found from the id.
    put32(left, 0, 9002);
    feed(0x4021, left);
    EXPECT_FALSE(shown("Image_head_2"));
    EXPECT_FALSE(shown("Image_headFrame_2"));
    EXPECT_EQ(text("Label_player_name_2"), "");
}

TEST_F(MatchScreen, APlayerLeavingARunningFightIsGreyedWithoutStrikesOrHisBadge) {
    open(111);
    startGame();
    ASSERT_TRUE(shown("Image_bar_1")) << "the fight strike display shows for a seated colour";
    result(1, 1, {1});  // yellow takes first place: its badge
    Bytes left(4, 0);
    put32(left, 0, 9001);
    feed(0x4021, left);
    // Before the game a leaving player's head is hidden. In a running match it stays, with a grey
    // frame and the initial picture.
    EXPECT_EQ(picture("Image_headFrame_1"), "NetFlyGameLayer/imgHead_gray.png");
    EXPECT_EQ(picture("Image_head_1"), "NetFlyGameLayer/imgInitHead.png");
    EXPECT_FALSE(shown("Label_player_name_1"));
    EXPECT_FALSE(shown("AtlasLabel_goldNum_1"));
    EXPECT_FALSE(shown("Image_timeOut_0_1"));
    EXPECT_FALSE(shown("Image_bar_1"));
    EXPECT_FALSE(shown("Image_showPlane_1"));
    EXPECT_FALSE(shown("Image_rank_0"));
    EXPECT_EQ(widget("Image_rank_0")->getPosition(), engine::Vec2(36, 1200)) << "moved to the gone player's seat";
    EXPECT_TRUE(shown("Image_bar_2")) << "the others keep theirs";
    Bytes gold(16, 0);
    // Four 32-bit amounts, one for each colour, including the one whose player has gone.
    for (int c = 0; c < 4; ++c) put32(gold, 4 * c, 5000);
    feed(0x9075, gold);
    EXPECT_FALSE(shown("Label_player_name_1")) << "a gold update does not bring the gone player back";
    EXPECT_EQ(picture("Image_head_1"), "NetFlyGameLayer/imgInitHead.png");
}

TEST_F(MatchScreen, AnEntryFeeRisesAboveEachSeatInTheLossDigits) {
    startGame(100);
    engine::Node* digits = child("net_fly_lose_gold_1");
    ASSERT_NE(digits, nullptr);
    auto* atlas = dynamic_cast<engine::LabelAtlas*>(digits);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getString(), "100");
    ASSERT_NE(child("net_fly_gold_lose_1"), nullptr);
    EXPECT_EQ(texture(child("net_fly_gold_lose_1")), "NetFlyGameLayer/imgGoldLose.png");
    const float startY = digits->getPositionY();
    // The digits rise about 30 in half a second. At 1.1 seconds in all they must have been
    // removed. The tolerance of 1 allows for whole frames.
    driver.advance(0.5f);
    EXPECT_NEAR(child("net_fly_lose_gold_1")->getPositionY() - startY, 30.0f, 1.0f);
    driver.advance(0.6f);
    EXPECT_EQ(child("net_fly_lose_gold_1"), nullptr) << "gone once faded";
    // 3000 from the player record less the fee of 100.
    EXPECT_EQ(text("AtlasLabel_goldNum_1"), "2900");
}

TEST_F(MatchScreen, TheTurnShowsTheLastFaceInTheSkinOfTheColourOnTurn) {
    seatPlayers();
    Bytes start(76, 0);
    start[0] = 4;
    for (int s = 0; s < 4; ++s) start[1 + s] = static_cast<uint8_t>(s);
    // The dice skins are four 32-bit values from 56, one for each colour, so yellow, colour 1, has
    // its own at 60.
    put32(start, 56 + 4 * 1, 3);  // yellow throws dice skin 3
    feed(0x9023, start);
    feed(0x9025, Bytes{1, 4, 16});
    feed(0x9029, {});
    engine::Node* die = child("Net_fly_dice");
    ASSERT_NE(die, nullptr);
    driver.advance(0.15f);
    // Only the start of the path is compared, because the picture changes while the die rolls.
    EXPECT_EQ(texture(die).find("dice/3/dice_Action_"), 0u) << "rolling";
    driver.advance(1.0f);
    EXPECT_EQ(texture(die), "dice/3/dice_4.png");
    // The second byte is 5, yet the die must go on showing yellow's 4; only the skin changes with
    // the turn.
    feed(0x9045, Bytes{0, 5, 0, 1});  // the own turn, after yellow's time ran out
    EXPECT_EQ(texture(die), "NetFlyGameLayer/dice_4.png") << "the last face, in the own dice";
}

TEST_F(MatchScreen, TheOwnRollHidesTheTurnPointer) {
    startGame();
    feed(0x9025, Bytes{0, 3, 16});
    ASSERT_NE(child("Net_fly_point"), nullptr);
    EXPECT_TRUE(child("Net_fly_point")->isVisible());
    driver.tap({205, 243});
    // Long enough for the roll to end, so the die shows the 3 from the turn message.
    driver.advance(1.0f);
    EXPECT_FALSE(child("Net_fly_point")->isVisible());
    EXPECT_EQ(texture(child("Net_fly_dice")), "NetFlyGameLayer/dice_3.png");
}

TEST_F(MatchScreen, LooksAndGoldFromTheServerRedrawTheSeats) {
    startGame();
    Bytes looks(16, 0);  // one player's: user id, head picture, head frame, dice skin
    put32(looks, 0, 9001);
    put32(looks, 4, 7);
    put32(looks, 8, 3);
    feed(0x9060, looks);
    EXPECT_EQ(picture("Image_head_1"), "NetFlyUserHead/head_girl_2.png");
    EXPECT_TRUE(shown("Image_head_frame_1"));
    EXPECT_EQ(picture("Image_head_frame_1"), "common/headFrame/3.png");
    Bytes all(24, 0);  // every seat's: head pictures, head frames, user ids
    // Layout of the 24 bytes: head pictures at 0 to 3, head frames at 4 to 7, user ids from 8.
    // Only seat 2 gets a picture number here, and the frames stay 0, which must take away the
    // frame that seat 1 got above.
    all[2] = 4;
    all[4 + 2] = 0;
    all[4 + 1] = 0;
    for (int s = 0; s < 4; ++s) put32(all, 8 + 4 * s, s == 0 ? kOwnId : 9000 + s);
    feed(0x9061, all);
    EXPECT_EQ(picture("Image_head_2"), "NetFlyUserHead/head_boy_4.png");
    EXPECT_FALSE(shown("Image_head_frame_1")) << "frame 0 is none";
    Bytes gold(16, 0);
    for (int c = 0; c < 4; ++c) put32(gold, 4 * c, 1000 * (c + 1));
    feed(0x9075, gold);
    EXPECT_EQ(text("AtlasLabel_goldNum_3"), "4000");
    const int64_t blue = layer->match().slot(2).gold;  // copied out of the packed record
    EXPECT_EQ(blue, 3000);
}

TEST_F(MatchScreen, ASecondMatchAtTheSameDeskStartsWithoutTheLastOnesBadgesStrikesOrPlanes) {
    open(111);
    startGame();
    Bytes snap(184, 0);  // a running match: yellow placed first, red with two strikes
    snap[96] = 4;
    for (int s = 0; s < 4; ++s) snap[97 + s] = static_cast<uint8_t>(s);
    snap[105] = 5;
    // Byte 126 is red's strike count, and the places start at 130. 0xFF marks a place not yet
    // taken.
    snap[126] = 2;
    snap[130] = 1;
    for (int k = 1; k < 4; ++k) snap[130 + k] = 0xFF;
    snap[121] = 16;
    feed(0x9050, snap);
    feed(0x9025, Bytes{2, 3, 16});
    ASSERT_TRUE(shown("Image_rank_0"));
    ASSERT_EQ(text("AtlasLabel_hasStrikeNum_0"), "2");
    result(0, 1, {1, 0, 2, 3});
    ASSERT_EQ(layer->match().state(), NetFlyMatch::ENDED);
    EXPECT_EQ(named("net_fly_end_layer"), 1);
    // The board is cleared as soon as the match ends, not at the next start: badge, planes,
    // strikes, positions and places are checked before any new message is fed.
    EXPECT_FALSE(shown("Image_rank_0"));
    EXPECT_EQ(child("net_fly_plane_0_0"), nullptr);
    EXPECT_EQ(layer->match().logic().getStrikeNum(0), 0);
    EXPECT_EQ(layer->match().logic().getPlane(0, 0)->getPos(), 0);
    EXPECT_EQ(layer->match().finishingOrder()[0], -1);
    Bytes again(4, 0);
    put32(again, 0, kOwnId);
    feed(0x9042, again);
    driver.advance(1.0f);
    // Built by hand instead of through startGame(), which would seat the players again and hide
    // whether they had survived the reset.
    Bytes start(76, 0);
    start[0] = 4;
    for (int s = 0; s < 4; ++s) start[1 + s] = static_cast<uint8_t>(s);
    feed(0x9023, start);
    EXPECT_FALSE(shown("Image_rank_0"));
    EXPECT_FALSE(shown("Image_rank_1"));
    EXPECT_EQ(text("AtlasLabel_hasStrikeNum_0"), "0");
    EXPECT_TRUE(shown("Image_head_1")) << "the desk's players are still seated";
    EXPECT_EQ(layer->match().resultOfSeat(1), 0);
    ASSERT_NE(child("net_fly_plane_0_0"), nullptr);
    EXPECT_EQ(child("net_fly_plane_0_0")->getPosition(), engine::Vec2(362 - 70, 551 - 60)) << "in its hangar";
}

TEST_F(MatchScreen, AResyncDuringAMoveLeavesThePlanesWhereItSaysWithNothingRunning) {
    startGame();
    // Bytes 0 to 15 hold the plane positions at 4 * colour + plane. The colour on turn is at 32
    // and the die's face at 36.
    Bytes resync(40, 0);
    resync[0] = 10;  // red's first plane on the ring
    put32(resync, 32, 0);
    put32(resync, 36, 3);
    feed(0x9073, resync);
    driver.tap({205, 243});
    driver.advance(1.2f);  // the roll, then the single plane starts its walk
    ASSERT_EQ(layer->match().state(), NetFlyMatch::MOVING);
    // Fetched before the second resync and used again after it, so the test relies on the resync
    // moving the existing sprite rather than making a new one.
    engine::Node* plane = child("net_fly_plane_0_0");
    ASSERT_NE(plane, nullptr);
    ASSERT_GT(plane->getNumberOfRunningActions(), 0u);
    resync[0] = 20;
    resync[1] = 30;
    put32(resync, 32, 1);
    feed(0x9073, resync);
    EXPECT_EQ(layer->match().logic().getPlane(0, 0)->getPos(), 20);
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        engine::Node* sprite = child("net_fly_plane_0_" + std::to_string(p));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(sprite->getChildByName("sp_plane_texiao"), nullptr);
    }
    const engine::Vec2 at = plane->getPosition();
    // Gives any step left over from the old move time to show itself; the position and the turn
    // must both stay as the resync set them.
    driver.advance(2.0f);
    EXPECT_EQ(plane->getPosition(), at) << "no step of the old move follows";
    EXPECT_EQ(layer->match().state(), NetFlyMatch::TURN_STARTED);
    EXPECT_EQ(layer->match().currentColour(), 1);
}


TEST_F(MatchScreen, AFightFlightOntoTwelveTurnsBeforeItsShot) {
    open(111);
    startGame();
    Bytes resync(40, 0);
    resync[0] = 4;      // red's first plane four cells before the flight from 8
    resync[4 * 1] = 6;  // yellow's first plane on the cell where that flight lands
    put32(resync, 32, 0);
    // A four takes red's plane from 4 to 8, where the flight begins.
    put32(resync, 36, 4);
    feed(0x9073, resync);
    driver.tap({205, 243});
    driver.advance(3.5f);  // the roll, four walks, then the flight's shot waits before it moves
    ASSERT_EQ(layer->match().state(), NetFlyMatch::MOVING);
    EXPECT_EQ(texture(child("net_fly_plane_0_0")), "NetFlyGameLayer/fightFly/fight_plane_0_1.png")
        << "turned a quarter from the own seat before the shot";
    // The logic already has yellow's plane back at 0 while the state is still MOVING, so the board
    // runs ahead of what the screen shows.
    EXPECT_EQ(layer->match().logic().getPlane(1, 0)->getPos(), 0) << "yellow was struck";
}

}  // namespace
