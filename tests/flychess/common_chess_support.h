#pragma once
// What the tests of the chess dialogs, the die and the result board share: the engine with the
// aeroplane-chess resource folders on its search paths, a scene holding a game layer that counts
// its restarts, and taps on the middle of a node.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "flychess/IFlyReplayLayer.h"

namespace chess_test {

inline std::string resRoot() {
    if (const char* root = std::getenv("GAME_RES_ROOT")) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

// Stands in for the classic, fight or Ludo layer under a dialog.
class GameLayer : public engine::Layer, public IFlyReplayLayer {
public:
    ENGINE_CREATE_FUNC(GameLayer)
    void Replay(int flag) override {
        ++replays;
        lastFlag = flag;
    }
    int replays = 0;
    int lastFlag = -1;
};

class ChessScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(resRoot());
        // As the app orders them for an English system.
        files->setSearchPaths({"FlyingChessSkin6", "FlyingChessSkin6/pub", "FlyingChessSkin6/en", "FlyingChessSkin6/zh"});
        scene = engine::Scene::create();
        layer = GameLayer::create();
        scene->addChild(layer);
        driver.runScene(scene);
    }

    // The middle of the node's content rectangle, in world points.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    bool tapNode(const engine::Node* node) { return driver.tap(centreOf(node)); }

    engine::ui::Widget* widgetByTag(engine::Node* root, int tag) {
        return engine::ui::Helper::seekWidgetByTag(root, tag);
    }

    engine::testing::TestDriver driver;
    engine::Scene* scene = nullptr;
    GameLayer* layer = nullptr;
};

}  // namespace chess_test
