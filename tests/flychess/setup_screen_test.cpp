// The aeroplane-chess set-up screen: tabs, seats, level, take-off rule, the start warnings and
// starting a classic game, going home.
#include <ostream>
#include <string>
#include <vector>

#include "classic_screen_support.h"
#include "flychess/CFlyFightLayer.h"
#include "flychess/CFlyFightScene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "flychess/CSettingNewLayer.h"
#include "flychess/CSettingNewScene.h"
#include "shell/CStartScene.h"

namespace {

// Drives the set-up screen with taps and frame steps, then checks the button pictures, the edited
// record g_stSetting and the running scene. open() has to come first, because it runs the scene
// and finds the layer that the other helpers read through setup. Taps on seats, levels, rules and
// tabs change g_stSetting. A start then either shows a warning sprite or files the record in
// g_stArrSetting under its variant and opens the game on the next frame.
class SetupScreen : public classic_screen::Screen {
protected:
    // May be called again within a test, to come back to the screen after leaving it; setup then
    // points at the layer of the newest scene.
    void open() {
        CSettingNewScene* s = CSettingNewScene::create();
        ASSERT_NE(s, nullptr);
        driver.runScene(s);
        setup = dynamic_cast<CSettingNewLayer*>(s->getChildByName("SettingNewLayer"));
        ASSERT_NE(setup, nullptr);
    }
    // Gives null when no widget has the name or when it is not a button. press() checks for that,
    // while picture() relies on the name being there.
    engine::ui::Button* button(const char* name) const {
        return dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(setup->GetFrameBox(), name));
    }
    std::string picture(const char* name) const { return button(name)->getNormalFile(); }
    void press(const char* name) {
        engine::ui::Button* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(driver.tap(centreOf(b))) << name;
    }
    // Presses a seat until it shows the kind.
    void seat(const char* name, int kind, int colour) {
        // The kinds follow each other in a cycle, so two presses are enough: a computer seat (1)
        // that should be human (0) goes 1, 2, 0. The limit of three ends the loop if the seat does
        // not react, and the assertion below then reports it.
        for (int i = 0; i < 3 && g_stSetting.flyerType[colour] != kind; ++i) press(name);
        ASSERT_EQ(g_stSetting.flyerType[colour], kind);
    }
    // The warning on show after the next frame.
    std::string warning() {
        // Asking costs a frame, because a warning raised by a tap is looked for one frame later. A
        // hidden sprite gives an empty string, which the tests read as no warning.
        driver.step(1);
        engine::Sprite* tip = setup->getTipSprite();
        return tip->isVisible() ? tip->getPictureName() : std::string();
    }

    CSettingNewLayer* setup = nullptr;
};

TEST_F(SetupScreen, OpensOnTheLudoTabWithTheTabsInReverseOrder) {
    // Classic is set beforehand so that finding ludo afterwards proves that opening the screen
    // changed the variant.
    g_stSetting.gameId = FLY_GAME_CLASSIC;
    open();
    EXPECT_EQ(g_stSetting.gameId, FLY_GAME_LUDO);
    EXPECT_EQ(CFlyDefaultCfg::GetInstance()->GetGameId(), FLY_GAME_LUDO);
    EXPECT_EQ(picture("Button_ludo"), "SettingScece/ludo_light.png");
    EXPECT_EQ(picture("Button_jingdian"), "SettingScece/jingdian_dark.png");
    EXPECT_LT(button("Button_ludo")->getPositionX(), button("Button_jingdian")->getPositionX());
    EXPECT_FALSE(button("Button_Help")->isVisible());
    EXPECT_FLOAT_EQ(button("Btn_StartGame")->getPositionX(), 360.f);
    // The reset record: red human, three computers, normal level, a 5 or 6 takes off.
    EXPECT_EQ(picture("Btn_Red"), "SettingScece/RedUser.png");
    EXPECT_EQ(picture("Btn_Green"), "SettingScece/GreenSys.png");
    EXPECT_EQ(picture("Btn_Normal"), "SettingScece/NormalLight.png");
    EXPECT_EQ(picture("Btn_Mode56"), "SettingScece/ModeLight56.png");
}

TEST_F(SetupScreen, SeatButtonStepsHumanComputerEmpty) {
    open();
    const char* expected[] = {"SettingScece/YellowNull.png", "SettingScece/YellowUser.png", "SettingScece/YellowSys.png"};
    const int kinds[] = {FLY_SEAT_EMPTY, FLY_SEAT_HUMAN, FLY_SEAT_COMPUTER};
    // Yellow opens as a computer, so the first press empties the seat, the second makes it human
    // and the third closes the cycle at computer.
    for (int i = 0; i < 3; ++i) {
        press("Btn_Yellow");
        EXPECT_EQ(g_stSetting.flyerType[FLY_COLOR_YELLOW], kinds[i]);
        EXPECT_EQ(picture("Btn_Yellow"), expected[i]);
    }
}

TEST_F(SetupScreen, LevelAndRuleButtonsLightOnlyTheChosenOne) {
    open();
    press("Btn_Hard");
    press("Btn_Mode6");
    EXPECT_EQ(g_stSetting.level, FLY_LEVEL_HARD);
    EXPECT_EQ(g_stSetting.flyMode, FLY_TAKEOFF_6);
    EXPECT_EQ(picture("Btn_Hard"), "SettingScece/HardLight.png");
    EXPECT_EQ(picture("Btn_Normal"), "SettingScece/NormalDark.png");
    EXPECT_EQ(picture("Btn_Mode6"), "SettingScece/ModeLight6.png");
    EXPECT_EQ(picture("Btn_Mode56"), "SettingScece/ModeDark56.png");
    // A tab changes only the variant.
    press("Button_zhandou");
    EXPECT_EQ(g_stSetting.gameId, FLY_GAME_FIGHT);
    EXPECT_EQ(g_stSetting.level, FLY_LEVEL_HARD);
    EXPECT_EQ(picture("Button_zhandou"), "SettingScece/zhandou_light.png");
    EXPECT_EQ(picture("Btn_Hard"), "SettingScece/HardLight.png");
}

struct WarningCase {
    const char* name;
    // Seat kinds in the order red, yellow, blue, green, with 0 for human, 1 for computer and 2 for
    // empty.
    std::vector<int> kinds;
    const char* warning;
};
// GoogleTest finds this by its name and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }

class SetupWarning : public SetupScreen, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(SetupWarning, StartWithoutAGameShowsTheWarningAndStays) {
    open();
    // The screen opens on the ludo tab, so the classic tab has to be chosen first.
    press("Button_jingdian");
    const std::vector<int>& kinds = GetParam().kinds;
    const char* seats[] = {"Btn_Red", "Btn_Yellow", "Btn_Blue", "Btn_Green"};
    // The position in the list is also the colour index. For {2, 2, 2, 2} red needs two presses,
    // from human over computer to empty, and the others one each.
    for (int c = 0; c < 4; ++c) seat(seats[c], kinds[static_cast<size_t>(c)], c);
    press("Btn_StartGame");
    EXPECT_EQ(warning(), GetParam().warning);
    // A scene change takes effect on the next frame, so a start wrongly let through would show
    // here.
    driver.step(1);
    EXPECT_NE(dynamic_cast<CSettingNewScene*>(driver.runningScene()), nullptr);
    EXPECT_EQ(g_stSetting.flyerType[FLY_COLOR_RED], kinds[0]);  // nothing was reset
    // A warning is gone after about a second, and 1.1 goes just past that.
    driver.advance(1.1f);
    EXPECT_EQ(warning(), "");
}

INSTANTIATE_TEST_SUITE_P(Seats, SetupWarning,
                         ::testing::Values(WarningCase{"FourComputers", {1, 1, 1, 1}, "SettingScece/Tip2.png"},
                                           WarningCase{"OneHumanAlone", {0, 2, 2, 2}, "SettingScece/Tip.png"},
                                           WarningCase{"NobodyAtAll", {2, 2, 2, 2}, "SettingScece/Tip2.png"}),
                         [](const ::testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.name); });

TEST_F(SetupScreen, StartPressedTwiceWithinASecondWarnsOnce) {
    open();
    press("Button_jingdian");
    // With red changed, all four seats are computers. That gives Tip2, while the lone human set up
    // below gives Tip, so the picture tells which start raised the warning.
    seat("Btn_Red", FLY_SEAT_COMPUTER, FLY_COLOR_RED);
    press("Btn_StartGame");
    ASSERT_EQ(warning(), "SettingScece/Tip2.png");
    // Now a lone human: a fresh warning, but not while the first still shows.
    seat("Btn_Red", FLY_SEAT_HUMAN, FLY_COLOR_RED);
    for (const char* other : {"Btn_Yellow", "Btn_Blue", "Btn_Green"}) press(other);  // computer to empty
    driver.advance(0.5f);
    press("Btn_StartGame");
    EXPECT_EQ(warning(), "SettingScece/Tip2.png");
    // The two halves make up one second from the first warning. Had the second press started the
    // time again, the sprite would still be visible here.
    driver.advance(0.5f);
    EXPECT_EQ(warning(), "");
    press("Btn_StartGame");
    EXPECT_EQ(warning(), "SettingScece/Tip.png");
}

TEST_F(SetupScreen, ClassicStartFilesTheRecordOpensTheGameAndResetsTheScreen) {
    open();
    press("Button_jingdian");
    seat("Btn_Yellow", FLY_SEAT_EMPTY, FLY_COLOR_YELLOW);
    press("Btn_Easy");
    press("Btn_Mode246");
    press("Btn_StartGame");
    driver.step(1);
    auto* game = dynamic_cast<CFlyingChessScene*>(driver.runningScene());
    ASSERT_NE(game, nullptr);
    const Fly_Chess_Setting_S& filed = g_stArrSetting[FLY_GAME_CLASSIC];
    EXPECT_EQ(std::vector<int>(filed.flyerType, filed.flyerType + 4), (std::vector<int>{0, 2, 1, 1}));
    EXPECT_EQ(filed.level, FLY_LEVEL_EASY);
    EXPECT_EQ(filed.flyMode, FLY_TAKEOFF_246);
    // One flyer entry for each occupied seat: yellow is empty, which leaves red, blue and green.
    EXPECT_EQ(game->GetGameLayer()->GetFlyers().size(), 3u);
    EXPECT_EQ(CFlyDefaultCfg::GetInstance()->GetFlyMode(), FLY_TAKEOFF_246);
    EXPECT_EQ(CFlyDefaultCfg::GetInstance()->GetGameId(), FLY_GAME_CLASSIC);

    // Back on the set-up screen the seats show the reset record, not the last choice.
    open();
    EXPECT_EQ(picture("Btn_Yellow"), "SettingScece/YellowSys.png");
    EXPECT_EQ(picture("Btn_Normal"), "SettingScece/NormalLight.png");
    EXPECT_EQ(picture("Btn_Mode56"), "SettingScece/ModeLight56.png");
}

TEST_F(SetupScreen, TheFightTabStartsTheFightGameWithTheChosenSeats) {
    open();
    press("Button_zhandou");
    seat("Btn_Green", FLY_SEAT_EMPTY, FLY_COLOR_GREEN);
    press("Btn_Mode6");
    press("Btn_StartGame");
    driver.step(1);
    auto* game = dynamic_cast<CFlyFightScene*>(driver.runningScene());
    ASSERT_NE(game, nullptr) << "the fight tab must open the fight game";
    const Fly_Chess_Setting_S& filed = g_stArrSetting[FLY_GAME_FIGHT];
    EXPECT_EQ(std::vector<int>(filed.flyerType, filed.flyerType + 4), (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(filed.flyMode, FLY_TAKEOFF_6);
    // Green is empty, so the nine planes belong to the three occupied seats.
    EXPECT_EQ(game->GetGameLayer()->GetPlanes().size(), 9u);
    // The fight variant's take-off rule is read through GetFlyMode2(), the classic one through
    // GetFlyMode(), so the two are checked separately.
    EXPECT_EQ(CFlyDefaultCfg::GetInstance()->GetFlyMode2(), FLY_TAKEOFF_6);
    EXPECT_EQ(CFlyDefaultCfg::GetInstance()->GetGameId(), FLY_GAME_FIGHT);
    // The classic record is left alone and the edited record is reset for the next visit.
    EXPECT_EQ(g_stArrSetting[FLY_GAME_CLASSIC].flyerType[3], FLY_SEAT_COMPUTER);
    EXPECT_EQ(g_stSetting.flyerType[3], FLY_SEAT_COMPUTER);
}

TEST_F(SetupScreen, CloseButtonAndBackKeyGoToTheStartMenu) {
    for (const char* way : {"close button", "back key"}) {
        SCOPED_TRACE(way);
        // The first pass ends in the start menu, so the set-up screen has to be opened again for
        // the second way.
        open();
        if (std::string(way) == "close button")
            press("Button_Close");
        else
            driver.pressBack();
        driver.step(1);
        EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
    }
}

TEST_F(SetupScreen, BackKeyClosesTheSkinPromptBeforeLeaving) {
    open();
    engine::Scene* screen = driver.runningScene();
    // A bare node will do, because the back key recognises the prompt by its name among the
    // scene's children.
    engine::Node* prompt = engine::Node::create();
    prompt->setName("BallReputationName");
    screen->addChild(prompt);
    driver.pressBack();
    driver.step(1);
    // The same scene pointer shows that the first press was used up by the prompt and did not also
    // leave the screen.
    EXPECT_EQ(driver.runningScene(), screen);
    EXPECT_EQ(screen->getChildByName("BallReputationName"), nullptr);

    driver.pressBack();
    driver.step(1);
    EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
}

}  // namespace
