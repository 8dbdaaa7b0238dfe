// One frame of a screen with its effects running: the block-popping game's end-of-level clear-out,
// a full 10 x 10 grid of blocks each with the packaged gold sparks ("particles/spark2.plist") and a
// popped block's burst in its colour, simulated and drawn into a 720 x 1280 picture.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdlib>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"

namespace {

std::string resRoot() {
    if (const char* source = getenv("GAME_SOURCE_DIR")) return std::string(source) + "/res";
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/bench/")) + "/res";
}

// The packaged sparks of the five block colours.
const char* const kBursts[] = {"particles/spark_b.plist", "particles/spark_g.plist", "particles/spark_p.plist",
                               "particles/spark_r.plist", "particles/spark_y.plist"};

engine::testing::DriverOptions packagedFiles() {
    engine::testing::DriverOptions options;
    options.temporaryWritable = false;
    return options;
}

// An empty scene running over the block games' packaged pictures and particle files.
engine::Scene* runSparkScene(engine::testing::TestDriver& driver) {
    engine::FileUtils::getInstance()->setSearchPaths({resRoot() + "/star_skins/pub"});
    engine::Scene* scene = engine::Scene::create();
    driver.runScene(scene);
    return scene;
}

void BM_FrameWithTheClearOutSparksOfAFullGrid(benchmark::State& state) {
    engine::testing::TestDriver driver(packagedFiles());
    engine::Scene* scene = runSparkScene(driver);
    int systems = 0;
    for (int col = 0; col < 10; ++col) {
        for (int row = 0; row < 10; ++row) {
            const engine::Vec2 at(36.f + 72.f * static_cast<float>(col), 200.f + 72.f * static_cast<float>(row));
            for (const char* file : {"particles/spark2.plist", kBursts[(col + row) % 5]}) {
                engine::ParticleSystem* effect = engine::ParticleSystemQuad::create(file);
                if (!effect) {
                    state.SkipWithError("the packaged spark files are missing");
                    return;
                }
                effect->setPosition(at);
                scene->addChild(effect, 100);
                ++systems;
            }
        }
    }
    driver.step(10);  // the sparks in full flow
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 720, 1280);
    cairo_t* cr = cairo_create(surface);
    engine::Director* director = engine::Director::getInstance();
    long long particles = 0;
    for (auto _ : state) {
        director->mainLoop();
        engine::Renderer::drawRunningScene(cr, engine::Size(720, 1280));
        cairo_surface_flush(surface);
    }
    for (engine::Node* child : scene->getChildren())
        if (auto* effect = dynamic_cast<engine::ParticleSystem*>(child)) particles += effect->getParticleCount();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.counters["systems"] = systems;
    state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_FrameWithTheClearOutSparksOfAFullGrid)->Unit(benchmark::kMillisecond);

// A frame of play that clears a group of ten blocks: each cleared block makes its sparks from the
// packaged file of its colour (as the popping game's removeStar does), and the frame is stepped.
void BM_FrameThatMakesTheSparksOfAClearedGroup(benchmark::State& state) {
    engine::testing::TestDriver driver(packagedFiles());
    engine::Scene* scene = runSparkScene(driver);
    engine::Director* director = engine::Director::getInstance();
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            engine::ParticleSystem* effect = engine::ParticleSystemQuad::create(kBursts[round % 5]);
            if (!effect) {
                state.SkipWithError("the packaged spark files are missing");
                return;
            }
            effect->setPosition(engine::Vec2(36.f + 72.f * static_cast<float>(i), 600.f));
            scene->addChild(effect, 100);
        }
        director->mainLoop();
        state.PauseTiming();
        scene->removeAllChildren();
        director->mainLoop();
        ++round;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameThatMakesTheSparksOfAClearedGroup)->Unit(benchmark::kMicrosecond);

}  // namespace
