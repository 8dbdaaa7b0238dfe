// The small helpers: audio, the floating text, the swallowing menu and the immediate save.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Text.h"
#include "shell/AudioHelper.h"
#include "shell/VYK_Menu.h"
#include "shell/VYK_RenderTexture.h"
#include "shell/VykShowGameText.h"

namespace {

using engine::testing::TestDriver;

// Drives the small helpers and checks what they leave behind in the engine: the list of audio
// calls, the children of a scene, the touches that get past a menu, and files on disk. The driver
// runs the scene and moves frame time, so fades and deferred saves happen only when a test steps
// it. The menu cases extend this fixture with a scene of two layers.
class ShellHelpersTest : public ::testing::Test {
protected:
    TestDriver m_driver;
};

TEST_F(ShellHelpersTest, BackgroundMusicAlreadyPlayingIsNotRestarted) {
    auto* audio = engine::AudioEngine::getInstance();
    AudioPlayBgMusic("music/a.mp3");
    // Ignored although it names another file: what counts is that some music is playing, not
    // which.
    AudioPlayBgMusic("music/b.mp3");
    EXPECT_EQ(audio->backgroundMusicFile(), "music/a.mp3");
    EXPECT_EQ(TestDriver::audioCalls(), std::vector<std::string>{"playBackgroundMusic music/a.mp3 loop"});
    AudioStopBgMusic();
    // The second stop leaves no entry in the list of calls below, so stopping is passed on only
    // while music plays.
    AudioStopBgMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    AudioPlayBgMusic("music/b.mp3");
    EXPECT_EQ(audio->backgroundMusicFile(), "music/b.mp3");
    // The list holds everything since the test began, so comparing it whole also catches calls
    // that should not have happened.
    EXPECT_EQ(TestDriver::audioCalls(), (std::vector<std::string>{"playBackgroundMusic music/a.mp3 loop",
                                                                  "stopBackgroundMusic",
                                                                  "playBackgroundMusic music/b.mp3 loop"}));
}

TEST_F(ShellHelpersTest, ASoundPlaysOnceAndTheVolumeIsTheEffects) {
    AudioPlaySound("sound/click.mp3");
    AudioSetVolume(0.5f);
    auto effects = engine::AudioEngine::getInstance()->activeEffects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].file, "sound/click.mp3");
    EXPECT_FALSE(effects[0].loop);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 0.5f);
}

TEST_F(ShellHelpersTest, TheFloatingTextShowsForASecondFadesAndIsGoneAfterOnePointEight) {
    auto* scene = engine::Scene::create();
    m_driver.runScene(scene);
    VykShowGameText(scene, "+20", engine::Color3B(255, 200, 0));
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* text = dynamic_cast<engine::ui::Text*>(scene->getChildren().at(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "+20");
    EXPECT_FLOAT_EQ(text->getFontSize(), 36.f);
    EXPECT_EQ(text->getLocalZOrder(), 9999);
    EXPECT_FLOAT_EQ(text->getPositionX(), 360.f);
    EXPECT_FLOAT_EQ(text->getPositionY(), 300.f);
    EXPECT_EQ(text->getTextColor().r, 255);
    EXPECT_EQ(text->getTextColor().g, 200);
    // The three advances reach 0.9, 1.4 and 1.85 seconds: still opaque, fading, then removed.
    // After the last one the text pointer must not be used, as the node may have been freed with
    // its removal.
    m_driver.advance(0.9f);
    EXPECT_EQ(text->getOpacity(), 255);
    m_driver.advance(0.5f);
    EXPECT_LT(text->getOpacity(), 255);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    m_driver.advance(0.45f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// A menu over a layer that counts the touches reaching it.
class MenuTest : public ShellHelpersTest {
protected:
    // The set-up is here and not in a constructor because the ASSERT macros return from the
    // function, which a constructor does not allow.
    void SetUp() override {
        auto* scene = engine::Scene::create();
        m_driver.runScene(scene);
        auto* below = engine::Layer::create();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Returning true claims the touch. The count rises only for touches that the menu has let
        // through.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++m_belowTouches;
            return true;
        };
        // Scene-graph priority offers a touch to what is drawn on top first. The menu's holder at
        // order 1 therefore comes before this layer at order 0.
        below->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        scene->addChild(below, 0);
        m_item = engine::MenuItemLabel::create(engine::Label::createWithSystemFont("play", "", 40),
                                                [this](engine::Ref*) { ++m_activations; });
        ASSERT_NE(m_item, nullptr);
        m_menu = VYK_Menu::createWithArray({m_item});
        ASSERT_NE(m_menu, nullptr);
        // Gives the menu a parent that can be hidden without hiding the menu itself.
        m_holder = engine::Node::create();
        m_holder->addChild(m_menu);
        scene->addChild(m_holder, 1);
    }
    // A point just inside the item's corner, turned into world coordinates because touches are
    // given in those.
    engine::Vec2 itemPoint() const { return m_item->convertToWorldSpace(engine::Vec2(2, 2)); }

    engine::MenuItem* m_item = nullptr;
    VYK_Menu* m_menu = nullptr;
    engine::Node* m_holder = nullptr;
    int m_belowTouches = 0;
    int m_activations = 0;
};

TEST_F(MenuTest, ASwallowingMenuKeepsItsTouchesAndAnOpenOneLetsThemThrough) {
    EXPECT_TRUE(m_driver.tap(itemPoint()));
    EXPECT_EQ(m_activations, 1);
    EXPECT_EQ(m_belowTouches, 0);
    // The counters are never reset: the three taps take the activations to 1, 2, 3 and the touches
    // below to 0, 1, 1. The item fires every time, and only the open menu passes its touch on.
    m_menu->setSwallowTouches(false);
    m_driver.tap(itemPoint());
    EXPECT_EQ(m_activations, 2);
    EXPECT_EQ(m_belowTouches, 1);
    m_menu->setSwallowTouches(true);
    m_driver.tap(itemPoint());
    EXPECT_EQ(m_activations, 3);
    EXPECT_EQ(m_belowTouches, 1);
}

TEST_F(MenuTest, NoItemIsUnderATouchWhileTheMenuOrAnAncestorIsOff) {
    engine::Touch touch;
    // The touch is made by hand and handed straight to checkOnTouch, so the event dispatcher plays
    // no part in the answer.
    touch.setTouchInfo(0, itemPoint());
    EXPECT_EQ(m_menu->checkOnTouch(&touch), m_item);
    m_holder->setVisible(false);
    EXPECT_EQ(m_menu->checkOnTouch(&touch), nullptr);
    // Each switch is put back before the next is tried, so every null has a single cause.
    m_holder->setVisible(true);
    m_menu->setVisible(false);
    EXPECT_EQ(m_menu->checkOnTouch(&touch), nullptr);
    m_menu->setVisible(true);
    m_menu->setEnabled(false);
    EXPECT_EQ(m_menu->checkOnTouch(&touch), nullptr);
    m_menu->setEnabled(true);
    // The menu is fully on again here; this point simply misses the item.
    touch.setTouchInfo(0, engine::Vec2(5, 5));
    EXPECT_EQ(m_menu->checkOnTouch(&touch), nullptr);
}

TEST_F(ShellHelpersTest, AnImmediateSaveIsOnDiskBeforeTheFrameEnds) {
    auto* texture = VYK_RenderTexture::create(8, 4, engine::Texture2D::PixelFormat::RGBA8888);
    ASSERT_NE(texture, nullptr);
    texture->clear(1, 0, 0, 1);
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    // No frame is stepped before the size is read, so the file has to be written within the call.
    // The upper-case extension must be accepted as well.
    EXPECT_TRUE(texture->saveToFileNow("Shot.PNG", true));
    EXPECT_GT(engine::FileUtils::getInstance()->getFileSize(dir + "Shot.PNG"), 0);
    // The immediate save does not set this mark; the deferred one in the next test does.
    EXPECT_FALSE(texture->isSaved());

    TestDriver::clearLog();
    // Asking for RGBA with a JPG is logged but not refused: the call still returns true and the
    // file is written.
    EXPECT_TRUE(texture->saveToFileNow("shot.JPG", true));
    EXPECT_TRUE(TestDriver::logContains("RGBA is not supported for JPG format"));
    EXPECT_GT(engine::FileUtils::getInstance()->getFileSize(dir + "shot.JPG"), 0);
    TestDriver::clearLog();
    EXPECT_TRUE(texture->saveToFileNow("plain.jpg", false));
    EXPECT_FALSE(TestDriver::logContains("RGBA is not supported"));
}

TEST_F(ShellHelpersTest, TheEnginesDeferredSaveMarksTheTextureSaved) {
    auto* texture = VYK_RenderTexture::create(4, 4, engine::Texture2D::PixelFormat::RGBA8888, 0);
    ASSERT_NE(texture, nullptr);
    m_driver.runScene(engine::Scene::create());
    // The deferred save is carried out while frames run, so the texture has to be part of the
    // running scene.
    m_driver.runningScene()->addChild(texture);
    // True means only that the save was accepted; the mark stays false until the frames below have
    // run.
    ASSERT_TRUE(texture->saveToFile("later.png", true));
    EXPECT_FALSE(texture->isSaved());
    m_driver.step(2);
    EXPECT_TRUE(texture->isSaved());
    EXPECT_GT(engine::FileUtils::getInstance()->getFileSize(engine::FileUtils::getInstance()->getWritablePath() + "later.png"), 0);
}

}  // namespace
