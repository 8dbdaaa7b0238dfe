// The app in the desktop host: a headless run launches the start menu, the scripted taps reach
// its feedback and share buttons, the back key asks whether to leave, and the snapshot shows the
// buttons where the menu's table puts them.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/HostProcess.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string hostBinary() {
    const char* dir = getenv("GAME_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/host/host";
}

class StartMenuRun : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/start-menu-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(access(hostBinary().c_str(), X_OK), 0) << "build the host first: " << hostBinary();
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir, ec);
    }

    // The host headless with the script; its exit status, and its output in *output.
    int runHost(const std::string& script, std::string* output, const std::vector<std::string>& extra = {},
                const std::string& run = "") {
        const std::string scriptFile = dir + "/script.txt";
        std::ofstream(scriptFile) << script;
        const std::string out = dir + "/output.txt";
        std::vector<std::string> argv = {hostBinary(),     "--headless",           "--writable", dir + "/writable" + run,
                                         "--snapshot-dir", dir + "/shots" + run, "--script",   scriptFile};
        argv.insert(argv.end(), extra.begin(), extra.end());
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(out);
        std::ostringstream text;
        text << in.rdbuf();
        *output = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string dir;
};

// A pixel of a PNG at a design point (origin bottom left) as 0xRRGGBB; -1 when unreadable.
long pixelAt(cairo_surface_t* png, int x, int yUp) {
    const int height = cairo_image_surface_get_height(png);
    const int y = height - 1 - yUp;
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS || x < 0 || y < 0 ||
        x >= cairo_image_surface_get_width(png) || y >= height)
        return -1;
    cairo_surface_flush(png);
    const unsigned char* row =
        cairo_image_surface_get_data(png) + static_cast<size_t>(y) * cairo_image_surface_get_stride(png);
    uint32_t argb;
    memcpy(&argb, row + 4 * x, 4);
    return static_cast<long>(argb & 0xFFFFFF);
}

TEST_F(StartMenuRun, TheSnapshotShowsTheMenuButtonsWhereTheTablePutsThem) {
    std::string output;
    const int status = runHost(
        "wait 0.2\n"
        "tap 610 1180\n"
        "expect-log jni:showFeedback()\n"
        "tap 430 1180\n"
        "expect-log sharelink=\n"
        "key back\n"
        "expect-log jni:showExitGameStatic()\n"
        "wait 0.1\n"
        "snapshot menu\n",
        &output);
    // The app closes at once without its Java part ("Game Start Error"), as on a device.
    if (output.find("running without the Java part") != std::string::npos)
        GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("showing the gallery"), std::string::npos) << output;

    cairo_surface_t* png = cairo_image_surface_create_from_png((dir + "/shots/menu.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << output;
    EXPECT_EQ(cairo_image_surface_get_width(png), 720);
    EXPECT_EQ(cairo_image_surface_get_height(png), 1280);
    // Each button's picture is a panel of its own colour (tools/gen_shell_pictures.py); the
    // point looked at is inside the panel, left of and below its label.
    const struct {
        const char* button;
        int x, y;  // the button's centre
        int offset;
        long colour;
    } table[] = {
        {"local chess", 180, 640, 140, 0xE0602A},   {"online chess", 540, 640, 140, 0x2A6FE0},
        {"block drop", 180, 500, 140, 0x2AA84A},    {"click plus one", 540, 500, 140, 0xA02AD0},
        {"colour paths", 540, 360, 140, 0xD0A020},  {"hexagon cover", 180, 360, 140, 0x20A8B0},
        {"feedback", 610, 1180, 60, 0x707A88},      {"share", 430, 1180, 60, 0xE07AA0},
    };
    for (const auto& b : table) {
        EXPECT_EQ(pixelAt(png, b.x - b.offset, b.y - 45), b.colour) << b.button;
    }
    // Nothing in the third slot: the ad-slot button is not part of this build.
    EXPECT_EQ(pixelAt(png, 250, 1180), pixelAt(png, 360, 100)) << "the background";
    cairo_surface_destroy(png);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The set-up screen from the menu, a classic game with red for the player and three computers,
// throws and taps until mid-game; the same seed must give the same board, and red's throws and
// choices must have mattered (the run that leaves red alone after the set-up ends elsewhere).
TEST_F(StartMenuRun, AClassicGameFromTheMenuReachesTheSameMidGameBoardForTheSameSeed) {
    const char* script = "tests/flychess/host_classic_midgame.txt";
    const support::HostProcessResult first = support::playHostScript(script, dir + "/one");
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    const support::HostProcessResult second = support::playHostScript(script, dir + "/two");
    ASSERT_EQ(second.status, 0) << second.output;
    const std::string board = readFile(dir + "/one/shots/classic_midgame.png");
    EXPECT_FALSE(readFile(dir + "/one/shots/classic_setup.png").empty());
    ASSERT_FALSE(board.empty());
    EXPECT_EQ(board, readFile(dir + "/two/shots/classic_midgame.png")) << "the same seed must play the same game";
    const support::HostProcessResult idle = support::playHostScriptWithoutPlayer(script, "classic_setup", dir + "/idle");
    ASSERT_EQ(idle.status, 0) << idle.output;
    EXPECT_NE(board, readFile(dir + "/idle/shots/classic_midgame.png")) << "red's taps moved nothing";
}

// The single-player button's tap builds the set-up screen in the 13th frame: --frame-stats counts
// that frame and the first (entering the start menu) as the scene changes and the 29 frames after
// it as the last scene's.
TEST_F(StartMenuRun, FrameStatsTellTheSceneChangeFromTheLastScenesFrames) {
    std::string output;
    const int status = runHost("wait 0.2\ntap 180 640\nwait 0.5\ntap 120 100\n", &output, {"--frame-stats"});
    if (output.find("running without the Java part") != std::string::npos)
        GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(status, 0) << output;
    const size_t at = output.find("host: frame stats: 42 frames; update us: median ");
    ASSERT_NE(at, std::string::npos) << output;
    const std::string line = output.substr(at, output.find('\n', at) - at);
    EXPECT_NE(line.find("; last scene 29 frames, update us: median "), std::string::npos) << line;
    EXPECT_NE(line.find("; 2 scene changes, update us max "), std::string::npos) << line;
}

}  // namespace
