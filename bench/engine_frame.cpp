// Time per frame of the engine core: 1,000 nodes, each repeating a sequence of a move, a scale
// and a call-function for ever.
#include <benchmark/benchmark.h>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"

namespace {

void BM_FrameTimeWith1000NodesRunningSequences(benchmark::State& state) {
    long long calls = 0;  // outlives the driver, whose reset drops the actions that count here
    engine::testing::DriverOptions options;
    options.temporaryWritable = false;
    engine::testing::TestDriver driver(options);
    engine::Scene* scene = engine::Scene::create();
    driver.runScene(scene);
    const int nodes = static_cast<int>(state.range(0));
    for (int i = 0; i < nodes; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(static_cast<float>(i % 40) * 18.f, static_cast<float>(i / 40) * 50.f);
        scene->addChild(node, i % 7);
        // Lengths differ per node so that the rounds end in different frames.
        float length = 0.2f + static_cast<float>(i % 13) * 0.05f;
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(length, engine::Vec2(10, 5)), engine::ScaleTo::create(length, 1.5f),
            engine::CallFunc::create([&calls] { ++calls; }), engine::MoveBy::create(length, engine::Vec2(-10, -5)),
            engine::ScaleTo::create(length, 1.f), nullptr)));
    }
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop();
    state.counters["callfuncs_per_frame"] =
        benchmark::Counter(static_cast<double>(calls) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameTimeWith1000NodesRunningSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
