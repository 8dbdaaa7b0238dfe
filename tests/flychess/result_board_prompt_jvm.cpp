// The result board offers the rate-the-app prompt and, when none is due, an interstitial.
#include <string>
#include <vector>

#include "common/PUB_Time.h"
#include "common/QuenzilAd.h"
#include "common_chess_support.h"
#include "flychess/CFlyOverLayer.h"
#include "shell/GameReputationLayer.h"
#include "shell/VykReputation.h"
#include "support/JvmEnvironment.h"

namespace {

// Opens two result boards in a row and checks what each one offers: the first carries the prompt
// and records no advert call, the second has no prompt and records one. The prompt is looked for
// among the board's children, the advert in the calls recorded on the Java side. Both boards share
// the clock, the advert request count and the reputation settings, so the fixture resets these
// before the test.
static const bool kJvm = support::useJvm();

const char* const kInterstitial = "AdsManager.showInterstitialStatic()";

class ResultBoardPrompt : public chess_test::ChessScreen {
protected:
    void SetUp() override {
        chess_test::ChessScreen::SetUp();
        // The clock stands still, so no day can pass between the two boards.
        PUB_SetTestClock(1767225600);
        QuenzilAd::m_InterstitialReqTimes = 0;
        VYK_InitReputationConfig();
    }
    void TearDown() override { PUB_ClearTestClock(); }

    CFlyOverLayer* open() {
        int ranks[4] = {1, 2, 0, 0}, kinds[4] = {0, 1, 2, 2}, numbers[4] = {1, 1, 0, 0};
        CFlyOverLayer* board = CFlyOverLayer::create(ranks, kinds, numbers, nullptr);
        if (board) layer->addChild(board, 999);
        return board;
    }
    static bool hasPrompt(CFlyOverLayer* board) {
        for (engine::Node* child : board->getChildren())
            if (dynamic_cast<GameReputationLayer*>(child)) return true;
        return false;
    }
    support::JvmScope scope;
};

TEST_F(ResultBoardPrompt, TheFirstGameOverPromptsInsteadOfAnInterstitialAndTheNextShowsOne) {
    jvm::clearRecord();
    CFlyOverLayer* first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(hasPrompt(first));
    EXPECT_FALSE(jvm::recorded(kInterstitial));

    CFlyOverLayer* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(hasPrompt(second)) << "a day has not passed";
    // The record was cleared before the first board and not since.
    EXPECT_EQ(jvm::recordedWith("AdsManager.showInterstitialStatic").size(), 1u);
}

}  // namespace
