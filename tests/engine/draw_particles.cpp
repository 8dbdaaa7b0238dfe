// Particle systems from plist files: parameters kept, missing files refused, life span kept, and
// the particles simulated and drawn.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

#include "draw_support.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"

using namespace engine;
using drawtest::DrawTest;
using drawtest::near;
using drawtest::rgba;
using drawtest::worldPixel;

namespace {

// The small burst several tests start from: 40 particles living 0.4 to 0.6 s, emitted over 0.2 s.
// It names no emission rate and no green or blue, so the first test can check what stands in for a
// missing key. Waits in the tests below are chosen from this duration and the longest life, and
// the 40 tells this file from a changed copy, so new numbers here mean new numbers there.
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
    // The file gives no rate: 40 particles over a life of 0.5 s make 80 a second, which keeps the
    // full number alive.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 80.f);
    // Green and blue have no key in the file and must come out as 0.
    EXPECT_EQ(p->getStartColor(), Color4F(1, 0, 0, 1));
    EXPECT_EQ(p->getTextureFile(), "spark.png");
    EXPECT_EQ(p->getParameter("maxParticles").asInt(), 40);
    EXPECT_EQ(p->describe(), "file=spark_b.plist active");
}

TEST_F(DrawTest, MissingOrForeignParticleFileGivesNullAndALogLine) {
    EXPECT_EQ(ParticleSystemQuad::create("particles/spark.plist"), nullptr);
    EXPECT_TRUE(Log::contains("ParticleSystem: cannot read \"particles/spark.plist\""));
    // A well-formed plist without one particle key must be refused too, so parsing alone does not
    // count as success.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("<plist><dict><key>a</key><string>b</string></dict></plist>",
                                                            folder + "other.plist"));
    EXPECT_EQ(ParticleSystemQuad::create("other.plist"), nullptr);
}

TEST_F(DrawTest, FinishedSystemRemovesItselfWhenAsked) {
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(kSpark, folder + "spark.plist"));
    Scene* s = scene();
    // Both systems come from one file and differ only in the auto-remove flag, so a difference in
    // their fate is due to that flag.
    ParticleSystem* kept = ParticleSystemQuad::create("spark.plist");
    ParticleSystem* removed = ParticleSystemQuad::create("spark.plist");
    removed->setAutoRemoveOnFinish(true);
    s->addChild(kept);
    s->addChild(removed);
    // 0.25 s is past the 0.2 s of emission but short of the shortest life: sparks born near the
    // end last 0.4 s or more, so a system can be inactive and still have particles to show.
    driver.advance(0.25f);
    EXPECT_FALSE(kept->isActive());
    EXPECT_EQ(removed->getParent(), s);  // its last particles still live
    // That makes 0.95 s in all. The last spark is born by about 0.2 s and lives at most 0.6 s, so
    // none is left after about 0.8 s. From here on only `kept` is read, because the scene may have
    // held the last reference to the other system.
    driver.advance(0.7f);
    EXPECT_EQ(s->getChildrenCount(), 1u);
    EXPECT_EQ(kept->getParent(), s);
}

// A particle plist of the given keys (numbers as reals, texts as strings).
std::string particleFile(const std::map<std::string, std::string>& keys);

// The drawing tests' folder stands for the packaged resources here: the writable folder moves below it.
std::string packagedFolder(const std::string& folder) {
    // The effect is on the shared FileUtils; the folder is handed back unchanged. A file written
    // straight into it then lies outside the writable folder, which the tests of re-reading treat
    // as a separate case.
    FileUtils::getInstance()->setWritablePath(folder + "writable/");
    return folder;
}

TEST_F(DrawTest, SystemsOfOneFileShareItsParametersAndKeepTheirOwnSettings) {
    const std::string packaged = packagedFolder(folder);
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(kSpark, packaged + "spark.plist"));
    Scene* s = scene();
    ParticleSystem* changed = ParticleSystemQuad::create("spark.plist");
    ParticleSystem* untouched = ParticleSystemQuad::create("spark.plist");
    ASSERT_NE(changed, nullptr);
    ASSERT_NE(untouched, nullptr);
    // Every value checked below is changed on one system. If a setter wrote through to the shared
    // parameters, the 3, the 5 or the blue would turn up in `untouched` or in `later`.
    changed->setTotalParticles(3);
    changed->setDuration(5);
    changed->setGravity(Vec2(0, 50));
    changed->setStartColor(Color4F(0, 0, 1, 1));
    changed->setEmitterMode(ParticleSystem::Mode::RADIUS);
    // Created after the changes, so it shows that a new system starts from the file's values and
    // not from those last set on another one.
    ParticleSystem* later = ParticleSystemQuad::create("spark.plist");
    ASSERT_NE(later, nullptr);
    for (ParticleSystem* p : {untouched, later}) {
        EXPECT_EQ(p->getTotalParticles(), 40);
        EXPECT_FLOAT_EQ(p->getDuration(), 0.2f);
        EXPECT_FLOAT_EQ(p->getGravity().y, -300.f);
        EXPECT_EQ(p->getStartColor(), Color4F(1, 0, 0, 1));
        EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
        EXPECT_EQ(p->getParameter("gravityy").asFloat(), -300.f);
    }
    // Compares addresses, not contents: equal values would also come from parsing the file twice.
    EXPECT_EQ(&later->getParameters(), &changed->getParameters()) << "the file was read again";
    s->addChild(changed);
    s->addChild(untouched);
    // At 80 a second, 0.1 s makes about 8 particles and none is old enough to die. `changed` must
    // stop at its own 3 while `untouched` goes beyond it. A rate worked out anew from 3 particles
    // over 0.5 s would be 6 a second and could not reach 3 in this time.
    driver.advance(0.1f);
    EXPECT_EQ(changed->getParticleCount(), 3);
    EXPECT_GT(untouched->getParticleCount(), 3);
}

// What was read of a file is not served once the file or the folders it was found through change.
TEST_F(DrawTest, ParticleFilesAreReadAgainAfterAChange) {
    const std::string packaged = packagedFolder(folder);
    const std::string seven = particleFile({{"maxParticles", "7"}});
    // `change` makes one kind of change between two creations of the same name. The ASSERT macros
    // inside these lambdas leave only the lambda, so a failed step marks the test as failed while
    // the loop goes on.
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"the file rewritten",
         [&] { ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(seven, packaged + "spark.plist")); }},
        {"the file replaced by other means, and the look-ups purged",
         [&] {
             // Written with a plain stream, so FileUtils is not told of it. The temporary stream
             // closes at the end of this statement, which puts the new text on disk before the
             // look-ups are purged.
             std::ofstream(packaged + "spark.plist") << seven;
             FileUtils::getInstance()->purgeCachedEntries();
         }},
        {"a folder put in front of the search paths",
         [&] {
             // The packaged file keeps its 40 here; the 7 can only come from the copy in front. A
             // result remembered under the bare name would still give 40.
             ASSERT_TRUE(FileUtils::getInstance()->createDirectory(packaged + "front"));
             std::ofstream(packaged + "front/spark.plist") << seven;
             FileUtils::getInstance()->addSearchPath(packaged + "front", true);
         }},
        {"a file of the writable folder replaced by other means",
         [&] {
             // With the writable folder as the only search path, the bare name can resolve to
             // nothing but the copy written next.
             FileUtils::getInstance()->setSearchPaths({FileUtils::getInstance()->getWritablePath()});
             ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(kSpark, "spark.plist"));
             // Creates a system first so that the 40 has been read from this very path. Without
             // it, the 7 found later would prove nothing about re-reading.
             ASSERT_EQ(ParticleSystemQuad::create("spark.plist")->getTotalParticles(), 40);
             // No purge follows, unlike the second case: a change to a file in the writable folder
             // has to be noticed without one.
             std::ofstream(FileUtils::getInstance()->getWritablePath() + "spark.plist") << seven;
         }},
    };
    for (const Case& c : cases) {
        // Undoes what the previous case did to the search paths and the file, so each case starts
        // from a 40 found in the packaged folder.
        FileUtils::getInstance()->setSearchPaths({packaged});
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(kSpark, packaged + "spark.plist"));
        ParticleSystem* before = ParticleSystemQuad::create("spark.plist");
        ASSERT_NE(before, nullptr) << c.what;
        EXPECT_EQ(before->getTotalParticles(), 40) << c.what;
        c.change();
        ParticleSystem* after = ParticleSystemQuad::create("spark.plist");
        ASSERT_NE(after, nullptr) << c.what;
        EXPECT_EQ(after->getTotalParticles(), 7) << c.what;
        // The system made before the change keeps the values it was created with; reading the file
        // again serves new systems only.
        EXPECT_EQ(before->getTotalParticles(), 40) << c.what;
    }
}

// Writes the pairs in the map's sorted key order. Keys and values go in as they stand, so they
// must not hold characters that XML needs escaped.
std::string particleFile(const std::map<std::string, std::string>& keys) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& kv : keys) {
        // The first character picks the type: "7" and "-2000" become reals, "dot.png" a string,
        // and an empty value a string too, by way of the blank. A text that starts with a digit or
        // a minus would be written as a real. The cast keeps isdigit within the range it is
        // defined for.
        const char first = kv.second.empty() ? ' ' : kv.second[0];
        const bool number = isdigit(static_cast<unsigned char>(first)) || first == '-';
        out += " <key>" + kv.first + "</key>" +
               (number ? "<real>" + kv.second + "</real>" : "<string>" + kv.second + "</string>") + "\n";
    }
    return out + "</dict></plist>\n";
}

// Pixels of the square (centre, half side) that are not the black background.
int litPixels(const Image* image, Vec2 centre, int half) {
    // The upper bounds are exclusive, so a half side of 3 looks at 6 x 6 = 36 points. Points off
    // the image are skipped, and the mask drops the alpha byte, as an opaque black pixel counts as
    // dark.
    int n = 0;
    for (int y = int(centre.y) - half; y < int(centre.y) + half; ++y)
        for (int x = int(centre.x) - half; x < int(centre.x) + half; ++x)
            if (x >= 0 && y >= 0 && x < image->getWidth() && y < image->getHeight() &&
                (worldPixel(image, float(x), float(y)) & 0xFFFFFF00u) != 0)
                ++n;
    return n;
}

// The packaged sparks of a popped block: the region round the emitter lights up and changes from
// frame to frame while the burst runs, and is black again once the last spark has died.
TEST_F(DrawTest, PackagedSparksShowWhileTheyRunAndLeaveNothingAfter) {
    // Reads the game's own resources, so this test depends on the environment variable and on the
    // packaged file, not on a plist written here.
    FileUtils::getInstance()->setSearchPaths({std::string(std::getenv("GAME_RES_ROOT")) + "/star_skins/pub"});
    Scene* s = scene();
    ParticleSystem* p = ParticleSystemQuad::create("particles/spark_b.plist");
    ASSERT_NE(p, nullptr);
    const Vec2 at(160, 240);
    p->setPosition(at);
    s->addChild(p);
    driver.step(4);
    RefPtr<Image> first = snap();
    driver.step(4);
    RefPtr<Image> second = snap();
    EXPECT_GT(litPixels(first.get(), at, 100), 50);
    EXPECT_GT(litPixels(second.get(), at, 100), 50);
    int changed = 0;
    // The same square as the half side of 100 above: x 60 to 259, y 140 to 339. Counting pixels
    // that differ catches a burst that is drawn but frozen, which the two lit counts alone would
    // pass.
    for (int y = 140; y < 340; ++y)
        for (int x = 60; x < 260; ++x)
            if (worldPixel(first.get(), float(x), float(y)) != worldPixel(second.get(), float(x), float(y))) ++changed;
    EXPECT_GT(changed, 50) << "the sparks do not move";
    driver.advance(1.f);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0);
    // A wider square than before, so that sparks which flew further out are found as well.
    EXPECT_EQ(litPixels(snap().get(), at, 150), 0);
}

TEST_F(DrawTest, ParticlesAreEmittedAtTheRateUpToTheirNumber) {
    // The life of 10 s in the file outlasts the second simulated, so the count is births alone.
    // The explicit rate of 0 matters: if it were taken for a missing key, 100 particles over 10 s
    // would give 10 a second and the last case would end near 10.
    struct Case {
        const char* what;
        const char* total;
        const char* rate;
        int after1s;
    } cases[] = {
        {"ten a second", "100", "10", 10},
        {"no more than the file's number live at once", "4", "10", 4},
        {"a rate of nothing emits nothing", "100", "0", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
            particleFile({{"maxParticles", c.total}, {"emissionRate", c.rate}, {"particleLifespan", "10"},
                          {"startParticleSize", "4"}, {"startColorAlpha", "1"}}),
            folder + "rate.plist"));
        Scene* s = scene();  // a new scene first: running it drains the pool
        ParticleSystem* p = ParticleSystemQuad::create("rate.plist");
        ASSERT_NE(p, nullptr) << c.what;
        s->addChild(p);
        driver.advance(1.f);
        EXPECT_NEAR(p->getParticleCount(), c.after1s, 1) << c.what;
    }
}

// One particle a frame from the centre, each test reading where the particles went and in what colour.
TEST_F(DrawTest, GravityRadiusColoursSizesAndPicturesShape) {
    writePng("dot.png", 8, 8, 0xFF00FF00u);
    // Start and finish are alike in size and colour, so each case below changes only what it is
    // about. At 60 a second and 0.5 s of life about 30 are alive, far below the 200, so the limit
    // does not thin the stream.
    const std::map<std::string, std::string> base = {
        {"maxParticles", "200"}, {"emissionRate", "60"}, {"particleLifespan", "0.5"}, {"startParticleSize", "12"},
        {"finishParticleSize", "12"}, {"startColorRed", "1"}, {"startColorGreen", "1"}, {"startColorBlue", "1"},
        {"startColorAlpha", "1"}, {"finishColorRed", "1"}, {"finishColorGreen", "1"}, {"finishColorBlue", "1"},
        {"finishColorAlpha", "1"}};
    // The times stay under the 0.5 s life, so the oldest particle is still there. Gravity: half of
    // 2000 times t squared reaches 60 after about 0.245 s, so at 0.4 s the trail passes the probe.
    // Speed: 200 a second reaches 60 after 0.3 s. Fading: a single particle at 0.45 of 0.5 s is
    // nine tenths of the way, so red is 255 x 0.1, about 26, and blue 255 x 0.9, about 230.
    struct Case {
        const char* what;
        std::map<std::string, std::string> keys;
        float seconds;
        Vec2 lit, dark;  // from the emitter
        uint32_t colour;  // at `lit`; 0: any
    } cases[] = {
        {"gravity pulls the particles down", {{"gravityy", "-2000"}}, 0.4f, {0, -60}, {0, 60}, 0},
        {"speed carries them along the angle", {{"speed", "200"}, {"angle", "0"}}, 0.45f, {60, 0}, {-60, 0}, 0},
        {"radius mode keeps them on their circle",
         {{"emitterType", "1"}, {"maxRadius", "60"}, {"minRadius", "60"}, {"angle", "90"}, {"angleVariance", "180"}},
         0.4f, {0, 0}, {0, 0}, 0},
        {"a particle takes its start colour", {{"startColorGreen", "0"}, {"startColorBlue", "0"}}, 0.1f, {0, 0}, {0, 100},
         rgba(255, 0, 0)},
        {"and fades to its end colour",
         {{"emissionRate", "1000"}, {"maxParticles", "1"}, {"startColorGreen", "0"}, {"startColorBlue", "0"},
          {"finishColorRed", "0"}, {"finishColorGreen", "0"}},
         0.45f, {0, 0}, {0, 100}, rgba(26, 0, 230)},
        {"a named picture is drawn tinted", {{"textureFileName", "dot.png"}}, 0.1f, {0, 0}, {0, 100}, rgba(0, 255, 0)},
        {"a size of nothing draws nothing", {{"startParticleSize", "0"}, {"finishParticleSize", "0"}}, 0.2f, {100, 100},
         {0, 0}, 0},
    };
    const Vec2 at(160, 240);
    for (const Case& c : cases) {
        std::map<std::string, std::string> keys = base;
        // Assignment replaces a base value of the same key; an insert would leave the base value
        // in place.
        for (const auto& kv : c.keys) keys[kv.first] = kv.second;
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(particleFile(keys), folder + "shape.plist"));
        Scene* s = scene();
        ParticleSystem* p = ParticleSystemQuad::create("shape.plist");
        ASSERT_NE(p, nullptr) << c.what;
        p->setPosition(at);
        s->addChild(p);
        driver.advance(c.seconds);
        RefPtr<Image> image = snap();
        // Recognised by its label, so renaming the case means renaming it here. The circle has
        // radius 60 and the particles size 12: a square of half side 20 round the emitter must
        // stay empty, and one of half side 70 takes in the whole ring.
        if (std::string(c.what) == "radius mode keeps them on their circle") {
            EXPECT_EQ(litPixels(image.get(), at, 20), 0) << c.what;
            EXPECT_GT(litPixels(image.get(), at, 70), 100) << c.what;
            continue;
        }
        if (std::string(c.what) == "a size of nothing draws nothing") {
            EXPECT_EQ(litPixels(image.get(), at, 150), 0) << c.what;
            continue;
        }
        const Vec2 lit(at.x + c.lit.x, at.y + c.lit.y), dark(at.x + c.dark.x, at.y + c.dark.y);
        EXPECT_GT(litPixels(image.get(), lit, 3), 0) << c.what;
        EXPECT_EQ(litPixels(image.get(), dark, 3), 0) << c.what;
        if (c.colour) {
            EXPECT_TRUE(near(worldPixel(image.get(), lit.x, lit.y), c.colour, 12))
                << c.what << ": " << std::hex << worldPixel(image.get(), lit.x, lit.y);
        }
    }
}

// The file allows one particle with a life of 5 s, so the spark seen after the move is the one
// born before it. With room for a second, one born at the new place would light the probe there in
// the free case too.
TEST_F(DrawTest, FreeParticlesStayWhereTheyWereEmittedWhenTheSystemMoves) {
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
        particleFile({{"maxParticles", "1"}, {"emissionRate", "100"}, {"particleLifespan", "5"},
                      {"startParticleSize", "10"}, {"finishParticleSize", "10"}, {"startColorRed", "1"},
                      {"startColorAlpha", "1"}, {"finishColorRed", "1"}, {"finishColorAlpha", "1"},
                      {"positionType", "0"}}),
        folder + "free.plist"));
    struct Case {
        const char* type;
        ParticleSystem::PositionType position;
        bool followsTheSystem;
    } cases[] = {{"free", ParticleSystem::PositionType::FREE, false},
                 {"grouped", ParticleSystem::PositionType::GROUPED, true}};
    for (const Case& c : cases) {
        Scene* s = scene();
        ParticleSystem* p = ParticleSystemQuad::create("free.plist");
        ASSERT_NE(p, nullptr);
        p->setPositionType(c.position);
        p->setPosition(Vec2(100, 240));
        s->addChild(p);
        // At 100 a second the particle is born within these two frames, while the system still
        // stands at x 100.
        driver.step(2);
        p->setPosition(Vec2(220, 240));
        driver.step(1);
        RefPtr<Image> image = snap();
        EXPECT_EQ(litPixels(image.get(), Vec2(100, 240), 3) > 0, !c.followsTheSystem) << c.type;
        EXPECT_EQ(litPixels(image.get(), Vec2(220, 240), 3) > 0, c.followsTheSystem) << c.type;
    }
}

}  // namespace
