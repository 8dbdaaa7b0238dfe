// The Ludo screen: the board turned to the first human, the guide of the first game, rolls and
// choices by tap, leaving and continuing, a damaged save, pause and remove dialogs with the back
// key, and the ways in from the set-up screen and the alternative start page.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "flychess/CChoiceLayer.h"
#include "flychess/CRemoveLayer.h"
#include "flychess/CSettingNewLayer.h"
#include "flychess/CSettingNewScene.h"
#include "ludo_screen_support.h"
#include "shell/CStartLayer2.h"
#include "shell/CStartScene.h"

namespace {

using ludo_screen::Record;

class LudoScreen : public ludo_screen::Screen {
protected:
    // Rolls the current human's die by a tap and lets the roll end.
    void rollByTap() {
        // Tapping is checked through the die's position on the screen, so the test goes the same
        // way as a player's touch. A failed ASSERT leaves only this helper, and the calling test
        // carries on.
        CLudoDiceSprite* die = layer->GetDice(layer->GetGame().GetCurColour());
        ASSERT_NE(die, nullptr);
        ASSERT_TRUE(driver.tap(centreOf(die)));
        // Waits for the die alone. A piece may still be moving afterwards, so tests that look at
        // positions call settle() next.
        driver.stepUntil([die] { return die->getNumberOfRunningActions() == 0; }, 600);
    }
    // Counts any running action, so a piece on its way would pass as well. It means a choice is
    // open only while no piece is moving.
    bool pulsing(int colour, int n) const { return layer->GetPiece(colour, n)->getNumberOfRunningActions() > 0; }
};

TEST_F(LudoScreen, TheLayoutHasEveryCellOnceAndEachRouteStepsToANeighbour) {
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("FC_LudoScene.json");
    ASSERT_NE(root, nullptr);
    // Holds the widget tree for the length of the test, because the map and its cells are used
    // below through plain pointers.
    engine::RefPtr<engine::ui::Widget> keep(root);
    engine::ui::Widget* map = engine::ui::Helper::seekWidgetByName(root, "Panel_Map");
    ASSERT_NE(map, nullptr);
    std::vector<int> tags;
    // Children with a negative tag are decoration and not cells, so they are left out before the
    // comparison.
    for (engine::Node* child : map->getChildren())
        if (child->getTag() >= 0) tags.push_back(child->getTag());
    // Sorting makes the order of the layout irrelevant while a missing, doubled or extra tag still
    // breaks the match. The expected list has 52 ring cells, 24 home column cells and 16 base
    // slots, 92 in total.
    std::sort(tags.begin(), tags.end());
    std::vector<int> expected;
    for (int id = 100; id <= 151; ++id) expected.push_back(id);
    for (int id = 200; id <= 223; ++id) expected.push_back(id);
    for (int id = 400; id <= 415; ++id) expected.push_back(id);
    EXPECT_EQ(tags, expected);

    const float pitch = 46.f;
    const engine::Vec2 middle(map->getContentSize().width / 2, map->getContentSize().height / 2);
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        // Stops before the home index because each pass compares a cell with the one after it. A
        // straight step is 46 and a diagonal one about 65, so a skipped cell at 92 would fail
        // both.
        for (int i = 0; i < LUDO_HOME_INDEX; ++i) {
            const engine::Vec2 a = map->getChildByTag(LudoRouteCell(c, i).id)->getPosition();
            const engine::Vec2 b = map->getChildByTag(LudoRouteCell(c, i + 1).id)->getPosition();
            const float d = a.distance(b);
            // A step goes to the next square, or round a corner of the home square diagonally.
            EXPECT_TRUE(std::fabs(d - pitch) < 1.f || std::fabs(d - pitch * std::sqrt(2.f)) < 1.f)
                << "colour " << c << " index " << i << " " << d;
        }
        const engine::Vec2 home = map->getChildByTag(LudoRouteCell(c, LUDO_HOME_INDEX).id)->getPosition();
        EXPECT_NEAR(home.distance(middle), pitch, 1.f) << "home is beside the middle";
        // The base slots sit in the colour's corner quarter of the unturned board.
        const engine::Vec2 slot = map->getChildByTag(LudoBaseSlot(c, 0).id)->getPosition();
        // On the unturned board red is bottom left, yellow top left, blue top right and green
        // bottom right, with y growing upwards. The turning test below builds on these corners.
        EXPECT_EQ(slot.x < middle.x, c == FLY_COLOR_RED || c == FLY_COLOR_YELLOW) << c;
        EXPECT_EQ(slot.y < middle.y, c == FLY_COLOR_RED || c == FLY_COLOR_GREEN) << c;
    }
}

TEST_F(LudoScreen, TheBoardTurnsSoThatTheFirstHumanSitsBottomLeft) {
    // Yellow sits top left on the unturned board, and three quarter turns bring it to the bottom
    // left. Blue is in the opposite corner and needs two. In the last row yellow is a computer and
    // gets one turn.
    const struct {
        std::vector<int> kinds;
        int orientation;
        bool left, bottom;  // where the first player's base and die are
    } table[] = {
        {{0, 1, 1, 1}, 0, true, true},
        {{1, 0, 1, 1}, 3, true, true},
        {{2, 2, 0, 1}, 2, true, true},
        // Computers only: the orientation is the first computer's colour, which turns its
        // corner top-right.
        {{2, 1, 1, 1}, 1, false, false},
    };
    for (const auto& t : table) {
        ASSERT_NE(start(Record(t.kinds)), nullptr);
        const int human = layer->GetGame().GetCurColour();
        EXPECT_EQ(layer->GetGame().GetOrientation(), t.orientation);
        EXPECT_FLOAT_EQ(layer->GetMap()->getRotation(), 90.f * static_cast<float>(t.orientation));
        // CalcPosBy2 gives the place after the board has been turned. It is compared with 360 and
        // 692, the middle between the two possible die positions in x and in y.
        const engine::Vec2 slot = layer->CalcPosBy2(LudoBaseSlot(human, 0));
        EXPECT_EQ(slot.x < 360.f, t.left) << slot.x;
        EXPECT_EQ(slot.y < 692.f, t.bottom) << slot.y;
        EXPECT_EQ(layer->GetDice(human)->getPosition(),
                  engine::Vec2(t.left ? 208.f : 512.f, t.bottom ? 234.f : 1150.f));
        EXPECT_TRUE(layer->GetDice(human)->isVisible());
        // An empty seat has no die, so the pointer is tested first. Of the dice that do exist,
        // just the one whose turn it is may be seen.
        for (int c = 0; c < 4; ++c)
            if (c != human && layer->GetDice(c)) {
                EXPECT_FALSE(layer->GetDice(c)->isVisible());
            }
        // A piece in its base faces as its colour's base does, turned with the board.
        EXPECT_FLOAT_EQ(layer->GetPiece(human, 0)->getRotation(),
                        static_cast<float>((90 * human + 90 * t.orientation) % 360));
    }
}

TEST_F(LudoScreen, TheGuideOpensBeforeTheFirstGameOnly) {
    // SetUp marks the guide as already seen so that it stays out of the other tests. This one
    // needs the mark cleared before the scene is built.
    engine::UserDefault::getInstance()->setBoolForKey("GuideLudoTag", false);
    // With computers in every seat the game would start rolling by itself, so the 30 frames below
    // really test that the guide holds it back.
    ASSERT_NE(start(Record({1, 1, 1, 1})), nullptr);
    ASSERT_NE(layer->getChildByName("LudoGuide"), nullptr);
    EXPECT_TRUE(layer->IsPaused());
    driver.step(30);
    EXPECT_EQ(layer->GetGame().GetDicePoint(), -1) << "nobody rolls behind the guide";
    EXPECT_TRUE(driver.tap(engine::Vec2(100, 1190)));  // skip
    driver.step(1);
    EXPECT_FALSE(layer->IsPaused());
    EXPECT_EQ(layer->getChildByName("LudoGuide"), nullptr);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("GuideLudoTag", false));

    // The flag stored by the skip above has to be enough. Nothing resets it between the two
    // starts.
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    EXPECT_EQ(layer->getChildByName("LudoGuide"), nullptr);
}

TEST_F(LudoScreen, OnlyTheCurrentHumansDieRollsAndOnlyOnce) {
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    CLudoDiceSprite* yellow = layer->GetDice(FLY_COLOR_YELLOW);
    CLudoDiceSprite* red = layer->GetDice(FLY_COLOR_RED);
    // The result of this tap is not checked, since it does not matter whether anything took the
    // touch. What counts is that yellow's die starts no action.
    driver.tap(centreOf(yellow));
    EXPECT_EQ(yellow->getNumberOfRunningActions(), 0u) << "a computer's die is not the player's to roll";
    ASSERT_TRUE(driver.tap(centreOf(red)));
    ASSERT_GT(red->getNumberOfRunningActions(), 0u);
    driver.tap(centreOf(red));
    // Exactly one action means that the first roll is still running alone. A second roll would
    // either add an action or replace the value being shown.
    EXPECT_EQ(red->getNumberOfRunningActions(), 1u) << "a second tap during the roll rolls nothing";
    driver.stepUntil([red] { return red->getNumberOfRunningActions() == 0; }, 600);
    // The value waits for a choice, or was played and handed on with the turn.
    const LudoGame& game = layer->GetGame();
    // With the pieces in the base, a low value can be handed on at once, which clears the waiting
    // value to -1. The last value then holds what was rolled, and the face must agree with it in
    // both cases.
    const int played = game.GetDicePoint() != -1 ? game.GetDicePoint() : game.GetLastDicePoint();
    EXPECT_GE(played, 1);
    EXPECT_EQ(red->getFace(), played);
}

TEST_F(LudoScreen, LeavingBetweenTheRollAndTheMoveAndContinuingPlaysTheSameValue) {
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    // From 20 and 30 any value from 1 to 6 can be played without reaching home, and the two cells
    // are too far apart for one piece to land on the other. So the player has a choice whatever
    // the die shows.
    put(FLY_COLOR_RED, {20, 30, -1, -1});
    rollByTap();
    const int value = layer->GetGame().GetDicePoint();
    ASSERT_GE(value, 1);
    ASSERT_TRUE(pulsing(FLY_COLOR_RED, 0) && pulsing(FLY_COLOR_RED, 1)) << "the player chooses";
    Ludo_Data_S record;
    // The record is read from the file and not from the game, so this proves that the roll was
    // written before the choice was made.
    ASSERT_TRUE(saved(&record)) << "the roll is saved at once, 620 bytes";
    EXPECT_EQ(record.state, LUDO_STATE_PLAYING);
    EXPECT_EQ(record.dicePoint, value);

    // Leave, and come back.
    ASSERT_NE(start(Record({1, 1, 1, 1})), nullptr);
    EXPECT_NE(layer->getChildByName("ChoiceLayerName"), nullptr);
    EXPECT_EQ(layer->GetGame().GetDicePoint(), value);
    EXPECT_EQ(layer->GetGame().GetSeatKind(FLY_COLOR_RED), FLY_SEAT_HUMAN) << "the seats come from the save";
    EXPECT_EQ(layer->GetDice(FLY_COLOR_RED)->getFace(), value);
    EXPECT_TRUE(pulsing(FLY_COLOR_RED, 0) && pulsing(FLY_COLOR_RED, 1));
    auto* choice = dynamic_cast<CChoiceLayer*>(layer->getChildByName("ChoiceLayerName"));
    ASSERT_TRUE(driver.tap(centreOf(choice->getBgSprite()->getChildByTag(CChoiceLayer::CHOICE_CONTINUE))));
    // The question has to be answered first. Piece 1 is then played with the restored value, and
    // no new roll comes in between.
    ASSERT_TRUE(driver.tap(centreOf(layer->GetPiece(FLY_COLOR_RED, 1))));
    ASSERT_TRUE(settle());
    EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_RED, 1).index, 30 + value);
    EXPECT_EQ(layer->GetPiece(FLY_COLOR_RED, 1)->getPosition(),
              layer->CalcPosBy2(LudoRouteCell(FLY_COLOR_RED, 30 + value)));
}

TEST_F(LudoScreen, ASavedGameInProgressContinuesAndADamagedOneStartsANewGame) {
    ASSERT_NE(start(Record({0, 1, 2, 1})), nullptr);
    put(FLY_COLOR_GREEN, {12, -1, -1, 56});
    // WriteData returns 0 when the save worked. The pieces were moved by hand, so nothing else
    // would have written this position.
    ASSERT_EQ(layer->WriteData(LUDO_STATE_PLAYING), 0);
    Ludo_Data_S good;
    ASSERT_TRUE(saved(&good));
    // The finished row is a sound record that must still not be offered again; the last three are
    // broken. With blue's seat empty the records run red 0 to 3, yellow 4 to 7 and green 8 to 11,
    // so record 9 is a green piece.
    const struct {
        const char* name;
        void (*change)(Ludo_Data_S&);
        bool continues;
    } table[] = {
        {"in progress", [](Ludo_Data_S&) {}, true},
        {"finished", [](Ludo_Data_S& r) { r.state = LUDO_STATE_OVER; }, false},
        {"position out of range", [](Ludo_Data_S& r) { r.pieces[9].index = 99; }, false},
        {"waiting value out of range", [](Ludo_Data_S& r) { r.dicePoint = 9; }, false},
        {"colour out of range", [](Ludo_Data_S& r) { r.pieces[2].colour = -3; }, false},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.name);
        Ludo_Data_S record = good;
        t.change(record);
        save(record);
        // The set-up has four players and the save three, so the player count tells which of the
        // two the game was built from.
        ASSERT_NE(start(Record({1, 1, 1, 1})), nullptr);
        EXPECT_EQ(layer->getChildByName("ChoiceLayerName") != nullptr, t.continues);
        EXPECT_EQ(layer->GetGame().GetPlayers(), t.continues ? 3 : 4);
        EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_GREEN, 0).index, t.continues ? 12 : -1);
        if (t.continues) {
            EXPECT_EQ(layer->GetPiece(FLY_COLOR_GREEN, 0)->getPosition(),
                      layer->CalcPosBy2(LudoRouteCell(FLY_COLOR_GREEN, 12)));
        }
    }
}

TEST_F(LudoScreen, TheContinueQuestionsNewGameClosesTheSavedGame) {
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    put(FLY_COLOR_RED, {20, 30, -1, -1});
    ASSERT_EQ(layer->WriteData(LUDO_STATE_PLAYING), 0);
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    auto* choice = dynamic_cast<CChoiceLayer*>(layer->getChildByName("ChoiceLayerName"));
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(driver.tap(centreOf(choice->getBgSprite()->getChildByTag(CChoiceLayer::CHOICE_NEW_GAME))));
    EXPECT_EQ(layer->getChildByName("ChoiceLayerName"), nullptr);
    // The loaded position has to go from the game and from the screen: the index must be back at
    // -1 and the sprite on its base slot.
    EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_RED, 1).index, -1);
    EXPECT_EQ(layer->GetPiece(FLY_COLOR_RED, 1)->getPosition(), layer->CalcPosBy2(LudoBaseSlot(FLY_COLOR_RED, 1)));
    Ludo_Data_S record;
    ASSERT_TRUE(saved(&record));
    // A record marked as over is not offered at the next start, so the question does not come back
    // for a game the player has turned down.
    EXPECT_EQ(record.state, LUDO_STATE_OVER) << "the old game is closed";
}

TEST_F(LudoScreen, HumanPiecesStackedOnOneCellMoveWithoutAsking) {
    ASSERT_NE(start(Record({0, 1, 1, 1}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_6)), nullptr);
    put(FLY_COLOR_RED, {20, 20, -1, -1});
    // Pieces sharing a cell are drawn apart so that both can be seen. Just one of them can be on
    // the cell's own point, which decides which piece of the stack moves.
    EXPECT_NE(layer->GetPiece(FLY_COLOR_RED, 0)->getPosition(), layer->GetPiece(FLY_COLOR_RED, 1)->getPosition());
    // Not a six, which could also take off from the base.
    const int value = 3;
    // Set before the tap, so the roll ends on this value and not on a random one. The face is
    // checked below to make sure that it was used.
    layer->GetGameForTest().SetDicePoint(value);
    rollByTap();
    ASSERT_EQ(layer->GetDice(FLY_COLOR_RED)->getFace(), value);
    ASSERT_TRUE(settle());
    EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_RED, 0).index, 20 + value) << "the first of the stack moved";
    EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_RED, 1).index, 20);
    // The piece left behind must lose its stacked look, so the move has to lay out the cell it
    // left as well as the one it reached.
    EXPECT_FLOAT_EQ(layer->GetPiece(FLY_COLOR_RED, 1)->getScale(), 1.f) << "alone again on its cell";
}

TEST_F(LudoScreen, TheBackKeyClosesThePauseAndRemoveDialogsBeforeLeaving) {
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    ASSERT_TRUE(driver.tap(engine::Vec2(360, 1220)));
    ASSERT_NE(layer->getChildByName("PauseLayer"), nullptr);
    EXPECT_TRUE(layer->IsPaused());
    // One press closes one thing. The frame after it lets the dialog go, and the scene must still
    // be the same, or the press has also reached the game below.
    driver.pressBack();
    driver.step(1);
    EXPECT_EQ(layer->getChildByName("PauseLayer"), nullptr);
    EXPECT_FALSE(layer->IsPaused());
    EXPECT_EQ(driver.runningScene(), scene);

    layer->ShowRemoveLayer();
    ASSERT_NE(layer->getChildByName("RemoveLayer"), nullptr);
    driver.pressBack();
    driver.step(1);
    EXPECT_EQ(layer->getChildByName("RemoveLayer"), nullptr);
    EXPECT_FALSE(layer->IsPaused());
    EXPECT_EQ(layer->GetGame().GetPlayers(), 4) << "closing removes nobody";
    EXPECT_EQ(driver.runningScene(), scene);

    // With no dialog open the same key now leaves the game for the start scene.
    driver.pressBack();
    driver.step(1);
    EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
}

TEST_F(LudoScreen, RemovingTheCurrentPlayerPassesTheTurnAndRemovingAnotherDoesNot) {
    ASSERT_NE(start(Record({0, 1, 1, 0})), nullptr);
    ASSERT_EQ(layer->GetGame().GetCurColour(), FLY_COLOR_RED);
    // Calls the dialog's callback directly with the chosen colours, so the test covers what
    // removal does to the game and not the dialog's own buttons.
    layer->RemoveCb(CRemoveLayer::REMOVE_CONFIRM, {FLY_COLOR_YELLOW});
    EXPECT_EQ(layer->GetGame().GetCurColour(), FLY_COLOR_RED);
    EXPECT_EQ(layer->GetGame().GetPlayers(), 3);
    // The sprites, the die and the seat box go together with the player, and the getters return
    // null from then on. Code that walks over the colours has to allow for that.
    EXPECT_EQ(layer->GetPiece(FLY_COLOR_YELLOW, 0), nullptr);
    EXPECT_EQ(layer->GetDice(FLY_COLOR_YELLOW), nullptr);
    EXPECT_EQ(layer->GetSeatBox(FLY_COLOR_YELLOW), nullptr);

    layer->RemoveCb(CRemoveLayer::REMOVE_CONFIRM, {FLY_COLOR_RED});
    // Yellow was taken out before, so the turn has to skip that seat and reach blue. Blue's die
    // must appear, and the save must already name blue, or a restart would give the turn to a seat
    // that is gone.
    EXPECT_EQ(layer->GetGame().GetCurColour(), FLY_COLOR_BLUE);
    EXPECT_TRUE(layer->GetDice(FLY_COLOR_BLUE)->isVisible());
    Ludo_Data_S record;
    ASSERT_TRUE(saved(&record));
    EXPECT_EQ(record.curColour, FLY_COLOR_BLUE) << "a passed turn is saved";
}

TEST_F(LudoScreen, ACaptureSendsThePieceBackToItsBaseSlot) {
    ASSERT_NE(start(Record({0, 1, 1, 1}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_6)), nullptr);
    put(FLY_COLOR_RED, {20, -1, -1, -1});
    // A green piece on every cell red can reach with 1 to 4.
    for (int v = 1; v <= 4; ++v) {
        // Green piece v - 1 goes to the cell v steps ahead of red, so the value rolled also tells
        // which piece is hit: a three lands on 123, where piece 2 stands at green's index 36.
        LudoPiece& g = layer->GetGameForTest().MutablePiece(FLY_COLOR_GREEN, v - 1);
        const int target = LudoRouteCell(FLY_COLOR_RED, 20 + v).id;
        for (int i = 0; i < LUDO_ROUTE_LENGTH; ++i)
            if (LudoRouteCell(FLY_COLOR_GREEN, i).id == target) g.index = g.lastIndex = i;
    }
    // The indices were written straight into the game, so the sprites are still at their old
    // places until the board is laid out again.
    layer->RelayoutAll();
    const int value = 3;
    layer->GetGameForTest().SetDicePoint(value);
    rollByTap();
    ASSERT_EQ(layer->GetDice(FLY_COLOR_RED)->getFace(), value);
    ASSERT_TRUE(settle());
    std::string sounds;
    for (const std::string& call : engine::testing::TestDriver::audioCalls()) sounds += call + "\n";
    EXPECT_NE(sounds.find("VykAudio/ZhuangJi.mp3"), std::string::npos) << sounds;
    EXPECT_NE(sounds.find("VykAudio/ZouZi.mp3"), std::string::npos) << sounds;
    CLudoFeijiSprite* victim = layer->GetPiece(FLY_COLOR_GREEN, value - 1);
    // settle() waits for the dice and for piece actions with the move tag. The victim's way home
    // is awaited separately, until its sprite has no action left.
    ASSERT_TRUE(driver.stepUntil([victim] { return victim->getNumberOfRunningActions() == 0; }, 300));
    EXPECT_EQ(layer->GetGame().Piece(FLY_COLOR_GREEN, value - 1).index, -1);
    EXPECT_EQ(victim->getPosition(), layer->CalcPosBy2(LudoBaseSlot(FLY_COLOR_GREEN, value - 1)));
    EXPECT_EQ(layer->GetGame().GetCurColour(), FLY_COLOR_RED) << "a capture rolls again";
}

TEST_F(LudoScreen, TheSetUpScreensLudoTabOpensTheGameWithItsRecord) {
    CSettingNewScene* setup = CSettingNewScene::create();
    ASSERT_NE(setup, nullptr);
    driver.runScene(setup);
    // Filled in directly, in place of the player's choices on the screen, after the scene is open
    // and before the start button is tapped.
    g_stSetting = Record({1, 0, 2, 1}, FLY_LEVEL_HARD, FLY_TAKEOFF_246);
    auto* frame = dynamic_cast<CSettingNewLayer*>(setup->getChildByName("SettingNewLayer"))->GetFrameBox();
    engine::ui::Widget* startButton = engine::ui::Helper::seekWidgetByName(frame, "Btn_StartGame");
    ASSERT_TRUE(driver.tap(centreOf(startButton)));
    driver.step(1);
    auto* ludo = dynamic_cast<CLudoScene*>(driver.runningScene());
    ASSERT_NE(ludo, nullptr);
    // The start button copies the record in hand to Ludo's own place and then resets it. The copy
    // has to come first, or the game would open with the default seats.
    EXPECT_EQ(g_stArrSetting[FLY_GAME_LUDO].flyerType[1], FLY_SEAT_HUMAN);
    EXPECT_EQ(g_stArrSetting[FLY_GAME_LUDO].level, FLY_LEVEL_HARD);
    EXPECT_EQ(g_stSetting.flyerType[1], FLY_SEAT_COMPUTER) << "the set-up record is reset";
    CLudoLayer* game = ludo->GetGameLayer();
    EXPECT_EQ(game->GetGame().GetCurColour(), FLY_COLOR_YELLOW);
    // Blue's seat is empty in the record, so three players remain, and yellow begins as the only
    // human.
    EXPECT_EQ(game->GetGame().GetPlayers(), 3);
    EXPECT_EQ(game->GetGame().GetSetting().flyMode, FLY_TAKEOFF_246);
}

TEST_F(LudoScreen, TheAlternativeStartPageOpensOneHumanAndThreeComputers) {
    CStartScene* menu = CStartScene::create();
    ASSERT_NE(menu, nullptr);
    driver.runScene(menu);
    // The classic game is chosen on purpose, so the check below shows that the page itself
    // switches the game to Ludo.
    CFlyDefaultCfg::GetInstance()->SetGameId(FLY_GAME_CLASSIC);
    // Differs from the default seats, with red empty and yellow human, so that the copy for Ludo
    // and the reset record can be told apart afterwards.
    g_stSetting = Record({2, 0, 1, 2});
    CStartLayer2* startLayer = nullptr;
    for (engine::Node* child : menu->getChildren())
        if (auto* l = dynamic_cast<CStartLayer2*>(child)) startLayer = l;
    ASSERT_NE(startLayer, nullptr);
    engine::Node* page = startLayer->StartBeiAn();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver.tap(centreOf(page->getChildByTag(100))));
    driver.step(1);
    auto* ludo = dynamic_cast<CLudoScene*>(driver.runningScene());
    ASSERT_NE(ludo, nullptr);
    EXPECT_EQ(CFlyDefaultCfg::GetInstance()->GetGameId(), FLY_GAME_LUDO);
    EXPECT_EQ(g_stArrSetting[FLY_GAME_LUDO].flyerType[0], FLY_SEAT_EMPTY) << "the record in hand went to Ludo";
    // The record in hand goes back to a human on red and a computer on green, while the running
    // game keeps the seats it was opened with. That is why yellow, its human, has the first turn.
    EXPECT_EQ(g_stSetting.flyerType[0], FLY_SEAT_HUMAN);
    EXPECT_EQ(g_stSetting.flyerType[3], FLY_SEAT_COMPUTER);
    EXPECT_EQ(ludo->GetGameLayer()->GetGame().GetCurColour(), FLY_COLOR_YELLOW);
}

}  // namespace
