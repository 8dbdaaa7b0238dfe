// The daily level-pack check and the package download against the fake ad-list server, through
// the Java part's HTTP connection, and the prompt that drives the download.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/PUB_Time.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "services/CCheckUpdateLevels.h"
#include "services/CUpdateLevels.h"
#include "services/RemoteConfigSettings.h"
#include "support/FakeHttpServer.h"
#include "support/JvmEnvironment.h"
#include "support/ZipBuilder.h"

using ns_common::CCheckUpdateLevels;
using support::HttpAnswer;

namespace {

// Set while the program's globals are initialised, so the Java side is asked for before the first
// test runs.
static const bool kJvm = support::useJvm();

// Serves as the folder name and as the start of the setting keys. The parts are simply joined, so
// the flag is "hex_update_updateflag" but the time is "hex_updateupdatetime", without an
// underscore.
const char* const kGame = "hex_update";
const char* const kVersionPath = "/vyk/hex_update/game_levels_update.txt";

// timegm reads the fields as UTC, so the result does not depend on the machine's time zone. Years
// count from 1900 and months from 0, which makes month 2 March; noon keeps clear of the edges of
// the day.
time_t utcDay(int day, int hour = 12) {
    struct tm t = {};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = day;
    t.tm_hour = hour;
    return timegm(&t);
}

std::string text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A touch that ends on one of the prompt's buttons.
void press(engine::Node* button) {
    // A failed assertion leaves this helper but not the test that called it. gtest's fatal
    // assertions also require the function to return void.
    ASSERT_TRUE(button);
    // The button lies two levels below the prompt, so a change to the prompt's node tree has to be
    // followed here.
    auto* prompt = dynamic_cast<ns_common::CUpdateLevels*>(button->getParent()->getParent());
    ASSERT_TRUE(prompt);
    prompt->touchEventItem(button, engine::ui::Widget::TouchEventType::ENDED);
}

// A missing key also reads as 0, so a result of 0 does not tell a cleared setting from one that
// was never written.
int setting(const std::string& key) { return engine::UserDefault::getInstance()->getIntegerForKey(key.c_str(), 0); }

// Takes the callback of the prompt.
class PromptTarget : public engine::Ref {
public:
    // Copies the number out during the call, so nothing depends on how long the caller keeps it.
    void got(engine::Node*, void* data) { codes.push_back(*static_cast<int*>(data)); }
    std::vector<int> codes;
};

// Runs the updater by hand: a call queues a request and RunPendingRequest carries it out on the
// test's own thread, so results can be checked straight afterwards. The settings, the clock, the
// status and the updater pointer are shared by the process and are put back in TearDown.
class LevelPackUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        saved = GetRemoteConfigSettings();
        RemoteConfigSettings remote = saved;
        remote.adListServerUrl = server.url("");
        SetRemoteConfigSettings(remote);
        // A fixed day makes the once-a-day rule testable: the day changes only when a test sets
        // another one.
        PUB_SetTestClock(utcDay(10));
        // Stored settings can outlast a test, and a leftover flag or time would change what the
        // next check does.
        for (const char* suffix : {"updatetime", "_updateflag", "_updateGetData"})
            engine::UserDefault::getInstance()->deleteValueForKey((std::string(kGame) + suffix).c_str());
        CCheckUpdateLevels::SetStatus(ns_common::UPDATE_LEVELS_IDLE);
        // The prompt is created without being given an updater, so the tests publish this one
        // through the shared pointer.
        CCheckUpdateLevels::m_pCCheckUpdateLevels = &updater;
    }
    void TearDown() override {
        // Cleared while the updater still exists, because it is a member and is destroyed after
        // TearDown; the pointer is never left pointing at a dead object.
        CCheckUpdateLevels::m_pCCheckUpdateLevels = nullptr;
        CCheckUpdateLevels::SetStatus(ns_common::UPDATE_LEVELS_IDLE);
        PUB_ClearTestClock();
        SetRemoteConfigSettings(saved);
    }

    // Compares the whole request target, so the version file and the packages are counted apart.
    int asked(const std::string& path) const {
        int n = 0;
        for (const auto& r : server.requests())
            if (r.target == path) ++n;
        return n;
    }
    std::string read(const std::string& path) const {
        std::ifstream in(driver.writablePath() + path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Queues the check and runs it at once, so the server has been asked and the settings written
    // by the time this returns.
    void check(const std::string& installed = "1") {
        updater.CheckHasNewLevels(kGame, installed);
        updater.RunPendingRequest();
    }
    // A newer version file, stored as the check finds it, naming pack.zip.
    void newVersionStored(const std::string& package = "pack.zip") {
        // The server offers version 2 while version 1 is passed as installed, so the check must
        // set the flag. The package itself is not fetched yet.
        files->put(kVersionPath, "version=2;\nfilename=" + package + "\n");
        check("1");
        ASSERT_EQ(setting("hex_update_updateflag"), 1);
    }

    // Members are destroyed from the bottom up, so the updater goes before the server, the Java
    // scope and the driver. The served files must stand above the server, whose initialiser uses
    // them.
    engine::testing::TestDriver driver;
    support::JvmScope scope;
    std::shared_ptr<support::ServedFiles> files = std::make_shared<support::ServedFiles>();
    support::FakeHttpServer server{support::ServeFiles(files)};
    // With false the updater has no thread of its own, so nothing runs between the steps of a
    // test.
    CCheckUpdateLevels updater{false};
    RemoteConfigSettings saved;
};

// An answer uses up the day's check when it settles the question: the installed version or a 404
// does, while a cut connection or a 500 leaves the check open for another try on the same day.
TEST_F(LevelPackUpdate, TheVersionFileIsAskedOnceADayOnlyAfterAnAnswerThatCounts) {
    const struct {
        const char* name;
        HttpAnswer answer;
        bool askedAgainOnTheSameDay;
    } cases[] = {
        {"200 with the installed version", HttpAnswer::Ok("version=1;\nfilename=pack.zip\n"), false},
        {"404", HttpAnswer::Status(404, "Not Found"), false},
        {"a cut connection", HttpAnswer::Reset(), true},
        {"500", HttpAnswer::Status(500, "Server Error"), true},
    };
    int day = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The day is raised before it is used, so the cases run on days 2 to 5 and no case is held
        // back by the one before it.
        PUB_SetTestClock(utcDay(++day));
        const int before = asked(kVersionPath);
        files->put(kVersionPath, c.answer);
        check();
        const int first = asked(kVersionPath);
        // Asks only for an increase, so a check that sends more than one request still passes.
        EXPECT_GT(first, before);
        check();
        EXPECT_EQ(asked(kVersionPath) > first, c.askedAgainOnTheSameDay);
        // None of the four answers offers a newer version, so neither the flag nor a version file
        // may be left behind.
        EXPECT_EQ(setting("hex_update_updateflag"), 0);
        EXPECT_FALSE(std::filesystem::exists(driver.writablePath() + "hex_update/game_levels_update.txt"));
    }
    // The next day asks again after a counted answer.
    PUB_SetTestClock(utcDay(20));
    const int before = asked(kVersionPath);
    check();
    EXPECT_EQ(asked(kVersionPath) - before, 1);
}

// Follows the two steps of an update: the first check stores the version file and sets the flag,
// and the second sees the flag and fetches the package.
TEST_F(LevelPackUpdate, APackageServedByTheAdServerUnpacksIntoTheGameFolder) {
    files->put("/vyk/hex_update/pack.zip",
               text(support::MakeZip({{"levels/", ""}, {"levels/l1.txt", "one"}, {"levels/l2.txt", "two"}})));
    newVersionStored();
    EXPECT_EQ(read("hex_update/game_levels_update.txt"), "version=2;\nfilename=pack.zip\n");
    // Finding a newer version does not record the day as used, so the second check can act on the
    // same day.
    EXPECT_EQ(setting("hex_updateupdatetime"), 0);

    // The next opening of the chooser downloads the package at once.
    check();
    EXPECT_EQ(asked("/vyk/hex_update/pack.zip"), 1);
    EXPECT_EQ(read("hex_update/levels/l1.txt"), "one");
    EXPECT_EQ(read("hex_update/levels/l2.txt"), "two");
    EXPECT_EQ(updater.HasDownLoadlevels(kGame), 1);
    // Installing clears the flag; if it stayed set, later checks would still take the package as
    // waiting.
    EXPECT_EQ(setting("hex_update_updateflag"), 0);
    EXPECT_EQ(CCheckUpdateLevels::GetStatus(), ns_common::UPDATE_LEVELS_INSTALLED);
    EXPECT_FALSE(updater.IsBusy());
}

TEST_F(LevelPackUpdate, AFailedDownloadKeepsTheFlagSoTheNextCheckTriesAgain) {
    const struct {
        const char* name;
        HttpAnswer answer;
    } cases[] = {
        {"a damaged package", HttpAnswer::Ok("PK not really a zip")},
        {"no package on the server", HttpAnswer::Status(404, "Not Found")},
        {"a cut connection", HttpAnswer::Reset()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands for levels installed before, which must still count as present after the new
        // download has failed.
        engine::UserDefault::getInstance()->setIntegerForKey("hex_update_updateGetData", 1);  // an earlier pack
        files->put("/vyk/hex_update/pack.zip", c.answer);
        newVersionStored();
        // 0 means that the request was accepted, not that it succeeded; the outcome appears in the
        // status once the request has run.
        EXPECT_EQ(updater.DownloadLevels(kGame), 0);
        updater.RunPendingRequest();
        EXPECT_EQ(CCheckUpdateLevels::GetStatus(), ns_common::UPDATE_LEVELS_FAILED);
        EXPECT_EQ(setting("hex_update_updateflag"), 1);
        EXPECT_EQ(updater.HasDownLoadlevels(kGame), 1);
        EXPECT_FALSE(updater.IsBusy());
        // Resets the status so that the next case cannot pass on the failure left by this one.
        CCheckUpdateLevels::SetStatus(ns_common::UPDATE_LEVELS_IDLE);
    }
}

TEST_F(LevelPackUpdate, AFailedDownloadIsNotRetriedAtEveryOpeningOfTheChooserButOnceTheNextDay) {
    files->put("/vyk/hex_update/pack.zip", HttpAnswer::Status(503, "Busy"));
    newVersionStored();
    // The flag is already set, so this check goes for the package and uses up the day's one
    // attempt on the 503.
    check();
    ASSERT_EQ(asked("/vyk/hex_update/pack.zip"), 1);
    ASSERT_EQ(CCheckUpdateLevels::GetStatus(), ns_common::UPDATE_LEVELS_FAILED);
    // More checks on the same day must not reach the server, though the flag stays set for the
    // next day.
    for (int i = 0; i < 3; ++i) check();
    EXPECT_EQ(asked("/vyk/hex_update/pack.zip"), 1) << "the same day";
    EXPECT_EQ(setting("hex_update_updateflag"), 1);

    files->put("/vyk/hex_update/pack.zip", text(support::MakeZip({{"a.txt", "a"}})));
    PUB_SetTestClock(utcDay(11));
    // The first check on the new day downloads and installs; the second finds the flag cleared.
    // The count of 2 is one failed and one successful request.
    check();
    check();
    EXPECT_EQ(asked("/vyk/hex_update/pack.zip"), 2) << "once the next day";
    EXPECT_EQ(CCheckUpdateLevels::GetStatus(), ns_common::UPDATE_LEVELS_INSTALLED);
}

TEST_F(LevelPackUpdate, APressWhileBusyIsIgnoredAndWithoutAVersionFileNothingStarts) {
    // No version file has been stored yet, so there is no package name to ask for: the call gives
    // -1 and queues nothing.
    EXPECT_EQ(updater.DownloadLevels(kGame), -1);
    EXPECT_EQ(updater.PendingKind(), 0);

    files->put("/vyk/hex_update/pack.zip", text(support::MakeZip({{"a.txt", "a"}})));
    newVersionStored();
    ASSERT_EQ(updater.DownloadLevels(kGame), 0);
    // The request is queued but not run, which already counts as busy.
    EXPECT_TRUE(updater.IsBusy());
    // A second press, after the stored file has come to name another package, changes nothing.
    std::ofstream(driver.writablePath() + "hex_update/game_levels_update.txt") << "version=3;\nfilename=other.zip\n";
    // Also gives 0, so the return value does not tell an ignored press from an accepted one.
    EXPECT_EQ(updater.DownloadLevels(kGame), 0);
    updater.RunPendingRequest();
    // The name was taken when the first press was accepted, so rewriting the stored file has no
    // effect on the queued request.
    EXPECT_EQ(asked("/vyk/hex_update/pack.zip"), 1);
    EXPECT_EQ(asked("/vyk/hex_update/other.zip"), 0);
}

TEST_F(LevelPackUpdate, ARequestSetWhileAnotherRunsIsKeptForTheNextPass) {
    files->put(kVersionPath, "version=2;\nfilename=pack.zip\n");
    updater.CheckHasNewLevels(kGame, "1");
    // The answer handler of the version file runs; meanwhile the player asks for a package.
    files->put("/vyk/hex_update/pack.zip", text(support::MakeZip({{"a.txt", "a"}})));
    // The version check is queued but has not run, so the file it would store is written by hand;
    // DownloadLevels gives -1 without one.
    std::filesystem::create_directories(driver.writablePath() + "hex_update");
    std::ofstream(driver.writablePath() + "hex_update/game_levels_update.txt") << "version=2;\nfilename=pack.zip\n";
    updater.DownloadLevels(kGame);
    // Kind 2 is the package request. It must be the one waiting now, and a single pass must carry
    // it out and leave kind 0.
    ASSERT_EQ(updater.PendingKind(), 2);
    updater.RunPendingRequest();
    EXPECT_EQ(updater.PendingKind(), 0);
    EXPECT_EQ(read("hex_update/a.txt"), "a");
}

TEST_F(LevelPackUpdate, TheUpdatersOwnThreadRunsTheRequestAndStopsWithIt) {
    files->put("/vyk/hex_update/pack.zip", text(support::MakeZip({{"a.txt", "a"}})));
    newVersionStored();
    {
        // A second updater, with its own thread. It relies on the version file and flag stored
        // through the fixture's updater, and its progress shows in the status that all updaters
        // share.
        CCheckUpdateLevels threaded(true);
        ASSERT_EQ(threaded.DownloadLevels(kGame), 0);
        // The package travels over a real socket: wait for it, boundedly.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The loop also ends at the deadline, so a stuck download fails the check below instead of
        // hanging the test.
        while (CCheckUpdateLevels::GetStatus() == ns_common::UPDATE_LEVELS_DOWNLOADING &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(CCheckUpdateLevels::GetStatus(), ns_common::UPDATE_LEVELS_INSTALLED);
    }  // joined here
    // Read after the block, when the thread has been joined and can no longer be writing.
    EXPECT_EQ(read("hex_update/a.txt"), "a");
}

// Two prompts are opened one after the other on the same scene and report to one target, so the
// list of codes grows across both.
TEST_F(LevelPackUpdate, ThePromptShowsProgressAndResultAndReportsTheChoice) {
    files->put("/vyk/hex_update/pack.zip", text(support::MakeZip({{"a.txt", "a"}})));
    newVersionStored();
    engine::Scene* scene = engine::Scene::create();
    driver.runScene(scene);
    PromptTarget target;
    auto selector = static_cast<ns_common::SEL_UpdateLevelsCallback>(&PromptTarget::got);

    // Later: the callback says so and the prompt goes.
    ASSERT_TRUE(ns_common::CUpdateLevels::create(5, scene, kGame, &target, selector));
    auto* later = dynamic_cast<engine::ui::Button*>(driver.findByTag(ns_common::CUpdateLevels::TAG_LATER));
    ASSERT_TRUE(later);
    press(later);
    // Gives the prompt a frame in which to leave the scene before the test looks for it.
    driver.step();
    EXPECT_EQ(target.codes, std::vector<int>{ns_common::kUpdateLevelsLater});
    EXPECT_FALSE(driver.find("CUpdateLevels"));

    // Now: a spinner until the package is in, then the success picture; a tap acknowledges it.
    ASSERT_TRUE(ns_common::CUpdateLevels::create(5, scene, kGame, &target, selector));
    auto* now = dynamic_cast<engine::ui::Button*>(driver.findByTag(ns_common::CUpdateLevels::TAG_NOW));
    ASSERT_TRUE(now);
    press(now);
    driver.step();
    // The press has only queued the download, so the spinner can be seen before RunPendingRequest
    // finishes the work.
    EXPECT_NE(driver.dumpTree().find("update_levels/process.png"), std::string::npos);
    updater.RunPendingRequest();
    // The download ran outside the prompt, which needs a frame to notice the new status and change
    // its picture.
    driver.step();
    const std::string shown = driver.dumpTree();
    EXPECT_EQ(shown.find("update_levels/process.png"), std::string::npos);
    EXPECT_NE(shown.find("update_levels/success.png"), std::string::npos);
    driver.tap({10, 10});
    driver.step();
    // The first code is from the earlier prompt. Pressing Now reports nothing by itself; the
    // second code comes with the tap on the success picture.
    EXPECT_EQ(target.codes, (std::vector<int>{ns_common::kUpdateLevelsLater, ns_common::kUpdateLevelsAcknowledged}));
    EXPECT_FALSE(driver.find("CUpdateLevels"));
    // Acknowledging puts the shared status back to idle, so a prompt opened later does not start
    // from an old result.
    EXPECT_EQ(CCheckUpdateLevels::GetStatus(), ns_common::UPDATE_LEVELS_IDLE);
}

TEST_F(LevelPackUpdate, AFailedDownloadShowsTheFailPictureUntilATapAndThePromptStays) {
    // The server answers 200 with a body that is no zip, so the transfer succeeds and the failure
    // comes from unpacking.
    files->put("/vyk/hex_update/pack.zip", HttpAnswer::Ok("damaged"));
    newVersionStored();
    engine::Scene* scene = engine::Scene::create();
    driver.runScene(scene);
    PromptTarget target;
    ASSERT_TRUE(ns_common::CUpdateLevels::create(5, scene, kGame, &target,
                                                 static_cast<ns_common::SEL_UpdateLevelsCallback>(&PromptTarget::got)));
    press(driver.findByTag(ns_common::CUpdateLevels::TAG_NOW));
    updater.RunPendingRequest();
    driver.step();
    EXPECT_NE(driver.dumpTree().find("update_levels/fail.png"), std::string::npos);
    driver.tap({10, 10});
    driver.step();
    EXPECT_EQ(driver.dumpTree().find("update_levels/fail.png"), std::string::npos);
    // Unlike success, a failure neither closes the prompt nor calls back: the tap only removes the
    // picture and sets the status to idle.
    EXPECT_TRUE(driver.find("CUpdateLevels"));
    EXPECT_TRUE(target.codes.empty());
    EXPECT_EQ(CCheckUpdateLevels::GetStatus(), ns_common::UPDATE_LEVELS_IDLE);
}

}  // namespace
