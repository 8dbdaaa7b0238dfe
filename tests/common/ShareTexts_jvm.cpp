// The share entry points against the Java part in a real VM and the sharing kit's stand-in:
// which texts and link each share carries, and where it ends (the kit's menu, the kit's share
// to one platform, the Java part's own share or the system share).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "android/native/ShareKit.h"
#include "common/QuenzilShare.h"
#include "engine/Log.h"
#include "engine/testing/TestDriver.h"
#include "shell/MyUserHelper.h"
#include "support/JvmEnvironment.h"

namespace {

// The call matters more than the value: it runs while the file's statics are initialized, before
// any test body, and no test reads the constant.
static const bool kJvm = support::useJvm();

using Entries = std::vector<std::pair<std::string, std::string>>;

// No test passes this path in. It is what the kit shares of the app itself must carry as "image",
// while the picture shares carry kPicture.
const char* const kAppPicture = "/data/data/com.quenzil.flychess/files/app_show.png";
const char* const kPicture = "/tmp/shot.png";
// The record entry of the warning shown when no link is found anywhere; its text says that the
// share content holds no share link.
const char* const kNoLinkToast = "FlyChessActivity.showHintStatic(\"分享内容中没有包含分享链接，请修改\")";

// 40 characters, the link after the 30th.
const std::string kLongTitleLateLink = "飞行棋飞行棋飞行棋飞行棋飞行棋飞行棋飞行棋飞行棋飞行棋快来玩一起吧http://";
// Nine times three characters make 27, and the next three make 30, so the cut falls before the
// last three characters of the sentence. Each of these characters takes three bytes in UTF-8, so a
// cut counted in bytes would give another result.
const std::string kLongTitleLateLinkCut = "飞行棋飞行棋飞行棋飞行棋飞行棋飞行棋飞行棋飞行棋飞行棋快来玩";
// 40 characters, the link within the first 30.
const std::string kLongTitleEarlyLink = "快来玩http://t.example/abcdefghijklmnopqrst";

// Keeps the dictionary's own order, so comparing with an expected list checks order and count as
// well as values. An entry that is not text becomes "?", which no expected list contains, so a
// value stored with the wrong kind fails the comparison.
Entries entriesOf(const ShareKitDictionary& d) {
    Entries out;
    for (const auto& e : d.entries()) out.emplace_back(e.key, e.kind == ShareKitDictionary::Kind::TEXT ? e.text : "?");
    return out;
}

// What a share finds around it when it starts. The defaults stand for the kit's mode with no
// version type, no online link and nothing stored.
struct Config {
    int mode = 0;
    std::string verType;
    std::string shareUrl;  // the online parameter, "" when missing
    std::string storedText, storedUrl;
};

// Where a share must end. The loop checks the kit and the Java part in each case, so a field left
// at its default is a demand too: nothing may have arrived there.
struct Expected {
    const char* kitMethod = nullptr;  // null: the kit is not asked
    int kitPlatform = 0;
    Entries content;
    std::vector<std::string> java;  // what GameActHelper was asked to share
    bool toast = false;
};

// The trailing defaults let a case name just what it depends on; cfg(0) is the kit's mode with no
// link from outside the texts.
Config cfg(int mode, std::string verType = "", std::string shareUrl = "", std::string storedText = "",
           std::string storedUrl = "") {
    Config c;
    c.mode = mode;
    c.verType = std::move(verType);
    c.shareUrl = std::move(shareUrl);
    c.storedText = std::move(storedText);
    c.storedUrl = std::move(storedUrl);
    return c;
}

// Leaves the java list empty, so the case also fails when the Java part was asked to share.
Expected kit(const char* method, int platform, Entries content, bool toast = false) {
    Expected e;
    e.kitMethod = method;
    e.kitPlatform = platform;
    e.content = std::move(content);
    e.toast = toast;
    return e;
}

// Leaves kitMethod null, so the case also fails when the kit was asked.
Expected java(std::string line) {
    Expected e;
    e.java.push_back(std::move(line));
    return e;
}

// The share is kept as a function rather than run while the table is built, because its config
// must be applied first.
struct Case {
    const char* name;
    Config config;
    std::function<void(VykShareResult)> share;
    Expected expected;
};

// Kit, stored texts and VykShareCallback all live outside the fixture and would carry over from
// one test to the next, so the destructor puts them back. A test first calls apply(), then shares,
// then reads what the kit or the Java part recorded; m_driver.step() is needed only where an
// answer has to come back.
class ShareTextsTest : public ::testing::Test {
protected:
    ShareTextsTest() { ShareKit::reset(); }
    ~ShareTextsTest() override {
        ShareKit::reset();
        // Some tests pass lambdas that refer to their own local variables; a callback left in this
        // global would outlive them.
        VykShareCallback = nullptr;
        setStoredTexts("", "");
    }

    static void setStoredTexts(const std::string& text, const std::string& url) {
        std::string json = "{";
        if (!text.empty()) json += "\"vyk_sharecontent1\":\"" + text + "\"";
        if (!url.empty()) json += std::string(text.empty() ? "" : ",") + "\"vyk_shareurl1\":\"" + url + "\"";
        json += "}";
        ns_common::MyUserHelper::getInstance()->setCheckShareConfig(json.c_str(), static_cast<int>(json.size()));
    }

    // Brings the settings of one case into force. It may be called many times in one test, so each
    // value an earlier case could have left is replaced or cleared.
    static void apply(const Config& c) {
        // Comes before the settings below. The online link is written only when the case has one,
        // so a case without it relies on an earlier case's link being gone by now.
        jvm::reloadConfig();
        jvm::setConfig("shareMode", std::to_string(c.mode));
        jvm::setConfig("verType", c.verType);
        if (!c.shareUrl.empty()) jvm::setConfig("online.ShareUrl", c.shareUrl);
        setStoredTexts(c.storedText, c.storedUrl);
        // The records are emptied last, so that whatever the set-up itself caused is not counted
        // as part of the share.
        ShareKit::reset();
        jvm::clearRecord();
        engine::Log::clear();
    }

    engine::testing::TestDriver m_driver;
    support::JvmScope m_scope;
};

// Each row names a config, a share and the one place where it must end. In the expected kit
// content "type" is "0" for the app with a link, "1" for the app without one and "2" for a
// picture.
TEST_F(ShareTextsTest, EachShareCarriesItsTextsAndLinkToTheRightPlace) {
    // The texts are captured by value because the returned function runs in the loop, long after
    // these parameters are gone. No position is passed, so the menu must open at its default
    // place.
    auto app = [](std::string title, std::string content) {
        return [title, content](VykShareResult cb) { quenzil::common::shareApp(title, content, cb); };
    };
    auto appTo = [](std::string title, std::string content, int platform) {
        return [=](VykShareResult cb) { quenzil::common::shareAppByPlat(title, content, platform, cb); };
    };
    auto image = [](std::string title, std::string content) {
        return [=](VykShareResult cb) { quenzil::common::shareImage(title, content, kPicture, cb); };
    };
    auto imageTo = [](std::string title, std::string content, int platform) {
        return [=](VykShareResult cb) { quenzil::common::shareImageByPlat(title, content, kPicture, platform, cb); };
    };
    const Case cases[] = {
        {"the online link goes with the app", cfg(0, "", "http://s.example/u"), app("Play", "Come play"),
         kit("showShareMenu", 0,
             {{"title", "Play"}, {"content", "Come play"}, {"url", "http://s.example/u"}, {"image", kAppPicture},
              {"type", "0"}})},
        {"without the online link the content's link is taken", cfg(0), app("Play", "Come play http://c.example/d"),
         kit("showShareMenu", 0,
             {{"title", "Play"}, {"content", "Come play http://c.example/d"}, {"url", "http://c.example/d"},
              {"image", kAppPicture}, {"type", "0"}})},
        {"no link anywhere: a warning, and the menu opens without link", cfg(0), app("Play", "Come play"),
         kit("showShareMenu", 0, {{"title", "Play"}, {"content", "Come play"}, {"image", kAppPicture}, {"type", "1"}},
             true)},
        {"a long title is cut after 30 characters when its link comes later", cfg(0, "", "http://s.example/u"),
         app(kLongTitleLateLink, "Come play"),
         kit("showShareMenu", 0,
             {{"title", kLongTitleLateLinkCut}, {"content", "Come play"}, {"url", "http://s.example/u"},
              {"image", kAppPicture}, {"type", "0"}})},
        {"a long title is cut before its link when the link comes first", cfg(0, "", "http://s.example/u"),
         app(kLongTitleEarlyLink, "Come play"),
         kit("showShareMenu", 0,
             {{"title", "快来玩"}, {"content", "Come play"}, {"url", "http://s.example/u"}, {"image", kAppPicture},
              {"type", "0"}})},
        {"a short title keeps its link", cfg(0, "", "http://s.example/u"), app("Play http://t.cn", "Come play"),
         kit("showShareMenu", 0,
             {{"title", "Play http://t.cn"}, {"content", "Come play"}, {"url", "http://s.example/u"},
              {"image", kAppPicture}, {"type", "0"}})},
        {"NO_SHAREURL shares the sentence alone to platform 22", cfg(0, "NO_SHAREURL", "http://s.example/u"),
         app("飞行棋 http://t.cn", "好玩的游戏下载地址：http://d.example"),
         kit("showShareView", 22, {{"title", "飞行棋 "}, {"content", "好玩的游戏"}, {"image", kAppPicture}, {"type", "1"}})},
        {"a share to one platform goes through the kit in any share mode", cfg(1, "", "http://s.example/u"),
         appTo("Play", "Come play", 6),
         kit("showShareView", 6,
             {{"title", "Play"}, {"content", "Come play"}, {"url", "http://s.example/u"}, {"image", kAppPicture},
              {"type", "0"}})},
        {"mode 1: the Java part shares the title before its link, and the link", cfg(1),
         app("Play now http://t.example/a", "ignored"), java("GameActHelper.shareApp(\"Play now  http://t.example/a\")")},
        {"mode 1: the online link wins over the title's", cfg(1, "", "http://s.example/u"),
         app("Play now http://t.example/a", "ignored"), java("GameActHelper.shareApp(\"Play now  http://s.example/u\")")},
        {"mode 1: the text stops before the download note", cfg(1), app("好玩下载地址：http://d.example", "ignored"),
         java("GameActHelper.shareApp(\"好玩 http://d.example\")")},
        {"mode 1 with NO_SHAREURL: no link", cfg(1, "NO_SHAREURL"), app("好玩下载地址：http://d.example", "ignored"),
         java("GameActHelper.shareApp(\"好玩 \")")},
        {"mode 1: the stored share text and address win",
         cfg(1, "", "http://s.example/u", "Stored text", "http://stored.example"),
         app("Play now http://t.example/a", "ignored"),
         java("GameActHelper.shareApp(\"Stored text http://stored.example\")")},
        {"mode 2: the system share", cfg(2), app("Play now http://t.example/a", "ignored"),
         java("GameActHelper.shareAppBySys(\"Play now  http://t.example/a\", \"Play now  http://t.example/a\", "
              "\"http://t.example/a\")")},
        {"a picture through the kit's menu", cfg(0, "", "http://s.example/u"), image("Look", "My score"),
         kit("showShareMenu", 0,
             {{"title", "Look"}, {"content", "My score"}, {"url", "http://s.example/u"}, {"image", kPicture},
              {"type", "2"}})},
        {"a picture to platform 23 goes alone", cfg(0, "", "http://s.example/u"), imageTo("Look", "My score", 23),
         kit("showShareView", 23, {{"image", kPicture}, {"type", "2"}})},
        {"a picture to one platform keeps its long title", cfg(0, "", "http://s.example/u"),
         imageTo(kLongTitleLateLink, "My score", 6),
         kit("showShareView", 6,
             {{"title", kLongTitleLateLink}, {"content", "My score"}, {"url", "http://s.example/u"},
              {"image", kPicture}, {"type", "2"}})},
        {"NO_SHAREURL sends a picture alone to platform 22", cfg(0, "NO_SHAREURL", "http://s.example/u"),
         image("Look", "My score"), kit("showShareView", 22, {{"image", kPicture}, {"type", "2"}})},
        {"mode 1: a picture goes to the system share", cfg(1), image("Look 下载地址 http://d.example", "ignored"),
         java("GameActHelper.shareImageBySys(\"Look  \", \"Look  \", \"\", \"/tmp/shot.png\")")},
        {"mode 2: a picture with the stored texts", cfg(2, "", "", "Stored text", "http://stored.example"),
         image("Look", "ignored"),
         java("GameActHelper.shareImageBySys(\"Stored text http://stored.example\", \"Stored text "
              "http://stored.example\", \"http://stored.example\", \"/tmp/shot.png\")")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        apply(c.config);
        // The callback does nothing and no frame is stepped: the loop looks at the request, which
        // must have gone out by the time the call returns.
        c.share([](int, int, int, ShareKitDictionary*) {});
        const auto calls = ShareKit::calls();
        if (c.expected.kitMethod) {
            // Must be an ASSERT, since calls[0] is read next. A failure therefore ends the whole
            // test and leaves the later cases unrun.
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].method, c.expected.kitMethod);
            EXPECT_EQ(calls[0].platform, c.expected.kitPlatform);
            // Platform list and position are checked for the menu alone; a share to one platform
            // is told apart by its platform number.
            if (calls[0].method == "showShareMenu") {
                EXPECT_TRUE(calls[0].platforms.empty()) << "the menu offers every platform";
                EXPECT_EQ(calls[0].position, engine::Vec2(100, 100));
            }
            EXPECT_EQ(entriesOf(calls[0].content), c.expected.content);
        } else {
            EXPECT_TRUE(calls.empty());
        }
        // The whole list is compared: empty for a kit case, exactly one line for a Java case. The
        // warning is recorded under FlyChessActivity, so this prefix does not pick it up.
        EXPECT_EQ(jvm::recordedWith("GameActHelper.share"), c.expected.java);
        // Checked in each case, so a warning shown although a link was found fails as well.
        EXPECT_EQ(jvm::recorded(kNoLinkToast), c.expected.toast);
    }
}

// The position differs from the default (100, 100) in both coordinates, so a default used by
// mistake cannot pass.
TEST_F(ShareTextsTest, TheShareMenuOpensWhereTheCallerAsks) {
    apply(cfg(0, "", "http://s.example/u"));
    quenzil::common::shareApp("Play", "Come play", VykShareResult(), engine::Vec2(420, 660));
    const auto calls = ShareKit::calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].position, engine::Vec2(420, 660));
}

// The answer is prepared before the share, and after apply(), because apply() resets the kit and
// would drop it.
TEST_F(ShareTextsTest, TheKitsAnswerReachesTheSharesCallbackOnceOnTheMainThread) {
    apply(cfg(0, "", "http://s.example/u"));
    ShareKit::Answer answer;
    answer.state = ShareKit::STATE_SUCCESS;
    answer.platform = 6;  // the platform the player picked in the menu
    ShareKit::setShareAnswer(answer);
    std::vector<std::pair<int, int>> outcomes;
    // Starts false, so a callback that never runs cannot pass the last check. It also requires a
    // result dictionary, which a share through the kit has to deliver.
    bool onMain = false;
    quenzil::common::shareApp("Play", "Come play", [&](int, int state, int platform, ShareKitDictionary* result) {
        outcomes.emplace_back(state, platform);
        onMain = engine::Director::getInstance()->isMainThread() && result != nullptr;
    });
    // The answer is known already, but it must wait for a frame.
    EXPECT_TRUE(outcomes.empty());
    // More frames than one delivery should need: an answer delivered twice would add a second pair
    // to the outcomes.
    m_driver.step(3);
    EXPECT_EQ(outcomes, (std::vector<std::pair<int, int>>{{1, 6}}));
    EXPECT_TRUE(onMain);
}

// Shares outside the kit take another way back: the Java part calls a native, which must hand the
// outcome over to the main thread.
TEST_F(ShareTextsTest, ASystemShareReportsBackThroughTheShareNative) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        apply(cfg(mode));
        // Set after apply(), which reloads the configuration. The 6 has to come back as the
        // platform in the outcome.
        jvm::setConfig("sharedPlatform", "6");
        std::vector<std::vector<int>> outcomes;
        // Starts true, so the check below passes only when the callback ran and got a null result;
        // there is no kit dictionary on this way.
        bool withResult = true;
        quenzil::common::shareApp("Play http://t.example/a", "ignored",
                                  [&](int request, int state, int platform, ShareKitDictionary* result) {
                                      outcomes.push_back({request, state, platform});
                                      withResult = result != nullptr;
                                  });
        EXPECT_TRUE(outcomes.empty()) << "the native ran the callback on the Java part's call";
        m_driver.step(2);
        // Request 0, state 1 for success and platform 6, the same state and platform that the
        // kit's answer gives.
        EXPECT_EQ(outcomes, (std::vector<std::vector<int>>{{0, 1, 6}}));
        EXPECT_FALSE(withResult);
        EXPECT_TRUE(ShareKit::calls().empty());
    }
}

// apply() has emptied the log, so a line from an earlier test cannot satisfy the first check. The
// second looks for a different ending, "true", so the miss that is still in the log does not
// matter.
TEST_F(ShareTextsTest, WithoutTheJavaMethodTheSystemShareLogsTheMiss) {
    apply(cfg(2));
    ASSERT_TRUE(jvm::hide("com.quenzil.game.GameActHelper.shareAppBySys"));
    quenzil::common::shareAppBySys("a", "b", "c", VykShareResult());
    EXPECT_TRUE(engine::Log::contains("jni:shareAppBySys(...) false"));
    // An empty name hides nothing, so the next call finds the method again.
    ASSERT_TRUE(jvm::hide(""));
    quenzil::common::shareAppBySys("a", "b", "c", VykShareResult());
    EXPECT_TRUE(engine::Log::contains("jni:shareAppBySys(...) true"));
}

}  // namespace
