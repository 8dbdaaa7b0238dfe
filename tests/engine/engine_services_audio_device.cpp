// The engine's audio on a sound device: SDL's dummy driver stands in for the sound card, so the
// mixer really decodes, mixes, loops, pauses and stops, and nothing is heard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::AudioEngine;

namespace {

// Puts a packaged file's name behind the GAME_RES_ROOT folder. The variable must be set before an
// AudioDevice fixture is constructed, as its members call this ahead of SetUp and std::string
// cannot be built from a null pointer.
std::string resFile(const char* relative) { return std::string(std::getenv("GAME_RES_ROOT")) + "/" + relative; }

// Packaged effects of both kinds the games use (the test main sets the resource folder).
std::string effectFile() { return resFile("FlyingChessSkin6/pub/VykAudio/Roll.mp3"); }
std::string wavFile() { return resFile("FlyingChessSkin6/pub/VykAudio/Finish.wav"); }

// Counts the log lines that contain the text anywhere, so a caller can pass just the fixed
// beginning of a message. A line counts once even if the text occurs in it twice.
int logLinesWith(const std::string& text) {
    int n = 0;
    for (const std::string& line : engine::Log::lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL takes the driver name from the environment when its audio starts, so this has to
        // come before openDevice. The last argument lets it replace a value that is already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio->reset();
        std::string error;
        // A failure here ends SetUp; the test body is then skipped, but TearDown still runs.
        ASSERT_TRUE(audio->openDevice(&error)) << error;
        // Drops whatever opening the device logged, so each test counts only its own lines.
        engine::Log::clear();
    }
    void TearDown() override {
        // AudioWithoutDevice below requires that no device is open, so each test has to close its
        // own.
        audio->closeDevice();
        audio->reset();
    }
    AudioEngine* audio = AudioEngine::getInstance();
    const std::string kEffect = effectFile();
    const std::string kWav = wavFile();
};

TEST_F(AudioDevice, LoopedEffectSoundsUntilStoppedAndPausesInBetween) {
    // A loop sounds for as long as the test takes; a single shot could end between two calls and
    // change the counts.
    unsigned id = audio->playEffect(kEffect, true);
    EXPECT_EQ(audio->deviceState().effectsPlaying, 1);
    EXPECT_EQ(logLinesWith("AudioEngine: playing \"" + kEffect + "\""), 1);
    audio->pauseEffect(id);
    EXPECT_EQ(audio->deviceState().effectsPlaying, 0);
    EXPECT_EQ(audio->deviceState().effectsPaused, 1);
    audio->resumeEffect(id);
    EXPECT_EQ(audio->deviceState().effectsPlaying, 1);
    audio->stopEffect(id);
    EXPECT_EQ(audio->deviceState().effectsPlaying, 0);
    EXPECT_EQ(audio->deviceState().effectsPaused, 0);
}

TEST_F(AudioDevice, EffectsMixTogetherAndStopAllSilencesThem) {
    audio->playEffect(kEffect, true);
    audio->playEffect(kWav, true);
    // The same file may sound twice at once: this single shot counts beside the loop of kEffect,
    // giving 3 and not 2.
    audio->playEffect(kEffect);
    EXPECT_EQ(audio->deviceState().effectsPlaying, 3);
    audio->pauseAllEffects();
    EXPECT_EQ(audio->deviceState().effectsPaused, 3);
    audio->resumeAllEffects();
    EXPECT_EQ(audio->deviceState().effectsPlaying, 3);
    audio->stopAllEffects();
    EXPECT_EQ(audio->deviceState().effectsPlaying, 0);
}

// An id stays tied to the playback it was given for, not to the channel. If the channel alone
// decided, stopping first would silence the newer effect, and effectsPlaying would be 0 instead of
// 1.
TEST_F(AudioDevice, StoppingAnEndedEffectLeavesTheChannelsNextEffectAlone) {
    unsigned first = audio->playEffect(kWav, true);
    audio->unloadEffect(kWav);  // ends it without a stop, as an effect that has played out
    audio->playEffect(kEffect, true);  // takes the freed channel
    audio->stopEffect(first);
    audio->pauseEffect(first);
    EXPECT_EQ(audio->deviceState().effectsPlaying, 1);
}

// The effects volume is set before its sound starts and the music volume while the music is
// already playing, so both orders have to reach the mixer. The music value may be off by up to
// 0.01.
TEST_F(AudioDevice, VolumesReachTheMixer) {
    audio->setEffectsVolume(0.25f);
    audio->playEffect(kEffect, true);
    EXPECT_FLOAT_EQ(audio->deviceState().effectsVolume, 0.25f);
    audio->playBackgroundMusic(kEffect, true);
    audio->setBackgroundMusicVolume(0.5f);
    EXPECT_NEAR(audio->deviceState().musicVolume, 0.5f, 0.01f);
}

TEST_F(AudioDevice, MusicLoopsPausesResumesAndStops) {
    audio->playBackgroundMusic(kEffect, true);
    EXPECT_TRUE(audio->deviceState().musicPlaying);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->deviceState().musicPlaying);
    // Paused music does not count as playing, so it takes both flags to tell paused from stopped;
    // after a stop both must be false.
    EXPECT_TRUE(audio->deviceState().musicPaused);
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->deviceState().musicPlaying);
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->deviceState().musicPlaying);
    EXPECT_FALSE(audio->deviceState().musicPaused);
}

TEST_F(AudioDevice, MissingOrUndecodableFileLogsOneLineAndPlaysNothing) {
    // This file exists but holds plain text, which separates an undecodable sound from a missing
    // one.
    const std::string bad = engine::FileUtils::getInstance()->getWritablePath() + "bad.mp3";
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("not a sound at all", bad));
    struct Case {
        std::string file;
        const char* line;
    };
    // The second expected line ends at its opening quote, because the path that follows depends on
    // the writable folder and is known only at run time.
    for (const Case& c : {Case{"sounds/nowhere.mp3", "AudioEngine: missing sound \"sounds/nowhere.mp3\""},
                          Case{bad, "AudioEngine: undecodable sound \""}}) {
        // Each file is asked for four times, twice as an effect and twice as music, yet one log
        // line is expected: the complaint comes once per file, not once per request.
        for (int i = 0; i < 2; ++i) {
            audio->playEffect(c.file);
            audio->playBackgroundMusic(c.file, true);
        }
        EXPECT_EQ(logLinesWith(c.line), 1) << c.file;
        EXPECT_EQ(audio->deviceState().effectsPlaying, 0) << c.file;
        EXPECT_FALSE(audio->deviceState().musicPlaying) << c.file;
    }
    // The calls are still recorded: the game asked.
    EXPECT_EQ(audio->calls().size(), 8u);
    EXPECT_EQ(logLinesWith("AudioEngine: playing"), 0);
}

// A plain TEST, since the AudioDevice fixture would open a device in SetUp.
TEST(AudioWithoutDevice, PlaysNothingAndStillRecords) {
    AudioEngine* audio = AudioEngine::getInstance();
    const std::string kEffect = effectFile();
    audio->reset();
    ASSERT_FALSE(audio->isDeviceOpen());
    engine::Log::clear();
    audio->playEffect(kEffect, true);
    audio->playBackgroundMusic(kEffect, true);
    EXPECT_EQ(audio->deviceState().effectsPlaying, 0);
    EXPECT_FALSE(audio->deviceState().musicPlaying);
    EXPECT_EQ(audio->calls().size(), 2u);
    // The file is there, but without a device the engine must not log a playing line or a
    // complaint about the sound.
    EXPECT_EQ(logLinesWith("AudioEngine:"), 0);
    audio->reset();
}

}  // namespace
