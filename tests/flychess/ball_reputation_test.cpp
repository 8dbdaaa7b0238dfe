// The rate-to-unlock prompt of the plane skins: its pictures by system language and rating
// history, its layout form, and its buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Helper.h"
#include "flychess/BallReputationLayer.h"
#include "support/TempDir.h"

namespace {

// Opens the prompt in a running scene and checks the pictures it shows and how it answers taps.
// The fixture points the resource root at a fresh temporary folder, so the prompt builds its
// picture form unless a test writes the layout file there before opening it. Tests about language
// also construct an application object first, which reports a fixed language while the prompt is
// created. Each prompt hangs under the same setup layer, so looking it up by name there tells
// whether a button closed it.
class LanguageApp : public engine::Application {
public:
    explicit LanguageApp(engine::LanguageType language) : m_language(language) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    engine::LanguageType getCurrentLanguage() override { return m_language; }

private:
    engine::LanguageType m_language;
};

class SkinPrompt : public ::testing::Test {
protected:
    SkinPrompt() {
        engine::FileUtils::getInstance()->setResourceRoot(m_res.path());
        engine::FileUtils::getInstance()->setSearchPaths({});
        m_scene = engine::Scene::create();
        m_setup = engine::Layer::create();
        m_scene->addChild(m_setup);
        m_driver.runScene(m_scene);
    }
    BallReputationLayer* open() {
        // A failed create gives null, which is passed on without touching the scene, so callers
        // that use the prompt assert on it first. Depth 10 puts it above the setup layer's own
        // content.
        BallReputationLayer* prompt = BallReputationLayer::create();
        if (prompt) m_setup->addChild(prompt, 10);
        return prompt;
    }
    // Looks among the prompt's direct children first, then inside its menus, and the first match
    // wins. A menu item answers with its normal-state picture. A missing name ends as "none",
    // since casting a null node gives null again.
    static std::string picture(BallReputationLayer* prompt, const char* name) {
        engine::Node* node = prompt->getChildByName(name);
        for (engine::Node* child : prompt->getChildren())
            if (!node && dynamic_cast<engine::Menu*>(child)) node = child->getChildByName(name);
        if (auto* s = dynamic_cast<engine::Sprite*>(node)) return s->getPictureName();
        if (auto* item = dynamic_cast<engine::MenuItemSprite*>(node))
            if (auto* s = dynamic_cast<engine::Sprite*>(item->getNormalImage())) return s->getPictureName();
        return "none";
    }

    // Declared before the driver and therefore destroyed after it, so the folder outlives the
    // scene that loads from it.
    support::TempDir m_res{"skin-prompt-res"};
    engine::testing::TestDriver m_driver;
    engine::Scene* m_scene = nullptr;
    engine::Layer* m_setup = nullptr;
};

TEST_F(SkinPrompt, AChineseSystemWithoutTheLayoutGetsTheChinesePictures) {
    LanguageApp app(engine::LanguageType::CHINESE);
    BallReputationLayer* prompt = open();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getName(), "BallReputationName");
    EXPECT_EQ(picture(prompt, "img_bg"), "ball_reputation/pass_barrier_reputation_bg_zh.png");
    EXPECT_EQ(picture(prompt, "btn_confirm"), "ball_reputation/pass_barrier_reputation_yes_zh.png");
    EXPECT_EQ(picture(prompt, "btn_cancel"), "ball_reputation/pass_barrier_reputation_no_zh.png");
}

TEST_F(SkinPrompt, APlayerWhoHasRatedSeesTheSecondPictures) {
    LanguageApp app(engine::LanguageType::GERMAN);
    // The count has to be stored before the prompt opens, because the pictures are checked
    // straight after creation. A count of 1 brings the "2" into the names, and German falls to the
    // English suffix, giving bg2_en.
    engine::UserDefault::getInstance()->setIntegerForKey("user_commentCount", 1);
    BallReputationLayer* prompt = open();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(picture(prompt, "img_bg"), "ball_reputation/pass_barrier_reputation_bg2_en.png");
    EXPECT_EQ(picture(prompt, "btn_confirm"), "ball_reputation/pass_barrier_reputation_yes2_en.png");
}

TEST_F(SkinPrompt, TheButtonsStandUnderTheCentreAndEitherClosesThePrompt) {
    BallReputationLayer* prompt = open();
    ASSERT_NE(prompt, nullptr);
    int touchesBelow = 0;
    auto* below = engine::EventListenerTouchOneByOne::create();
    // The increment makes the result true, so this listener claims any touch that reaches it. The
    // counter can stay at 0 only while the prompt above swallows the touch.
    below->onTouchBegan = [&touchesBelow](engine::Touch*, engine::Event*) { return ++touchesBelow > 0; };
    m_setup->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, m_setup);

    m_driver.tap(engine::Vec2(30, 30));
    EXPECT_EQ(touchesBelow, 0) << "the prompt takes every touch";
    // The centre is (360, 640) and y grows upwards, so subtracting 36 lands below it. The "yes"
    // button lies further down, at 640 - 136 = 504.
    ASSERT_TRUE(m_driver.tap(engine::Vec2(360, 640 - 36)));  // "no"
    EXPECT_EQ(m_setup->getChildByName("BallReputationName"), nullptr);
    // The same point as the first tap. A count of exactly 1 also shows that the tap on "no" did
    // not leak through to the layer below.
    m_driver.tap(engine::Vec2(30, 30));
    EXPECT_EQ(touchesBelow, 1) << "its listener went with it";

    open();
    ASSERT_TRUE(m_driver.tap(engine::Vec2(360, 640 - 136)));  // "yes"
    EXPECT_EQ(m_setup->getChildByName("BallReputationName"), nullptr);
}

TEST_F(SkinPrompt, TheLayoutFormIsUsedWhenTheAppCarriesIt) {
    // Must be written before open(), as the form is chosen while the prompt is created. The taps
    // below aim at the positions given here: y 500 for img_cancel and y 700 for img_confirm.
    m_res.write("GameReputationLayer.json", R"({"version": 1, "root": {"class": "Layout", "name": "skin_layout",
        "size": [720, 1280], "children": [
        {"class": "ImageView", "name": "img_confirm", "position": [360, 700], "size": [300, 100], "image": "ok.png"},
        {"class": "ImageView", "name": "img_cancel", "position": [360, 500], "size": [300, 100], "image": "no.png"}]}})");
    BallReputationLayer* prompt = open();
    ASSERT_NE(prompt, nullptr);
    EXPECT_NE(prompt->getChildByName("skin_layout"), nullptr);
    EXPECT_EQ(prompt->getChildByName("img_bg"), nullptr);
    ASSERT_TRUE(m_driver.tap(engine::Vec2(360, 500)));
    EXPECT_EQ(m_setup->getChildByName("BallReputationName"), nullptr);
    open();
    ASSERT_TRUE(m_driver.tap(engine::Vec2(360, 700)));
    EXPECT_EQ(m_setup->getChildByName("BallReputationName"), nullptr);
}

}  // namespace
