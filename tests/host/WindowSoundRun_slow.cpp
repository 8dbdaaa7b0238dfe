// A classic chess game in the desktop window, under Xvfb with SDL's dummy sound driver: the host
// opens the sound device, the engine plays each effect the game asks for from res/ and logs it,
// in order; with the chess sound switched off nothing is asked and nothing plays.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/HostProcess.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

namespace {

// A classic game opened by name with red for the player: the first-play help skipped, then two of
// red's throws with taps on its hangar and apron (design points of FC_MainScene.json).
const char* kClassicStart = "wait 1\ntap 100 1190\nwait 0.5\n";
const char* kRedThrow = "tap 200 235\nwait 1.5\ntap 147 404\ntap 89 404\ntap 147 461\ntap 89 461\ntap 250 362\nwait 1.5\n";

std::vector<std::string> linesWith(const std::string& output, const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) out.push_back(line.substr(line.find(text)));
    return out;
}

class WindowSoundRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
        xvfb = std::make_unique<support::XvfbServer>();
        ASSERT_FALSE(xvfb->display().empty()) << xvfb->error();
    }
    support::HostProcessResult play(const std::string& settings, int throws, const char* name) {
        const std::string script = dir.path() + "/" + name + ".txt";
        std::ofstream out(script);
        out << settings << kClassicStart;
        for (int i = 0; i < throws; ++i) out << kRedThrow;
        out.close();
        const double seconds = 1.5 + 3 * throws;
        setenv("DISPLAY", xvfb->display().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        support::HostProcessResult r = support::runHostProcess(
            {"--scene", "CFlyingChessScene", "--seed", "7", "--writable", dir.path() + "/" + name, "--seconds",
             std::to_string(seconds),
             "--script", script});
        unsetenv("DISPLAY");
        return r;
    }
    support::TempDir dir;
    std::unique_ptr<support::XvfbServer> xvfb;
};

TEST_F(WindowSoundRun, ClassicGameWithSoundOnPlaysItsEffectsInOrder) {
    support::HostProcessResult r = play("", 2, "on");
    if (support::ranWithoutJava(r)) GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_NE(r.output.find("host: sound device opened"), std::string::npos) << r.output;
    EXPECT_TRUE(linesWith(r.output, "AudioEngine: missing").empty()) << r.output;
    EXPECT_TRUE(linesWith(r.output, "AudioEngine: undecodable").empty()) << r.output;
    const std::vector<std::string> played = linesWith(r.output, "AudioEngine: playing ");
    ASSERT_GE(played.size(), 6u) << r.output;
    // Red's six (seed 7) rolls, takes a plane off and steps it onto the apron; the computers follow.
    EXPECT_EQ(played[0], "AudioEngine: playing \"VykAudio/Roll.mp3\"") << r.output;
    EXPECT_EQ(played[1], "AudioEngine: playing \"VykAudio/TakeOff.mp3\"") << r.output;
    EXPECT_EQ(played[2], "AudioEngine: playing \"VykAudio/ZouZi.mp3\"") << r.output;
    for (const std::string& line : played) EXPECT_NE(line.find("\"VykAudio/"), std::string::npos) << line;
}

TEST_F(WindowSoundRun, ClassicGameWithTheSoundOffPlaysNothing) {
    support::HostProcessResult r = play("set FlychessSoundTag 0\n", 1, "off");
    if (support::ranWithoutJava(r)) GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_NE(r.output.find("host: sound device opened"), std::string::npos) << r.output;
    EXPECT_TRUE(linesWith(r.output, "AudioEngine: playing ").empty()) << r.output;
}

}  // namespace
