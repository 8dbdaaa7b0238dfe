// The rate-the-app prompt with the Java part: the language of the system locale picks its
// pictures and layout folders, and its buttons open the store's rating page or the feedback page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Helper.h"
#include "shell/GameReputationLayer.h"
#include "shell/VykReputation.h"
#include "support/JvmEnvironment.h"
#include "support/TempDir.h"

namespace {

// Runs the rating prompt against a Java virtual machine, whose configured locale decides the
// picture names and the order of the language folders, and whose record of calls shows which page
// a button opened. The locale has to be set before a prompt is created, and the record is cleared
// just before a tap so that it holds what the tap caused. This constant's initialiser asks for the
// machine during static initialisation, ahead of the tests.
static const bool kJvm = support::useJvm();

// The root has no name because these tests look for the buttons inside it and do not compare which
// layout was loaded.
const char* const kLayout = R"({"version": 1, "root": {"class": "Layout", "size": [720, 1280], "children": [
    {"class": "ImageView", "name": "img_confirm", "position": [360, 700], "size": [300, 100], "image": "ok.png"},
    {"class": "ImageView", "name": "img_cancel", "position": [360, 500], "size": [300, 100], "image": "no.png"},
    {"class": "ImageView", "name": "img_feedback", "position": [360, 300], "size": [300, 100], "image": "fb.png"}]}})";

class PromptLanguage : public ::testing::Test {
protected:
    PromptLanguage() {
        PUB_SetTestClock(1767225600);
        engine::FileUtils::getInstance()->setResourceRoot(m_res.path());
        engine::FileUtils::getInstance()->setSearchPaths({});
        m_scene = engine::Scene::create();
        m_board = engine::Layer::create();
        m_scene->addChild(m_board);
        m_driver.runScene(m_scene);
        // Runs in the body, when the Java scope and the driver already exist. The app flag is not
        // set here, and the backgrounds expected below are the bg pictures, not bg2.
        VYK_InitReputationConfig();
    }
    ~PromptLanguage() override { PUB_ClearTestClock(); }

    void carry(const std::vector<std::string>& files) {
        for (const std::string& f : files) m_res.write(f, f.find(".json") != std::string::npos ? kLayout : "x");
    }
    // Meant for the picture forms: a layout has no img_bg sprite and would give "no background".
    // The prompts stay on the board, so repeated calls stack them, but the name is read from the
    // newly made one.
    std::string background(const char* locale) {
        jvm::setConfig("locale", locale);
        GameReputationLayer* prompt = GameReputationLayer::create();
        if (!prompt) return "no prompt";
        m_board->addChild(prompt);
        auto* bg = dynamic_cast<engine::Sprite*>(prompt->getChildByName("img_bg"));
        return bg ? bg->getPictureName() : "no background";
    }
    GameReputationLayer* layoutPrompt() {
        carry({"reputation/GameReputationLayer.json"});
        if (!GameReputationLayer::showReputationDialog(m_board, 1, 3)) return nullptr;
        return dynamic_cast<GameReputationLayer*>(m_board->getChildren().back());
    }
    // False means either that the layout has no such widget or that the driver reported the tap as
    // failed, so callers assert on it.
    bool tapWidget(GameReputationLayer* prompt, const char* name) {
        engine::Node* w = engine::ui::Helper::seekWidgetByName(prompt, name);
        if (!w) return false;
        return m_driver.tap(w->convertToWorldSpace(engine::Vec2(w->getContentSize().width / 2, w->getContentSize().height / 2)));
    }

    support::TempDir m_res{"reputation-res"};
    engine::testing::TestDriver m_driver;
    // Declared after the driver, so it ends before the driver does.
    support::JvmScope m_scope;
    engine::Scene* m_scene = nullptr;
    engine::Layer* m_board = nullptr;
};

TEST_F(PromptLanguage, TheLanguageFoldersOfTheLayoutFollowTheLocale) {
    carry({"reputation/GameReputationLayer.json"});
    const std::string folder = m_res.path() + "reputation/";
    struct Case {
        const char* locale;
        std::vector<std::string> folders;
    } cases[] = {
        {"zh_CN", {"zh/", "en/"}},
        {"zh_TW", {"ft/", "zh/", "en/"}},
        {"ja_JP", {"ja/", "en/", "zh/"}},
        {"es_ES", {"en/", "zh/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Emptied for each locale, since folders added for the one before would stay in front and
        // spoil the order compared below.
        engine::FileUtils::getInstance()->setSearchPaths({});
        jvm::setConfig("locale", c.locale);
        ASSERT_NE(GameReputationLayer::create(), nullptr);
        // The layout folder comes first, then the languages by preference. For zh_TW that is
        // reputation/, then ft/, zh/ and en/ within it; es_ES has no folder of its own and starts
        // with en/.
        std::vector<std::string> expected{folder};
        for (const std::string& f : c.folders) expected.push_back(folder + f);
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), expected);
    }
}

TEST_F(PromptLanguage, TheLanguageFolderPicturesFallBackWhenALanguageHasNone) {
    // This one file selects the folder form. No background is carried yet, so the zh and en names
    // below are fallbacks given without such a picture being there.
    carry({"reputation/zh/pass_barrier_reputation_yes.png"});
    EXPECT_EQ(background("zh_CN"), "reputation/zh/pass_barrier_reputation_bg.png");
    EXPECT_EQ(background("zh_TW"), "reputation/zh/pass_barrier_reputation_bg.png");
    EXPECT_EQ(background("ja_JP"), "reputation/en/pass_barrier_reputation_bg.png");
    EXPECT_EQ(background("vi_VN"), "reputation/en/pass_barrier_reputation_bg.png");
    // Files added in mid-test count from the next prompt on, so the same two locales now get their
    // own folders.
    carry({"reputation/ft/pass_barrier_reputation_bg.png", "reputation/ja/pass_barrier_reputation_bg.png"});
    EXPECT_EQ(background("zh_TW"), "reputation/ft/pass_barrier_reputation_bg.png");
    EXPECT_EQ(background("ja_JP"), "reputation/ja/pass_barrier_reputation_bg.png");
}

TEST_F(PromptLanguage, TheSuffixedPicturesFallBackWhenALanguageHasNone) {
    // With nothing carried, the language moves from the folder into the file name. zh_HK falls
    // back to zh and ja_JP to en until their own pictures are written.
    EXPECT_EQ(background("zh_CN"), "reputation/pass_barrier_reputation_bg_zh.png");
    EXPECT_EQ(background("zh_HK"), "reputation/pass_barrier_reputation_bg_zh.png");
    EXPECT_EQ(background("ja_JP"), "reputation/pass_barrier_reputation_bg_en.png");
    carry({"reputation/pass_barrier_reputation_bg_ft.png", "reputation/pass_barrier_reputation_bg_ja.png"});
    EXPECT_EQ(background("zh_HK"), "reputation/pass_barrier_reputation_bg_ft.png");
    EXPECT_EQ(background("ja_JP"), "reputation/pass_barrier_reputation_bg_ja.png");
}

TEST_F(PromptLanguage, ConfirmOpensTheRatingPageAndCloses) {
    GameReputationLayer* prompt = layoutPrompt();
    ASSERT_NE(prompt, nullptr);
    jvm::clearRecord();
    ASSERT_TRUE(tapWidget(prompt, "img_confirm"));
    // Comparing the whole list also proves that the page was asked for once and without arguments.
    EXPECT_EQ(jvm::recordedWith("FlyChessActivity.showCommentForResult"),
              std::vector<std::string>{"FlyChessActivity.showCommentForResult()"});
    EXPECT_TRUE(m_board->getChildren().empty());
}

TEST_F(PromptLanguage, FeedbackOpensTheFeedbackPageAndEndsThePrompts) {
    GameReputationLayer* prompt = layoutPrompt();
    ASSERT_NE(prompt, nullptr);
    jvm::clearRecord();
    ASSERT_TRUE(tapWidget(prompt, "img_feedback"));
    EXPECT_EQ(jvm::recordedWith("FlyChessActivity.showFeedback"), std::vector<std::string>{"FlyChessActivity.showFeedback()"});
    EXPECT_TRUE(jvm::recordedWith("FlyChessActivity.showCommentForResult").empty());
    EXPECT_TRUE(m_board->getChildren().empty());
    // 10 * 86400 * 1000 is 864,000,000, ten days in milliseconds. The LL suffix keeps the product
    // in 64 bits; with plain 32-bit ints, 25 days would already overflow. The refusal that follows
    // is therefore not just a shorter waiting time.
    PUB_AdvanceTestClock(10LL * 86400 * 1000);
    EXPECT_FALSE(GameReputationLayer::showReputationDialog(m_board, 1, 3));
}

TEST_F(PromptLanguage, CancelClosesWithoutARatingPage) {
    GameReputationLayer* prompt = layoutPrompt();
    ASSERT_NE(prompt, nullptr);
    jvm::clearRecord();
    ASSERT_TRUE(tapWidget(prompt, "img_cancel"));
    // The shortened name covers both the rating call and the feedback call, so neither page may
    // have been opened.
    EXPECT_TRUE(jvm::recordedWith("FlyChessActivity.show").empty());
    EXPECT_TRUE(m_board->getChildren().empty());
}

}  // namespace
