// The block-popping game's spark effects: a popped block bursts into sparks of its colour that run
// on screen and are gone once the effect ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "screen_support.h"

namespace {

using popping_test::PopScreen;

std::vector<engine::ParticleSystem*> sparksIn(engine::Node* node) {
    std::vector<engine::ParticleSystem*> out;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(n)) out.push_back(p);
        for (engine::Node* child : n->getChildren()) walk(child);
    };
    walk(node);
    return out;
}

class PopSparks : public PopScreen {};

TEST_F(PopSparks, aPoppedBlockBurstsIntoSparksOfItsColourThatEndWithTheEffect) {
    openOn({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
            "..........", "rgyrgyrgyr", "bbgyrgyrgy"});
    tapCell(0, 0);
    driver.step(12);  // the first block of the pair has gone, with its effect
    std::vector<engine::ParticleSystem*> sparks = sparksIn(engine::Director::getInstance()->getRunningScene());
    ASSERT_FALSE(sparks.empty());
    for (engine::ParticleSystem* p : sparks) {
        EXPECT_EQ(p->getPlistFile(), "particles/spark_b.plist");
        EXPECT_GT(p->getParticleCount(), 0) << "the burst runs";
    }
    driver.advance(1.f);
    EXPECT_TRUE(sparksIn(engine::Director::getInstance()->getRunningScene()).empty()) << "each effect removes itself";
}

}  // namespace
