// Scenes opened by name: the host lists what the library registered, opens one instead of the
// start menu, and refuses a name nobody registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

TEST(SceneRun, TheListNamesTheChessScenesAndTheStartMenu) {
    support::HostProcessResult r = support::runHostProcess({"--list-scenes"});
    ASSERT_EQ(r.status, 0) << r.output;
    // The newline in the search makes each name end its line, so a longer name that only begins
    // with it does not count.
    for (const char* name : {"CStartScene", "CSettingNewScene", "CFlyingChessScene", "CFlyFightScene", "FreeScene",
                             "RankScene", "CHexagonScene", "CFallSquareScene"})
        EXPECT_NE(r.output.find(std::string(name) + "\n"), std::string::npos) << name << "\n" << r.output;
}

TEST(SceneRun, AnUnknownNameExitsWithTheList) {
    support::HostProcessResult r = support::runHostProcess({"--headless", "--scene", "NoSuchScene"});
    // Exactly 2, so neither a normal exit with 0 nor some other failure passes for the refusal.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("NoSuchScene"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("CStartScene"), std::string::npos) << r.output;
}

TEST(SceneRun, ANamedSceneOpensInsteadOfTheStartMenuAndIsSnapshotted) {
    support::TempDir dir("scene-run");
    const std::string script = dir.path() + "script.txt";
    // Both runs play this one script, so each leaves a setup.png in its own snapshot directory, s1
    // or s2.
    std::ofstream(script) << "wait 0.5\nsnapshot setup\n";
    support::HostProcessResult withScene = support::runHostProcess(
        {"--headless", "--seed", "3", "--writable", dir.path() + "w1", "--snapshot-dir", dir.path() + "s1",
         "--script", script, "--scene", "CSettingNewScene"});
    // Asked before the status is checked, so that a build without the Java part skips the test
    // instead of failing it.
    if (support::ranWithoutJava(withScene)) GTEST_SKIP() << "the app does not start without its Java part";
    ASSERT_EQ(withScene.status, 0) << withScene.output;
    // Same seed and script but no --scene; the separate writable directory keeps what the first
    // run stored out of this one.
    support::HostProcessResult menu = support::runHostProcess({"--headless", "--seed", "3", "--writable",
                                                               dir.path() + "w2", "--snapshot-dir",
                                                               dir.path() + "s2", "--script", script});
    ASSERT_EQ(menu.status, 0) << menu.output;
    const std::string setup = support::readWholeFile(dir.path() + "s1/setup.png");
    // An empty first picture would also differ from the menu's, and the comparison below would
    // then pass without showing anything.
    ASSERT_FALSE(setup.empty()) << withScene.output;
    EXPECT_NE(setup, support::readWholeFile(dir.path() + "s2/setup.png")) << "the start menu was shown instead";
}

}  // namespace
