#pragma once
// A small game of the classic rules for tests: the board, four players whose planes start in
// their hangars, a host standing in for the game layer that records what the planes ask of it,
// and helpers that play a move to its end on the frame clock.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"
#include "flychess/CAirplane.h"
#include "flychess/CAirport.h"
#include "flychess/CFlyBoard.h"
#include "flychess/CFlyer.h"
#include "flychess/FlyChessSetting.h"
#include "flychess/FlyingSite.h"
#include "flychess/IFlyGameHost.h"

namespace classic_test {

// Every place id of the board gets a position of its own on the panel.
inline engine::Vec2 PositionOf(int siteId) {
    return engine::Vec2(40.f + static_cast<float>(siteId % 16) * 40.f, 100.f + static_cast<float>(siteId / 16) * 30.f);
}

class TestHost : public IFlyGameHost {
public:
    engine::Vec2 GetSitePosition(int siteId) override {
        auto it = positions.find(siteId);
        return it == positions.end() ? engine::Vec2() : it->second;
    }
    int GetCurPoints() override { return curPoints; }
    void SetCurPoints(int value) override { curPoints = value; }
    int GetTakeOffRule() override { return takeOffRule; }
    std::vector<CFlyer*> GetFlyers() override {
        std::vector<CFlyer*> out;
        for (auto& f : flyers) out.push_back(f.get());
        return out;
    }
    int GetCurUsingGoodsID(int) override { return planeGoods; }
    void CutFlyer() override { ++cuts; }
    void ShowCurGuideSprite() override { ++guideRefreshes; }
    void ShowPaiming(int colour, int rank) override { badges.push_back({colour, rank}); }
    void CheckRewarkByPoint(int value) override { sixes.push_back(value); }
    void ResetRoll(int value) override {
        rolls.push_back(value);
        curPoints = -1;
    }
    void SaveGameData() override { ++saves; }
    void ShowTipFrame(int code, std::function<void()>) override { tips.push_back(code); }

    std::map<int, engine::Vec2> positions;
    int curPoints = -1;
    int takeOffRule = 0;
    int planeGoods = 0;
    int cuts = 0;
    int guideRefreshes = 0;
    std::vector<std::pair<int, int>> badges;
    std::vector<int> sixes;
    std::vector<int> rolls;
    int saves = 0;
    std::vector<int> tips;

    // Destroyed before the board, which the players point into.
    CFlyBoard board;
    std::vector<std::unique_ptr<CFlyer>> flyers;
};

class ClassicGame : public ::testing::Test {
protected:
    void SetUp() override {
        driver.runScene(engine::Scene::create());
        panel = engine::Node::create();
        driver.runningScene()->addChild(panel);
        host.board.LoadAirport();
        for (const auto& a : host.board.GetSites()) host.positions[a->GetId()] = PositionOf(a->GetId());
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
            host.positions[GetApronSite(c)->id] = PositionOf(GetApronSite(c)->id);
            for (int k = 0; k < FLY_ORIGIN_SITE_COUNT; ++k)
                host.positions[GetOriginSites(c)[k].id] = PositionOf(GetOriginSites(c)[k].id);
        }
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) addFlyer(c, c == FLY_COLOR_RED ? FLY_SEAT_HUMAN : FLY_SEAT_COMPUTER);
    }

    void addFlyer(int colour, int type) {
        std::unique_ptr<CFlyer> flyer = CFlyer::create(&host, type, 4, colour);
        ASSERT_TRUE(flyer);
        ASSERT_TRUE(host.board.SetupFlyer(flyer.get()));
        const std::vector<CAirport*>& hangar = *flyer->GetOriginVct();
        for (size_t i = 0; i < flyer->GetPlanes().size(); ++i) {
            panel->addChild(flyer->GetPlanes()[i], 2);
            flyer->GetPlanes()[i]->SetAirport(hangar[i]);
        }
        host.flyers.push_back(std::move(flyer));
    }

    CFlyer* flyer(int colour) { return host.flyers[static_cast<size_t>(colour)].get(); }
    CAirplane* plane(int colour, int index) { return flyer(colour)->GetPlanes()[static_cast<size_t>(index)]; }
    CAirport* site(int id) { return host.board.FindAirport(id); }
    CAirport* routeOf(int colour, int index) { return flyer(colour)->GetRoute()[static_cast<size_t>(index)]; }
    // The plane's place id, -1 when it stands nowhere.
    static int siteOf(const CAirplane* p) { return p->GetAirport() ? p->GetAirport()->GetId() : -1; }
    bool inHangar(const CAirplane* p) const { return p->GetAirport() && p->GetAirport()->GetProperty() == FLY_SITE_HANGAR; }

    // Puts the colour's next planes still in the hangar on the place.
    void put(int colour, int siteId, int count = 1) {
        for (CAirplane* p : flyer(colour)->GetPlanes()) {
            if (count == 0) break;
            if (!inHangar(p)) continue;
            p->SetAirport(site(siteId));
            --count;
        }
    }

    bool anyRunning() const {
        for (const auto& f : host.flyers)
            if (f->IsRuning()) return true;
        return false;
    }

    // Hands the value to the plane as the turn loop does and lets the clock play the whole chain.
    void play(CAirplane* p, int value) {
        host.curPoints = value;
        p->GetFlyer()->FlyerRun(p);
        finish();
    }
    void finish() { ASSERT_TRUE(driver.stepUntil([this] { return !anyRunning(); }, 5000)); }

    static std::vector<int> idsOf(const std::vector<CAiportPathPkg>& path) {
        std::vector<int> ids;
        for (const CAiportPathPkg& e : path) ids.push_back(e.airport->GetId());
        return ids;
    }

    engine::testing::TestDriver driver;
    engine::Node* panel = nullptr;
    TestHost host;
};

}  // namespace classic_test
