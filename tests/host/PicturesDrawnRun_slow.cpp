// Every registered scene opened for a few seconds, and every host script played to its end, draws
// only pictures that are in res/: the log holds no "missing picture" or "unreadable picture" line.
// The runs are independent processes, so they go side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/FakeFramePeer.h"
#include "support/FakeGameServer.h"
#include "support/FakeServerProgram.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

// At most this many hosts at once: the suite itself runs in parallel.
const size_t kSideBySide = 4;

// Runs each in turn on kSideBySide workers, the longest first when they are listed first.
std::vector<support::HostProcessResult> runSideBySide(const std::vector<std::function<support::HostProcessResult()>>& runs) {
    std::vector<support::HostProcessResult> results(runs.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (size_t w = 0; w < kSideBySide; ++w)
        workers.emplace_back([&] {
            for (size_t i = next++; i < runs.size(); i = next++) results[i] = runs[i]();
        });
    for (std::thread& t : workers) t.join();
    return results;
}

// The sanitizer builds run the host without the Java part, and the app does not start then.
bool appStartsHere() {
    support::TempDir dir("app-starts");
    return !support::ranWithoutJava(support::runHostProcess({"--headless", "--frames", "1", "--writable", dir.path()}));
}

std::vector<std::string> registeredScenes() {
    const support::HostProcessResult listed = support::runHostProcess({"--list-scenes"});
    std::vector<std::string> scenes;
    std::istringstream in(listed.output);
    std::string line;
    while (std::getline(in, line))
        // Only names: a sanitizer's report may follow the list in the same output.
        if (!line.empty() && std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
            scenes.push_back(line);
    return scenes;
}

TEST(PicturesDrawn, EveryRegisteredSceneOpensWithoutAPlaceholder) {
    if (!appStartsHere()) GTEST_SKIP() << "the app does not start without its Java part";
    const std::vector<std::string> scenes = registeredScenes();
    ASSERT_GT(scenes.size(), 20u);
    support::TempDir dir("scenes-drawn");
    std::vector<std::function<support::HostProcessResult()>> runs;
    for (const std::string& scene : scenes) {
        const std::string work = dir.path() + scene;
        runs.push_back([scene, work] {
            return support::runHostProcess({"--headless", "--seed", "7", "--seconds", "3", "--scene", scene,
                                            "--writable", work + "/", "--snapshot-dir", work});
        });
    }
    const std::vector<support::HostProcessResult> results = runSideBySide(runs);
    for (size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(scenes[i]);
        EXPECT_EQ(results[i].status, 0) << results[i].output;
        EXPECT_EQ(support::placeholderLines(results[i].output), "");
    }
}

struct Script {
    const char* file;
    const char* scene;  // "" from the start menu
    long seed;
};

// The scripts that need no peer, with the scene and seed their own tests play them with.
const Script kScripts[] = {
    {"tests/flychess/host_classic_midgame.txt", "", 7},
    {"tests/flychess/host_fight_midgame.txt", "", 7},
    {"tests/flychess/host_ludo_midgame.txt", "", 7},
    {"tests/netfly/host_shop.txt", "NetFlyShopLayer", 7},
    {"tests/netfly/host_real_name.txt", "RealNameVerifyLayer", 7},
    {"tests/addone/host_addone.txt", "", 7},
    {"tests/blocks/capsule/host_capsule.txt", "CMarioScene", 7},
    {"tests/blocks/dragdrop/host_free.txt", "", 7},
    {"tests/blocks/fallsquares/host_fallsquares.txt", "CFallSquareScene", 7},
    {"tests/blocks/hexline/host_hexline.txt", "CHexagonScene", 7},
    {"tests/blocks/popping/host_popping.txt", "PlayScene", 7},
    {"tests/blocks/tetromino/host_tetromino.txt", "CTetrisGameScene", 7},
    {"tests/hexcover/host_hexcover.txt", "QorvexGameScene", 7},
    {"tests/hexcover/host_hexcover_menu.txt", "", 7},
    {"tests/pathlink/host_pathlink.txt", "", 7},
    {"tests/services/host_coin_games.txt", "CNewChooseScene", 5},
    {"tests/services/host_gain_coins.txt", "CGainCoinScene", 7},
    {"tests/services/host_rank.txt", "ComRankScene", 7},
    {"tests/services/host_page.txt", "CShareScene", 7},
    {"tests/services/host_page.txt", "ComWeixinScene", 7},
    {"tests/services/host_page.txt", "ComCashGiftScene", 7},
    {"tests/services/host_page.txt", "CMoreExcitingScene", 7},
    {"tests/services/host_page.txt", "CTetrisMoreExcitingScene", 7},
};

std::string dispatcherConfig(const std::string& path, uint16_t port) {
    std::ofstream(path) << "game_dispatcher_host=127.0.0.1\ngame_dispatcher_host_second=127.0.0.1\n"
                        << "dispatcher_port=" << port << "\n"
                        << "host_address_base=http://127.0.0.1:" << support::ClosedLoopbackPort() << "/\n";
    return path;
}

TEST(PicturesDrawn, EveryHostScriptPlaysToItsEndWithoutAPlaceholder) {
    if (!appStartsHere()) GTEST_SKIP() << "the app does not start without its Java part";
    support::TempDir dir("scripts-drawn");
    std::vector<std::string> names;
    std::vector<std::function<support::HostProcessResult()>> runs;

    // The online scripts against the fake game server, set up as their own tests set it up: from
    // the menu through the login and the lobby to a match's end board, and a match opened by name.
    // (The lost-link script shows the same screens and waits out the server's absence: left out.)
    support::FakeGameServer server;
    ASSERT_TRUE(server.Listening());
    server.SetWealth({0, 5000, 20});
    server.SetRooms({{110, 12, 100}, {111, 8, 500}, {112, 3, 1000}, {113, 0, 0}});
    support::MatchSetup match;
    match.seed = 7;
    match.computerWaitMs = 400;
    match.preset = true;
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p) match.positions[c][p] = p < 3 ? 57 : static_cast<uint8_t>(47 + c);
    server.SetMatch(match);
    const std::string online = dispatcherConfig(dir.path() + "online.cfg", server.DispatcherPort());
    names.push_back("tests/netfly/host_online.txt");
    runs.push_back([online, work = dir.path() + "online"] {
        return support::playHostScript("tests/netfly/host_online.txt", "", 7, work, {"--config", online, "--lang", "zh"});
    });

    const uint16_t matchPort = support::ClosedLoopbackPort();
    support::FakeServerProgram matchServer({"--port", std::to_string(matchPort), "--match", "110", "--seed", "7",
                                            "--near-end", "--computer-wait-ms", "400"});
    ASSERT_EQ(matchServer.line().find("dispatcher on 127.0.0.1:" + std::to_string(matchPort)), 0u);
    const std::string matchConfig = dispatcherConfig(dir.path() + "match.cfg", matchPort);
    names.push_back("tests/netfly/host_netfly.txt");
    runs.push_back([matchConfig, work = dir.path() + "match"] {
        return support::playHostScript("tests/netfly/host_netfly.txt", "NetFlyGameScene", 7, work, {"--config", matchConfig});
    });

    // After the online ones, which take longest.
    for (const Script& s : kScripts) {
        const std::string work = dir.path() + std::to_string(runs.size());
        names.push_back(std::string(s.file) + " " + s.scene);
        runs.push_back([s, work] { return support::playHostScript(s.file, s.scene, s.seed, work); });
    }

    const std::vector<support::HostProcessResult> results = runSideBySide(runs);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(results[i].status, 0) << results[i].output;
        EXPECT_EQ(support::placeholderLines(results[i].output), "");
    }
}

}  // namespace
