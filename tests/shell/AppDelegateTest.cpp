// The app's start-up and lifecycle: the first-run gold, the language's search paths, the design
// resolution, the texts loaded before the first scene, and the background and foreground.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "blocks/common/GameItem.h"
#include "blocks/common/TetrisTexts.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "flychess/FlyChessTexts.h"
#include "fresh_process.h"
#include "shell/AppDelegate.h"
#include "shell/CAppConfig.h"
#include "shell/CStartScene.h"
#include "netfly/NetFlySettings.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/NetLibSettings.h"
#include "netlib/ServiceHostSettings.h"
#include "shell/MyUserHelper.h"
#include "services/RemoteConfigSettings.h"
#include "shell/ReputationSettings.h"
#include "services/CGameBaseInfo.h"
#include "support/TempDir.h"

namespace {

using engine::ResolutionPolicy;
using engine::Size;
using engine::testing::DriverOptions;
using engine::testing::TestDriver;

// The app with the system language fixed (the Java part is not asked).
class AppWithLanguage : public AppDelegate {
public:
    explicit AppWithLanguage(int languageEx) : m_languageEx(languageEx) {}
    // Launching picks the resource folder and the texts by this number; the tests below expect 1
    // for zh, 2 for ft, 3 for ja and 4 for en.
    int getCurrentLanguageEx() override { return m_languageEx; }

private:
    int m_languageEx;
};

// Both runs use one writable folder, so the second finds what the first stored. It expects a total
// of 300 again: a repeated gift would show as 600.
TEST(AppStartUp, FirstRunGivesThreeHundredGoldAndTheSecondRunNone) {
    support::TempDir writable("app-first-run");
    auto oneRun = [&writable](int expectedGold) {
        return shell_test::runAsOneAppRun([&writable, expectedGold] {
            // The folder has to be set before the AppDelegate is built, because the gold is
            // expected right after that, without any launch call.
            engine::FileUtils::getInstance()->setWritablePath(writable.path());
            engine::UserDefault::getInstance()->setFilePath("");
            AppDelegate app;
            EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getTotalUserGold(), expectedGold);
            EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("giveGold", false));
        });
    };
    // The helper's answer is compared with an empty string, so any text it returns fails the test
    // and is printed.
    EXPECT_EQ(oneRun(300), "");
    EXPECT_EQ(oneRun(300), "");
}

// The 22 paths with L for the language folder, as the engine keeps them (with a trailing '/').
std::vector<std::string> expectedPaths(const std::string& L) {
    // The order counts, since the whole vector is compared and the engine looks through its search
    // paths from first to last. A new resource folder has to be added here at the same place as in
    // the app.
    const std::vector<std::string> pattern = {
        "free_skin1/pub",   "free_skin1/L",        "clik_addone/pub",    "clik_addone/L",     "star_skins/pub",
        "star_skins/L",     "qorvex_skin1/pub",    "qorvex_skin1/L",     "PublicRes/pub",     "PublicRes/L",
        "FlyingChessSkin6", "FlyingChessSkin6/pub", "FlyingChessSkin6/L", "FlyingChessSkin6/zh", "PublicRes/zh",
        "qorvex_skin1/zh",  "free_skin1/zh",       "star_skins/zh",      "clik_addone/zh",    "NetFlyingChess/pub",
        "NetFlyingChess/L", "NetFlyingChess/zh",
    };
    std::vector<std::string> paths;
    for (std::string p : pattern) {
        // Only a final "/L" is a placeholder: with "ja", "free_skin1/L" becomes "free_skin1/ja/",
        // while "free_skin1/pub" just gets its slash. With "zh" the result equals the fixed "/zh"
        // entries, so those folders stand in the list twice and the app has to keep both. The size
        // check keeps size() - 2 from wrapping round on a very short string.
        if (p.size() > 2 && p.compare(p.size() - 2, 2, "/L") == 0) p.replace(p.size() - 1, 1, L);
        paths.push_back(p + "/");
    }
    return paths;
}

TEST(AppStartUp, SearchPathsAreReplacedByTheTwentyTwoOfTheLanguage) {
    const struct {
        int languageEx;
        const char* folder;
    } cases[] = {{1, "zh"}, {2, "ft"}, {3, "ja"}, {4, "en"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languageEx);
        TestDriver driver;
        // A path from before the launch, which has to be gone afterwards: the app replaces the
        // list and does not add to it.
        engine::FileUtils::getInstance()->setSearchPaths({"left/over/"});
        AppWithLanguage app(c.languageEx);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), expectedPaths(c.folder));
    }
}

// The policy turns on height divided by width, with the limit of 1.5 on the stretched side: 1080 /
// 720 is exactly 1.5 and gives EXACT_FIT, 1079 / 720 is about 1.499 and gives SHOW_ALL. The design
// size is 720x1280 in both cases.
TEST(AppStartUp, TallFramesAreStretchedAndWideOnesShownWhole) {
    const struct {
        Size frame;
        ResolutionPolicy policy;
    } cases[] = {
        {{768, 1024}, ResolutionPolicy::SHOW_ALL},
        {{720, 1280}, ResolutionPolicy::EXACT_FIT},
        {{1080, 2160}, ResolutionPolicy::EXACT_FIT},
        {{720, 1080}, ResolutionPolicy::EXACT_FIT},  // exactly 1.5
        {{720, 1079}, ResolutionPolicy::SHOW_ALL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        DriverOptions options;
        options.frameSize = c.frame;
        // The design size starts equal to the frame, so in every case but 720x1280 the size
        // checked below can only come from the launch.
        options.designSize = c.frame;
        TestDriver driver(options);
        engine::Director* director = engine::Director::getInstance();
        // Both values are set to the opposite of what is expected, so the checks below show that
        // the launch itself sets 60 frames a second and hides the statistics.
        director->setAnimationInterval(1.0f / 30);
        director->setDisplayStats(true);
        AppWithLanguage app(1);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        engine::GLView* view = director->getOpenGLView();
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        EXPECT_EQ(view->getDesignResolutionSize(), Size(720, 1280));
        EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60);
        EXPECT_FALSE(director->isDisplayStats());
    }
}

TEST(AppStartUp, WithoutAWindowTheAppMakesOneNamedByItsConfig) {
    TestDriver driver;
    support::TempDir dir("app-config");
    // The line also covers the config's syntax: a comment line is skipped, and the blanks round
    // the value and the closing semicolon are dropped, which leaves "Test window".
    const std::string config = dir.write("app.cfg", "# test\nwindow_title = Test window ;\n");
    CAppConfig::getInstance()->setPath(config);
    // The driver brings a view of its own; it is taken away so that the launch has to make one.
    engine::Director::getInstance()->setOpenGLView(nullptr);
    AppWithLanguage app(1);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "Test window");
    EXPECT_EQ(view->getDesignResolutionSize(), Size(720, 1280));
    // CAppConfig is a singleton that outlives the test. Without this reset, later tests would
    // still be pointed at a file in this test's temporary folder.
    CAppConfig::getInstance()->setPath("");
}

// The first case leaves the key out and expects the default id 24; the second sets 31, which shows
// that the config wins over the default.
TEST(AppStartUp, TheScoreServiceStartsWithTheGameIdOfTheConfig) {
    const struct {
        const char* config;
        int gameId;
    } cases[] = {{"", 24}, {"score_game_id=31\n", 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        TestDriver driver;
        support::TempDir dir("app-config");
        // Nothing listens there: the service's first request fails at once.
        CAppConfig::getInstance()->setPath(dir.write("app.cfg", std::string("score_host=127.0.0.1\n") + c.config));
        AppWithLanguage app(1);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(CGameBaseInfo::GetGameId(), c.gameId);
        // The launch has started the score service, so it is stopped here, before the config path
        // is reset and the driver and the folder of this round go away.
        CNetOper::GetInstance()->Stop();
        CAppConfig::getInstance()->setPath("");
    }
}

TEST(AppStartUp, TheStartMenuRunsWithTheTextsOfTheLanguageLoaded) {
    const struct {
        int languageEx;
        const char* noGold;  // a text of each language's block-game table
    } cases[] = {{1, "金币"}, {4, "gold"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languageEx);
        TestDriver driver;
        AppWithLanguage app(c.languageEx);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // The cast gives null for a scene of another type, so this checks both that a scene runs
        // and that it is the start menu.
        EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
        EXPECT_NE(std::string(Ln_NoGold).find(c.noGold), std::string::npos) << Ln_NoGold;
        // The item records take the texts loaded before them.
        EXPECT_FALSE(std::string(Ln_LuckyName).empty());
        // Comparing with the loaded text catches item records filled too early. The check before
        // it that the name is not empty matters, because two empty strings would be equal as well.
        EXPECT_EQ(GAME_ITEM_LUCKY.name, Ln_LuckyName);
        EXPECT_EQ(GAME_ITEM_REFRESH.info, Ln_RefreshBlockInfo);
        EXPECT_FALSE(g_arrPlayerName[0].empty());
    }
}

// A scene of the app that counts the lifecycle calls.
class CountingScene : public CBaseScene {
public:
    // The macro supplies the static create() that the test below uses. The overrides do not call
    // the base class, so the scene does nothing but count.
    ENGINE_CREATE_FUNC(CountingScene)
    void EnterBackGround() override { ++backgrounds; }
    void EnterForeGround() override { ++foregrounds; }
    int backgrounds = 0;
    int foregrounds = 0;
};

TEST(AppLifecycle, BackgroundStopsFramesAndAudioAndTellsTheScene) {
    TestDriver driver;
    CountingScene* scene = CountingScene::create();
    driver.runScene(scene);
    AppDelegate app;
    // Clears the calls recorded so far, so that the list at the end holds only those of the two
    // lifecycle events.
    engine::AudioEngine::getInstance()->reset();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(scene->backgrounds, 1);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(scene->foregrounds, 1);
    // The whole list is compared, so the order is fixed too: music before effects, both when
    // pausing and when resuming.
    EXPECT_EQ(TestDriver::audioCalls(), (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects",
                                                                   "resumeBackgroundMusic", "resumeAllEffects"}));
}

// The running scene is a plain engine scene without EnterBackGround or EnterForeGround. The app
// has to find that out before it tells the scene anything, and still stop and restart the frames.
TEST(AppLifecycle, BackgroundDuringASceneTransitionOnlyStopsFramesAndAudio) {
    TestDriver driver;
    // A transition runs a scene of the engine's, not one of the app's.
    driver.runScene(engine::Scene::create());
    AppDelegate app;
    engine::AudioEngine::getInstance()->reset();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    // Checked before the return to the foreground, so only the two pause calls may be in the list.
    EXPECT_EQ(TestDriver::audioCalls(), (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects"}));
    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
}

TEST(AppConfig, MissingKeysAndFilesGiveTheDefaults) {
    support::TempDir dir("app-config");
    const std::string config = dir.write("app.cfg", "score_port=6600x\nscore_host=10.0.0.2\n");
    CAppConfig* app = CAppConfig::getInstance();
    app->setPath(config);
    EXPECT_EQ(app->getString("score_host", "default"), "10.0.0.2");
    EXPECT_EQ(app->getString("missing", "default"), "default");
    EXPECT_EQ(app->getInt("score_port", 6600), 6600);  // not a number
    app->setPath(dir.path() + "none.cfg");
    EXPECT_EQ(app->getString("score_host", "default"), "default");
    app->setPath("");
}

TEST(AppConfig, TheHostsFileComesBeforeThePackagedOne) {
    support::TempDir dir("app-config");
    const std::string config = dir.write("host.cfg", "window_title=From the host\n");
    setenv("GAME_CONFIG_FILE", config.c_str(), 1);
    // An empty path leaves the choice of file to CAppConfig: the one named by GAME_CONFIG_FILE if
    // that is set, otherwise the packaged one. The variable is changed before this call both
    // times, so that the choice is made with its new value.
    CAppConfig::getInstance()->setPath("");
    EXPECT_EQ(CAppConfig::getInstance()->getString("window_title", ""), "From the host");
    unsetenv("GAME_CONFIG_FILE");
    CAppConfig::getInstance()->setPath("");
    // The packaged file of res/.
    EXPECT_EQ(CAppConfig::getInstance()->getString("window_title", ""), "Casual games");
}

TEST(AppConfig, HostNamesPortsAndAddressesComeFromTheConfigAndMissingOnesKeepTheirDefaults) {
    support::TempDir dir("app-config");
    const std::string config = dir.write("app.cfg",
                                         "dispatcher_port=7200\n"
                                         "score_port=70000\n"  // no such port: the default stays
                                         "scramble_mask=0x01020304\n"
                                         "online_param_host=param.test\n"
                                         "score_host=score.test\n"
                                         "host_address_base=http://127.0.0.1:8080/\n"
                                         "ad_server_url=http://ads.test\n"
                                         "game_dispatcher_host_second=dispatch.test\n"
                                         "game_login_password=otherword\n"
                                         "time_server_ip=10.1.2.3\n"
                                         "ad_list_server_url=http://lists.test\n");
    CAppConfig::getInstance()->setPath(config);
    // Copies taken before the config is applied. Keys that are missing or refused are compared
    // with these and not with fixed numbers, so the test holds when a default changes.
    const NetLibSettings netBefore = GetNetLibSettings();
    const ServiceHostSettings hostsBefore = GetServiceHostSettings();
    const NetFlySettings onlineBefore = GetNetFlySettings();
    AppDelegate::applyServiceSettings();
    const NetLibSettings net = GetNetLibSettings();
    EXPECT_EQ(net.dispatcherPort, 7200);
    // Port numbers end at 65535, so 70000 is refused and the earlier port stays. The next check
    // covers a key that the config does not have at all.
    EXPECT_EQ(net.scorePort, netBefore.scorePort);
    EXPECT_EQ(net.onlineParamPort, netBefore.onlineParamPort);
    // The mask is written in hexadecimal, so the 0x prefix has to be understood when the value is
    // read.
    EXPECT_EQ(net.scrambleMask, 0x01020304u);
    EXPECT_EQ(GetServiceHostSettings().onlineParamHost, "param.test");
    EXPECT_EQ(GetServiceHostSettings().appListHost, hostsBefore.appListHost);
    EXPECT_EQ(GetServiceHostSettings().scoreHost, "score.test");
    EXPECT_EQ(GetHostLookupSettings().baseAddress, "http://127.0.0.1:8080/");
    EXPECT_EQ(GetReputationSettings().adServerUrl, "http://ads.test");
    // Only the second dispatcher host is in the config; the first must not change along with it.
    EXPECT_EQ(GetNetFlySettings().dispatcherHostFirst, onlineBefore.dispatcherHostFirst);
    EXPECT_EQ(GetNetFlySettings().dispatcherHostSecond, "dispatch.test");
    EXPECT_EQ(GetNetFlySettings().loginPassword, "otherword");
    const RemoteConfigSettings remote = GetRemoteConfigSettings();
    EXPECT_EQ(remote.timeServerIp, "10.1.2.3");
    EXPECT_EQ(remote.adListServerUrl, "http://lists.test");
    // The share texts and links that players post come over https unless the config says otherwise.
    EXPECT_EQ(remote.shareServerUrl.rfind("https://", 0), 0u);
    CAppConfig::getInstance()->setPath("");
}

}  // namespace
