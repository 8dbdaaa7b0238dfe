#pragma once
// What the tests of the classic game screen and the set-up screen share: the engine with the
// chess resource folders and picture sizes, a clean set-up and save, a game started from a
// given set-up record, and small helpers to put planes on places and play moves out on the
// frame clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/PUB_Random.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "flychess/CAirplane.h"
#include "flychess/CAirport.h"
#include "flychess/CFlyDefaultCfg.h"
#include "flychess/CFlyer.h"
#include "flychess/CFlyingChessLayer.h"
#include "flychess/CFlyingChessScene.h"
#include "flychess/CGameData.h"
#include "flychess/CLudoDiceSprite.h"
#include "flychess/FlyChessSetting.h"
#include "flychess/FlyChessTexts.h"
#include "flychess/FlyingSite.h"

namespace classic_screen {

inline std::string resRoot() {
    if (const char* root = std::getenv("GAME_RES_ROOT")) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

inline Fly_Chess_Setting_S Record(std::vector<int> kinds, int level = FLY_LEVEL_NORMAL, int rule = FLY_TAKEOFF_56) {
    Fly_Chess_Setting_S s;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) s.flyerType[c] = kinds[static_cast<size_t>(c)];
    s.level = level;
    s.flyMode = rule;
    return s;
}

// Every rule tip on (1) or off (0).
inline void SetTips(int shown) {
    for (int code = 0; code < 9; ++code) {
        char key[16];
        snprintf(key, sizeof key, "Tip_%d", code);
        engine::UserDefault::getInstance()->setIntegerForKey(key, shown);
    }
}

// A finished game in the save, so that the next screen starts a new one.
inline void ClearSave() {
    std::vector<AirplaneInfo> none;
    CGameData::GetInstance()->WriteData("GameData", none, 0, -1, 1, 1);
}

class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(resRoot());
        files->setSearchPaths({"FlyingChessSkin6", "FlyingChessSkin6/pub", "FlyingChessSkin6/en", "FlyingChessSkin6/zh"});
        ASSERT_TRUE(InitLanguageFlychess());
        CFlyDefaultCfg::GetInstance()->SetGuideFly(0);
        g_stSetting.Reset();
        for (Fly_Chess_Setting_S& s : g_stArrSetting) s.Reset();
        SetTips(0);
        ClearSave();
        PUB_SeedRandom(7);
    }

    // A classic game from the record, as the set-up screen starts it.
    CFlyingChessLayer* start(const Fly_Chess_Setting_S& record) {
        g_stArrSetting[FLY_GAME_CLASSIC] = record;
        CFlyingChessScene* s = CFlyingChessScene::create();
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        scene = s;
        driver.runScene(s);
        layer = s->GetGameLayer();
        EXPECT_NE(layer, nullptr);
        return layer;
    }

    CFlyer* flyerOf(int colour) const {
        for (CFlyer* f : layer->GetFlyers())
            if (f->GetColor() == colour) return f;
        return nullptr;
    }
    CAirplane* plane(int colour, int index) const {
        return flyerOf(colour)->GetPlanes()[static_cast<size_t>(index)];
    }
    int routeId(int colour, int index) const { return GetFlysiteRoute(colour)[index]; }
    void put(CAirplane* p, int siteId) { p->SetAirport(layer->GetBoard().FindAirport(siteId)); }
    void putOnRoute(int colour, int planeIndex, int routeIndex) {
        put(plane(colour, planeIndex), routeId(colour, routeIndex));
    }
    // Parks the plane as arrived on its own hangar place.
    void putHome(int colour, int planeIndex) {
        CAirplane* p = plane(colour, planeIndex);
        put(p, GetOriginSites(colour)[planeIndex].id);
        p->SetStatus(CAirplane::STATUS_HOME);
    }
    static int siteOf(const CAirplane* p) { return p->GetAirport() ? p->GetAirport()->GetId() : -1; }
    static bool inHangar(const CAirplane* p) {
        return p->GetAirport() && p->GetAirport()->GetProperty() == FLY_SITE_HANGAR;
    }
    int currentColour() const { return layer->GetCurFlyer() ? layer->GetCurFlyer()->GetColor() : -1; }

    // Frames until no plane of the colour moves any more.
    bool settle(int colour, int maxFrames = 3000) {
        return driver.stepUntil([this, colour] { return !flyerOf(colour)->IsRuning(); }, maxFrames);
    }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    engine::testing::TestDriver driver;
    CFlyingChessScene* scene = nullptr;
    CFlyingChessLayer* layer = nullptr;
};

}  // namespace classic_screen
