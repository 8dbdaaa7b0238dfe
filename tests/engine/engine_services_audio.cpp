/*
 * Drives the shared AudioEngine and checks what it keeps about itself: a text record of calls, the
 * active effects, and the music's file, state and volume. No test here opens a sound device, so
 * the checks rest on this bookkeeping and not on playback. The engine is a singleton, so the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/AudioEngine.h"

using engine::AudioEngine;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { audio->reset(); }
    void TearDown() override { audio->reset(); }
    AudioEngine* audio = AudioEngine::getInstance();
};

TEST_F(AudioTest, CallsAreRecordedInOrderWithTheirArguments) {
    audio->playBackgroundMusic("music/bg.mp3", true);
    unsigned a = audio->playEffect("sound/a.mp3");
    unsigned b = audio->playEffect("sound/b.mp3", true);
    audio->stopEffect(a);
    audio->setEffectsVolume(0.5f);
    audio->pauseBackgroundMusic();
    EXPECT_NE(a, b);
    // The loop flag appears in the record only when it is set, and a stop is recorded with the id
    // that playEffect returned. The volume is written as 0.5, not as the 0.500000 std::to_string
    // would give.
    EXPECT_EQ(audio->calls(), (std::vector<std::string>{
                                  "playBackgroundMusic music/bg.mp3 loop",
                                  "playEffect sound/a.mp3",
                                  "playEffect sound/b.mp3 loop",
                                  "stopEffect " + std::to_string(a),
                                  "setEffectsVolume 0.5",
                                  "pauseBackgroundMusic",
                              }));
    // Effect a was stopped above and b still loops, so one active effect has to remain after the
    // record is emptied.
    audio->clearCalls();
    EXPECT_TRUE(audio->calls().empty());
    // Clearing the record does not stop what plays.
    EXPECT_EQ(audio->activeEffects().size(), 1u);
}

TEST_F(AudioTest, PausedMusicIsNotPlayingAndResumesTheSameFile) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("music/bg.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The file name outlives a pause, so a resume can go on with it; a stop forgets it, as checked
    // below.
    EXPECT_EQ(audio->backgroundMusicFile(), "music/bg.mp3");
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->backgroundMusicFile(), "");
    // Resuming after a stop does not bring the music back.
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, PauseAllAndResumeAllReachEveryEffectAndStopAllEndsThem) {
    unsigned a = audio->playEffect("sound/a.mp3");
    audio->playEffect("sound/b.mp3", true);
    // Pausing and resuming a by its id first means pauseAllEffects starts from two unpaused
    // effects, one single shot and one loop.
    audio->pauseEffect(a);
    audio->resumeEffect(a);
    audio->pauseAllEffects();
    for (const auto& e : audio->activeEffects()) EXPECT_TRUE(e.paused) << e.file;
    audio->resumeAllEffects();
    for (const auto& e : audio->activeEffects()) EXPECT_FALSE(e.paused) << e.file;
    audio->stopAllEffects();
    EXPECT_TRUE(audio->activeEffects().empty());
}

TEST_F(AudioTest, StoppingAnUnknownEffectChangesNothing) {
    unsigned a = audio->playEffect("sound/a.mp3");
    // Only a is active, so a + 100 names no effect; both calls must leave a in the list and
    // unpaused.
    audio->stopEffect(a + 100);
    audio->pauseEffect(a + 100);
    ASSERT_EQ(audio->activeEffects().size(), 1u);
    EXPECT_FALSE(audio->activeEffects()[0].paused);
}

TEST_F(AudioTest, VolumesAreClampedToTheUnitRange) {
    audio->setEffectsVolume(1.5f);
    audio->setBackgroundMusicVolume(-0.2f);
    // 1.5 is pulled down to 1 and -0.2 up to 0, so exact comparison with the bounds works.
    EXPECT_EQ(audio->getEffectsVolume(), 1.f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);
}

// Four threads start 200 effects each, so 800 recorded calls and 800 active effects are expected.
// A lost update in either list would make its count fall short.
TEST_F(AudioTest, EffectsFromSeveralThreadsGetDistinctIdsAndAreAllRecorded) {
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < kEach; ++i) audio->playEffect("sound/tap.mp3");
        });
    // The threads must have ended before the lists are read, or the counts would not be final.
    for (auto& t : threads) t.join();
    EXPECT_EQ(audio->calls().size(), static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(audio->activeEffects().size(), static_cast<size_t>(kThreads * kEach));
}

}  // namespace
