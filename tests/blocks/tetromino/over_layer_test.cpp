// The game-over layer shows the share of players beaten once the score service answers.
#include <gtest/gtest.h>

#include <memory>

#include "blocks/tetromino/CTetrisOver.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "netlib/CCmdManager.h"
#include "netlib/NetLibSettings.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "support/FakeScoreServer.h"

namespace {

// Runs the score service's queue by hand: Stop comes first, then the tests call RunNextCmd
// themselves, so they decide when an answer arrives.
class TetrisOverBeaten : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = GetNetLibSettings();
        NetLibSettings net = saved_;
        net.replyTimeoutMs = 300;
        net.payloadTimeoutMs = 300;
        SetNetLibSettings(net);
        oper_ = CNetOper::GetInstance();
        oper_->Stop();
        CGameBaseInfo::ResetForNewRun(24);
        // Throws away a rank answer left from earlier, which the layer could otherwise show before
        // this test has asked for one.
        oper_->TakeScoreRankList();
        client_ = std::make_unique<CCmdManager>("127.0.0.1", server_.Port());
        oper_->SetCmdManager(client_.get());
        CGameBaseInfo::SaveGameFlag(7);
    }
    void TearDown() override {
        // Commands still queued run while the client exists. The service holds only a raw pointer
        // to it, so that is reset before client_ is destroyed.
        while (oper_->RunNextCmd()) {
        }
        oper_->TakeScoreRankList();
        oper_->SetCmdManager(nullptr);
        SetNetLibSettings(saved_);
    }

    engine::testing::TestDriver driver;
    support::FakeScoreServer server_;
    std::unique_ptr<CCmdManager> client_;
    CNetOper* oper_ = nullptr;
    NetLibSettings saved_;
};

}  // namespace

TEST_F(TetrisOverBeaten, theBeatenLabelWaitsForTheAnswerThenShowsItsShare) {
    // The expected text fits second / (first + second) in percent: 3 of 4 gives 75 and 1 of 3
    // gives 33. With all counts zero there is nothing to divide by, and the label shows 0.
    struct Case {
        int first, second, third;
        const char* shown;
    } cases[] = {{1, 3, 0, "75"}, {0, 0, 0, "0"}, {2, 1, 0, "33"}};
    for (const Case& c : cases) {
        engine::Scene* scene = engine::Scene::create();
        driver.runScene(scene);
        CTetrisOver* over = CTetrisOver::create(2);
        ASSERT_NE(over, nullptr);
        scene->addChild(over);
        driver.step(2);
        EXPECT_EQ(over->getBeatenLabel()->getString(), "---") << "no answer yet";

        server_.SetRankCounts(c.first, c.second, c.third);
        ASSERT_EQ(CGameBaseInfo::SendCmdForGetScoreRank(3, 0, 250, '1', "rank"), 0);
        // The answer is fetched here, but the label changes only when the layer updates in the
        // following step.
        while (oper_->RunNextCmd()) {
        }
        driver.step(1);
        EXPECT_EQ(over->getBeatenLabel()->getString(), c.shown) << c.first << "/" << c.second << "/" << c.third;
    }
}
