// The points wall answers each request once through its stored callback.
#include <gtest/gtest.h>

#include <vector>

#include "common/PUB_JfWall.h"

namespace {

TEST(PointsWall, EachRequestIsAnsweredOnceAndTheCallbackForgotten) {
    std::vector<std::pair<bool, int>> answers;
    auto record = [&](bool ok, int value) { answers.emplace_back(ok, value); };
    PUB_getJfScore(record);
    PUB_showJfView(record);
    PUB_changeJfScore(10, "diamonds", record);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int>>{{true, 1000}, {true, 1000}, {true, -10}}));
    // A late answer from the Java side finds no callback.
    PUB_getJfScoreCallBack(true, 5);
    PUB_changeJfScoreCallBack(true, 5);
    EXPECT_EQ(answers.size(), 3u);
}

TEST(PointsWall, ACallbackMayAskAgain) {
    int calls = 0;
    std::function<void(bool, int)> again = [&](bool, int) {
        if (++calls < 3) PUB_getJfScore(again);
    };
    PUB_getJfScore(again);
    EXPECT_EQ(calls, 3);
}

}  // namespace
