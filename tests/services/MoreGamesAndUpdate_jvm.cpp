// The more-games layer and button over the remote configuration's more-games list, and the
// app-update prompt: what reaches the Java part's store page and what each touch leaves shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "android/launcher/JvmLauncher.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "services/CGetUpdateInfo.h"
#include "services/CMoreGameLayer.h"
#include "services/VykCommonParamGet.h"
#include "support/JvmEnvironment.h"

using ns_common::VykCommonParamGet;

namespace {

// The call runs during static initialisation, so it has been made before gtest builds any fixture.
static const bool kJvm = support::useJvm();

class MoreGames : public ::testing::Test {
protected:
    void SetUp() override {
        jvm::clearRecord();
        // The configuration is one shared instance. Destroying it before and after each test keeps
        // a list, and the position reached in it, from reaching the next test.
        VykCommonParamGet::destroy();
        scene = engine::Scene::create();
        driver.runScene(scene);
        small = engine::ui::Button::create("more.png");
        scene->addChild(small);
    }
    void TearDown() override { VykCommonParamGet::destroy(); }

    // A more-games list of two apps whose pictures have arrived.
    void listReady() {
        // The order line puts app 1 first and app 2 second, so pkg.one is the current app once the
        // list is ready. The text is a std::string and not a literal because the parser takes a
        // writable char pointer.
        std::string list = "version:7;order:1,2;{item:pkg.one,http://one,one.png;item:pkg.two,http://two,two.png;}";
        VykCommonParamGet* config = VykCommonParamGet::getInstance();
        config->handleGameInfo(&list[0], static_cast<int>(list.size()));
        // The number at the front of each picture name ties it to an entry of the order line. Both
        // pictures are handed over, since the list only counts as ready once they are there. The
        // length 3 leaves out the terminating zero.
        for (const char* name : {"1_s.png", "2_s.png"}) {
            char png[] = "PNG";
            std::string picture = name;
            config->handleGamePicture(png, 3, &picture[0]);
        }
    }
    std::string smallPicture() const { return small->getNormalFile(); }

    engine::testing::TestDriver driver;
    support::JvmScope scope;
    // Plain pointers: the scene is handed to the driver and the button to the scene, so the
    // fixture deletes neither.
    engine::Scene* scene = nullptr;
    engine::ui::Button* small = nullptr;
};

TEST_F(MoreGames, WithoutAReadyListThereIsNoLayer) {
    // SetUp has just destroyed the configuration and listReady was not called, so there is no app
    // to show and create must answer null.
    EXPECT_EQ(ns_common::CMoreGameLayer::create(3, small), nullptr);
}

TEST_F(MoreGames, ATouchOnThePictureOpensTheStorePageAndATouchBesideItMovesOn) {
    listReady();
    ns_common::CMoreGameLayer* layer = ns_common::CMoreGameLayer::create(3, small);
    ASSERT_TRUE(layer);
    engine::RefPtr<ns_common::CMoreGameLayer> keep(layer);  // the touch beside it removes it
    scene->addChild(layer);
    // The handler is called directly with no sender, so this half does not depend on where the
    // picture lies on the screen.
    layer->touchEventItem(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(jvm::recorded("GameActHelper.gotoAppStore(\"pkg.one\")")) << ::testing::PrintToString(jvm::record());
    // Opening pkg.one has already moved the list from app 1 to app 2, which the small button shows
    // at once.
    EXPECT_EQ(smallPicture(), driver.writablePath() + "2_s.png");

    // Beside the picture: the list moves on again and the layer goes.
    driver.tap({5, 5});
    driver.step();
    // The list holds two apps, so moving on from the second comes round to the first.
    EXPECT_EQ(smallPicture(), driver.writablePath() + "1_s.png");
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(MoreGames, TheSmallButtonOpensTheCurrentAppWithItsEvent) {
    ns_common::ComMoreGameBtnCallBack(small, engine::ui::Widget::TouchEventType::ENDED);
    // Only the start of the call is given, so a store page opened for whatever package would fail
    // this check.
    EXPECT_TRUE(jvm::recordedWith("GameActHelper.gotoAppStore(").empty());
    listReady();
    ns_common::ComMoreGameBtnCallBack(small, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(jvm::recorded("GameActHelper.gotoAppStore(\"pkg.one\")"));
    // The touch made before the list was ready may have left events too, so only the last one is
    // looked at.
    std::vector<std::string> events = jvm::recordedWith("BaseActivityHelper.onEvent");
    ASSERT_FALSE(events.empty());
    EXPECT_NE(events.back().find("show_game"), std::string::npos);
    EXPECT_NE(events.back().find("pkg.one"), std::string::npos);
    EXPECT_EQ(smallPicture(), driver.writablePath() + "2_s.png");
}

TEST_F(MoreGames, TheUpdatePromptOpensTheStoreOnlyFromItsUpdateButtonAndClosesEitherWay) {
    // 12 characters and 60 more make 72, which is longer than the prompt keeps. It holds the first
    // 50, that is the prefix and 38 times x, and the store must be opened with exactly that
    // shortened name.
    const std::string longPackage = "com.quenzil." + std::string(60, 'x');
    const struct {
        const char* name;
        int tag;
        bool store;
    } cases[] = {{"update", ns_common::CGetUpdateInfo::TAG_UPDATE, true}, {"close", ns_common::CGetUpdateInfo::TAG_CLOSE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the store call of the update round would still be on record in the close
        // round, which expects none.
        jvm::clearRecord();
        ns_common::CGetUpdateInfo* prompt = ns_common::CGetUpdateInfo::create(4, longPackage.c_str(), "A new version");
        ASSERT_TRUE(prompt);
        EXPECT_EQ(std::string(prompt->getPackage()), longPackage.substr(0, 50));
        scene->addChild(prompt);
        // The button is searched for in the running scene, so the prompt has to be added to it
        // first.
        engine::Node* button = driver.findByTag(c.tag);
        ASSERT_TRUE(button);
        prompt->touchEventItem(button, engine::ui::Widget::TouchEventType::ENDED);
        EXPECT_EQ(jvm::recorded("GameActHelper.gotoAppStore(\"" + longPackage.substr(0, 50) + "\")"), c.store)
            << ::testing::PrintToString(jvm::record());
        EXPECT_EQ(prompt->getParent(), nullptr);
    }
}

}  // namespace
