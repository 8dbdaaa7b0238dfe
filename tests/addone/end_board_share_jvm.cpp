// The end board's share button follows the Java part's share switch.
#include "screen_support.h"
#include "support/JvmEnvironment.h"

namespace {

// Set during static initialisation, so useJvm is called ahead of the fixtures that hold a
// JvmScope.
static const bool kJvm = support::useJvm();

class AddOneEndBoardShare : public addone_test::AddOneScreen {
protected:
    support::JvmScope scope;
};

TEST_F(AddOneEndBoardShare, theShareButtonShowsOnlyWhileSharingIsOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // Set before the board is created, so the new board meets this value from its start. Each
        // value gets a scene and board of its own.
        jvm::setConfig("isShowShare", on ? "true" : "false");
        engine::Scene* s = engine::Scene::create();
        driver.runScene(s);
        N2048_OverScene* over = N2048_OverScene::create();
        ASSERT_NE(over, nullptr);
        s->addChild(over, 1);
        EXPECT_EQ(widget(over, "btn_share")->isVisible(), on);
    }
}

}  // namespace
