#pragma once
// The block-popping screen under the test driver: the app's search paths over res/, a saved
// grid to resume, taps on cells and widgets, and frames stepped until the board has settled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../blocks_tempdir.h"
#include "blocks/common/GameState.h"
#include "blocks/common/TetrisTexts.h"
#include "blocks/popping/CPopAlive.h"
#include "blocks/popping/PlayScene.h"
#include "blocks/popping/StarSprite.h"
#include "common/PUB_Random.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "popping_support.h"
#include "shell/AppDelegate.h"
#include "shell/MyUserHelper.h"

namespace popping_test {

inline std::string resRoot() {
    if (const char* root = std::getenv("GAME_RES_ROOT")) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

class PopScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(resRoot());
        files->setSearchPaths(AppDelegate::searchPaths("zh"));
        // A player who has scored before: no help pages on entry.
        settings()->setIntegerForKey("starBestScore", 1);
        Cur_Level = 1;
        Cur_LevelScore = 0;
        Is_Continue = false;
        Is_Record = false;
        g_popAliveReward = 0;
        // Each refusal has a text of its own to be told apart by.
        Ln_NoGold = "no-gold";
        Ln_StartUse = "start-use";
        Ln_CantUseLucky = "cant-use-lucky";
        Ln_CantUseOnStart = "cant-use-on-start";
        Ln_CantUseRepeat = "cant-use-repeat";
        Ln_BeyondTimes = "beyond-times";
        Ln_UseLucky = "lucky %s";
        Ln_ItemPrice = "price %d";
        Ln_Reward = "bonus %d";
        purse()->setTotalUserGold(0);
        PUB_SeedRandom(3);
    }
    void TearDown() override { closeScene(); }

    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
    static ns_common::MyUserHelper* purse() { return ns_common::MyUserHelper::getInstance(); }

    // The save file of a game in progress on this grid, resumed at level `level`.
    void openOn(const std::vector<std::string>& topFirst, int score = 0, int level = 1,
                const std::string& previous = "") {
        closeScene();
        dir.writeRaw("standard.data",
                     blocks_test::BlocksTempDir::record("{\"SavePositionPre\":\"" + previous + "\",\"SavePosition\":\"" +
                                                        snapshotOf(topFirst) + "\",\"SaveScore\":" +
                                                        std::to_string(score) + ",\"SaveScorePre\":0}"));
        settings()->setIntegerForKey("SaveLevel", level);
        settings()->setIntegerForKey("SaveLevelScore", 0);
        Is_Continue = true;
        open();
        driver.advance(0.5f);
        ASSERT_EQ(getGameState(), GAMESTATE_PLAYING);
    }
    // A new level with its start banner and a seeded random grid.
    void openNew() {
        closeScene();
        open();
        driver.advance(2.6f);
        ASSERT_EQ(getGameState(), GAMESTATE_PLAYING);
    }
    void open() {
        engine::Scene* scene = PlayScene::createScene();
        ASSERT_NE(scene, nullptr);
        driver.runScene(scene);
        game = PlayScene::getInstance();
        ASSERT_NE(game, nullptr);
    }
    // Replaces the game by an empty scene, so its last save reaches the file.
    void closeScene() {
        if (!game) return;
        driver.runScene(engine::Scene::create());
        driver.step(2);
        game = nullptr;
    }

    static engine::Vec2 cellPoint(int col, int row) { return PlayScene::getCellPosition(col, row); }
    bool tapCell(int col, int row) { return driver.tap(cellPoint(col, row)); }
    // Steps until the removals, fall and close have played and taps are taken again (or the
    // level has ended).
    void settle() {
        ASSERT_TRUE(driver.stepUntil(
            [this] { return game->isTouchEnabled() || getGameState() != GAMESTATE_PLAYING; }, 1200));
        driver.advance(0.2f);
    }
    // The grid as the blocks on the screen show it, each block checked against its cell.
    std::vector<std::string> shownRows() const {
        std::vector<std::string> out;
        for (int row = PopBoard::ROWS - 1; row >= 0; --row) {
            std::string line;
            for (int col = 0; col < PopBoard::COLUMNS; ++col) {
                StarSprite* star = game->starAt(col, row);
                if (star) {
                    EXPECT_EQ(star->getMyCol(), col);
                    EXPECT_EQ(star->getMyRow(), row);
                }
                line += star ? "bgpry"[star->getMyID()] : '.';
            }
            out.push_back(line);
        }
        return out;
    }
    CPopAlive* revivePopUp() const {
        for (engine::Node* child : game->getChildren())
            if (auto* pop = dynamic_cast<CPopAlive*>(child)) return pop;
        return nullptr;
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    bool tapWidget(const engine::Node* node) { return node && driver.tap(centreOf(node)); }
    engine::ui::Widget* widget(const char* name) const {
        return engine::ui::Helper::seekWidgetByName(game->getLayout(), name);
    }
    std::string savedPayload() const {
        const std::string raw = dir.readRaw("standard.data");
        if (raw.size() < 8) return "";
        return raw.substr(4, raw.size() - 8);
    }

    engine::testing::TestDriver driver;
    blocks_test::BlocksTempDir dir;
    PlayScene* game = nullptr;
};

}  // namespace popping_test
