#pragma once
// What the tests of the fight screen share: the engine with the chess resource folders and
// picture sizes, the rule tips off, no save, a fight game started from a set-up record, and
// helpers that put planes on cells and read the save file back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/CFileRD.h"
#include "common/PUB_Random.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "flychess/CFeiJi.h"
#include "flychess/CFlyDefaultCfg.h"
#include "flychess/CFlyFightLayer.h"
#include "flychess/CFlyFightScene.h"
#include "flychess/CLudoDiceSprite.h"
#include "flychess/FightBoard.h"
#include "flychess/FlyChessSetting.h"
#include "flychess/FlyChessTexts.h"

namespace fight_screen {

inline std::string resRoot() {
    if (const char* root = std::getenv("GAME_RES_ROOT")) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

inline Fly_Chess_Setting_S Record(std::vector<int> kinds, int rule = FLY_TAKEOFF_56) {
    Fly_Chess_Setting_S s;
    s.gameId = FLY_GAME_FIGHT;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) s.flyerType[c] = kinds[static_cast<size_t>(c)];
    s.flyMode = rule;
    return s;
}

// The save record as the next start would read it (the file's writer must be gone).
inline bool ReadSave(FightFlyData* out) {
    CFileRD file("zhandoufly.data");
    char* buffer = nullptr;
    int length = 0;
    const bool ok = file.Read(buffer, length);
    if (ok) out->Decode(reinterpret_cast<const unsigned char*>(buffer), length);
    if (buffer) CFileRD::ReleaseBuff(buffer);
    return ok;
}

inline void WriteSave(const FightFlyData& data) {
    unsigned char bytes[FIGHT_SAVE_BYTES];
    data.Encode(bytes);
    CFileRD file("zhandoufly.data");
    ASSERT_TRUE(file.Write(bytes, FIGHT_SAVE_BYTES, false));
}

// A finished game in the save, so that the next screen starts a new one.
inline void ClearSave() {
    FightFlyData over{};
    over.state = FIGHT_SAVE_OVER;
    WriteSave(over);
}

class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(resRoot());
        files->setSearchPaths({"FlyingChessSkin6", "FlyingChessSkin6/pub", "FlyingChessSkin6/en", "FlyingChessSkin6/zh"});
        ASSERT_TRUE(InitLanguageFlychess());
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setBoolForKey("Fight_Tip_all", false);
        store->setBoolForKey("Fight_Tip_7", false);
        g_stSetting.Reset();
        for (Fly_Chess_Setting_S& s : g_stArrSetting) s.Reset();
        CFlyDefaultCfg::GetInstance()->SetGameId(FLY_GAME_FIGHT);
        PUB_SeedRandom(7);
    }

    // A fight game from the record, as the set-up screen starts it.
    CFlyFightLayer* start(const Fly_Chess_Setting_S& record) {
        g_stArrSetting[FLY_GAME_FIGHT] = record;
        CFlyFightScene* s = CFlyFightScene::create(0);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        scene = s;
        driver.runScene(s);
        layer = s->GetGameLayer();
        EXPECT_NE(layer, nullptr);
        return layer;
    }

    // The game screen goes (and its save file's writer with it).
    void leave() {
        driver.runScene(engine::Scene::create());
        driver.step(2);
        layer = nullptr;
        scene = nullptr;
    }

    std::vector<CFeiJi*> planesOf(int colour) const {
        std::vector<CFeiJi*> out;
        for (CFeiJi* p : layer->GetPlanes())
            if (p->getColour() == colour) out.push_back(p);
        return out;
    }
    // Puts a plane on a cell where the screen draws it.
    void put(CFeiJi* plane, const PathPoint& cell, int hits = 0) {
        plane->GetState()->pos = cell;
        plane->GetState()->hits = hits;
        plane->setPosition(layer->CalcPosBy(cell));
    }
    // The colour's turn with this die value, the update held and any throw under way dropped, so
    // that no computer plays in between.
    void turn(int colour, int value) {
        layer->setPause(true);
        for (int c = 0; c < FLY_COLOR_COUNT; ++c)
            if (CLudoDiceSprite* die = layer->GetDice(c)) die->stopAllActions();
        layer->GetBoard().SetCurColour(colour);
        layer->GetBoard().SetDicePoint(value);
    }
    bool settle(int maxFrames = 1200) {
        return driver.stepUntil([this] { return !layer->IsBusy(); }, maxFrames);
    }

    engine::testing::TestDriver driver;
    CFlyFightScene* scene = nullptr;
    CFlyFightLayer* layer = nullptr;
};

}  // namespace fight_screen
