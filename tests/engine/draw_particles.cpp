// Particle systems from plist files: parameters kept, missing files refused, life span kept.
#include "draw_support.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"

using namespace engine;
using drawtest::DrawTest;

namespace {

const char* kSpark = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>maxParticles</key><integer>40</integer>
 <key>duration</key><real>0.2</real>
 <key>particleLifespan</key><real>0.5</real>
 <key>particleLifespanVariance</key><real>0.1</real>
 <key>startColorRed</key><real>1</real>
 <key>startColorAlpha</key><real>1</real>
 <key>gravityy</key><real>-300</real>
 <key>textureFileName</key><string>spark.png</string>
 <key>emitterType</key><integer>0</integer>
</dict></plist>)";

TEST_F(DrawTest, ParticleFileParametersAreKept) {
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(kSpark, folder + "spark_b.plist"));
    ParticleSystem* p = ParticleSystemQuad::create("spark_b.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.2f);
    EXPECT_FLOAT_EQ(p->getLife(), 0.5f);
    EXPECT_FLOAT_EQ(p->getGravity().y, -300.f);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 80.f);
    EXPECT_EQ(p->getStartColor(), Color4F(1, 0, 0, 1));
    EXPECT_EQ(p->getTextureFile(), "spark.png");
    EXPECT_EQ(p->getParameter("maxParticles").asInt(), 40);
    EXPECT_EQ(p->describe(), "file=spark_b.plist active");
}

TEST_F(DrawTest, MissingOrForeignParticleFileGivesNullAndALogLine) {
    EXPECT_EQ(ParticleSystemQuad::create("particles/spark.plist"), nullptr);
    EXPECT_TRUE(Log::contains("ParticleSystem: cannot read \"particles/spark.plist\""));
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("<plist><dict><key>a</key><string>b</string></dict></plist>",
                                                            folder + "other.plist"));
    EXPECT_EQ(ParticleSystemQuad::create("other.plist"), nullptr);
}

TEST_F(DrawTest, FinishedSystemRemovesItselfWhenAsked) {
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(kSpark, folder + "spark.plist"));
    Scene* s = scene();
    ParticleSystem* kept = ParticleSystemQuad::create("spark.plist");
    ParticleSystem* removed = ParticleSystemQuad::create("spark.plist");
    removed->setAutoRemoveOnFinish(true);
    s->addChild(kept);
    s->addChild(removed);
    driver.advance(0.25f);
    EXPECT_FALSE(kept->isActive());
    EXPECT_EQ(removed->getParent(), s);  // its last particles still live
    driver.advance(0.7f);
    EXPECT_EQ(s->getChildrenCount(), 1u);
    EXPECT_EQ(kept->getParent(), s);
}

}  // namespace
