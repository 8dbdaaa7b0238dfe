#pragma once
// The click-plus-one screen under the test driver: the app's search paths over res/, a saved
// board to start from, taps on widgets and cells, and frames stepped until a turn has played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "addone/ClickMeAddOneBlock.h"
#include "addone/ClickMeAddOneScene.h"
#include "addone/N2048_GameItemUI.h"
#include "addone/N2048_OverScene.h"
#include "addone_support.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "shell/AppDelegate.h"
#include "shell/MyUserHelper.h"

namespace addone_test {

inline std::string resRoot() {
    if (const char* root = std::getenv("GAME_RES_ROOT")) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

class AddOneScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(resRoot());
        files->setSearchPaths(AppDelegate::searchPaths("zh"));
        // A player who has scored before: no help pages on entry.
        engine::UserDefault::getInstance()->setIntegerForKey("bestScoreADDONE", 1);
    }

    // Starts the screen on a saved board (top row first) with these hit points and score.
    void openOn(const std::vector<std::string>& topFirst, int hitPoints, int score = 0) {
        // A game still on screen would write its own last save over this one when it goes.
        if (driver.runningScene()) {
            driver.runScene(engine::Scene::create());
            driver.step(2);
        }
        dir.writeRaw("ADDONE.data", AddOneTempDir::record("{\"positionADDONE\":\"" + positionOf(topFirst, hitPoints) +
                                                          "\",\"curscoreADDONE\":" + std::to_string(score) + "}"));
        open();
    }
    void open() {
        scene = ClickMeAddOneScene::createScene();
        ASSERT_NE(scene, nullptr);
        driver.runScene(scene);
        game = findGame();
        ASSERT_NE(game, nullptr);
        driver.advance(1.1f);
    }
    ClickMeAddOneScene* findGame() const {
        engine::Scene* running = driver.runningScene();
        if (!running) return nullptr;
        for (engine::Node* child : running->getChildren())
            if (auto* g = dynamic_cast<ClickMeAddOneScene*>(child)) return g;
        return nullptr;
    }
    N2048_OverScene* overBoard() const {
        return dynamic_cast<N2048_OverScene*>(scene->getChildByName(N2048_OverScene::kName));
    }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    engine::ui::Widget* widget(engine::Node* root, const char* name) {
        return engine::ui::Helper::seekWidgetByName(root, name);
    }
    engine::ui::Widget* dialogButton(const char* dialog, const char* name) {
        return widget(widget(game->getLayoutRoot(), dialog), name);
    }
    bool tapWidget(engine::Node* node) { return node && driver.tap(centreOf(node)); }
    void tapCell(int col, int row) { driver.tap(engine::Vec2(30 + 132 * col + 66, 151 + 132 * row + 66)); }
    // Steps until the turn's merges, falls and refills have played.
    void finishTurn() {
        ASSERT_TRUE(driver.stepUntil([this] { return !game->isTurnRunning(); }, 600));
    }
    // The board as the tiles on the screen show it.
    std::vector<std::string> shownRows() const {
        std::vector<std::string> out;
        for (int row = 4; row >= 0; --row) {
            std::string line;
            for (int col = 0; col < 5; ++col) {
                ClickMeAddOneBlock* tile = game->tileAt(col, row);
                line += (col ? " " : "") + std::to_string(tile ? tile->getNumber() : 0);
            }
            out.push_back(line);
        }
        return out;
    }

    engine::testing::TestDriver driver;
    AddOneTempDir dir;
    engine::Scene* scene = nullptr;
    ClickMeAddOneScene* game = nullptr;
};

}  // namespace addone_test
