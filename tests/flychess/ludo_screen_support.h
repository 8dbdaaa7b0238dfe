#pragma once
// What the tests of the Ludo screen share: the engine with the chess resource folders and picture
// sizes, a clean set-up, a Ludo game started from a given set-up record, the save file, and
// pieces put on route cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/CFileRD.h"
#include "common/PUB_Random.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "flychess/CFlyDefaultCfg.h"
#include "flychess/CLudoDiceSprite.h"
#include "flychess/CLudoFeijiSprite.h"
#include "flychess/CLudoLayer.h"
#include "flychess/CLudoScene.h"
#include "flychess/FlyChessSetting.h"
#include "flychess/FlyChessTexts.h"
#include "flychess/LudoData.h"

namespace ludo_screen {

inline std::string resRoot() {
    if (const char* root = std::getenv("GAME_RES_ROOT")) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

inline Fly_Chess_Setting_S Record(std::vector<int> kinds, int level = FLY_LEVEL_NORMAL, int rule = FLY_TAKEOFF_56) {
    Fly_Chess_Setting_S s;
    s.gameId = FLY_GAME_LUDO;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) s.flyerType[c] = kinds[static_cast<size_t>(c)];
    s.level = level;
    s.flyMode = rule;
    return s;
}

class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(resRoot());
        files->setSearchPaths({"FlyingChessSkin6", "FlyingChessSkin6/pub", "FlyingChessSkin6/en", "FlyingChessSkin6/zh"});
        ASSERT_TRUE(InitLanguageFlychess());
        engine::UserDefault::getInstance()->setBoolForKey("GuideLudoTag", true);
        g_stSetting.Reset();
        for (Fly_Chess_Setting_S& s : g_stArrSetting) s.Reset();
        CFlyDefaultCfg::GetInstance()->SetGameId(FLY_GAME_LUDO);
        PUB_SeedRandom(7);
    }

    // A Ludo game from the record (or the save when one is in progress), as the set-up screen
    // opens it.
    CLudoLayer* start(const Fly_Chess_Setting_S& record) {
        g_stArrSetting[FLY_GAME_LUDO] = record;
        CLudoScene* s = CLudoScene::create();
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        scene = s;
        driver.runScene(s);
        layer = s->GetGameLayer();
        EXPECT_NE(layer, nullptr);
        return layer;
    }

    // The saved record as the next start reads it; false when there is none.
    static bool saved(Ludo_Data_S* record) {
        CFileRD::FlushAll();
        CFileRD file("LudoChess.data");
        char* data = nullptr;
        int length = 0;
        const bool whole = file.Read(data, length);
        if (whole) DecodeLudoData(reinterpret_cast<const unsigned char*>(data), static_cast<size_t>(length), record);
        if (data) CFileRD::ReleaseBuff(data);
        return whole && length == LUDO_DATA_SIZE;
    }
    static void save(const Ludo_Data_S& record) {
        unsigned char bytes[LUDO_DATA_SIZE];
        EncodeLudoData(record, bytes);
        CFileRD file("LudoChess.data");
        ASSERT_TRUE(file.Write(bytes, LUDO_DATA_SIZE, false));
    }

    // Puts pieces on their route indices (-1 the base) and lays the board out again.
    void put(int colour, const std::vector<int>& indices) {
        for (size_t n = 0; n < indices.size(); ++n) {
            LudoPiece& p = layer->GetGameForTest().MutablePiece(colour, static_cast<int>(n));
            p.index = p.lastIndex = indices[n];
            p.order = 1;
        }
        layer->RelayoutAll();
    }

    bool busy() const {
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
            if (layer->GetDice(c) && layer->GetDice(c)->getNumberOfRunningActions() > 0) return true;
            for (int n = 0; n < 4; ++n)
                if (layer->GetPiece(c, n) && layer->GetPiece(c, n)->getNumberOfRunningActionsByTag(CLudoLayer::kMoveTag) > 0)
                    return true;
        }
        return false;
    }
    // Frames until no die rolls and no piece moves.
    bool settle(int maxFrames = 2000) {
        return driver.stepUntil([this] { return !busy(); }, maxFrames);
    }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    engine::testing::TestDriver driver;
    CLudoScene* scene = nullptr;
    CLudoLayer* layer = nullptr;
};

}  // namespace ludo_screen
