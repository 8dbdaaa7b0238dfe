// A touch on a show-ads button reaches the Java part as its entry's link says: the app store, the
// in-app page or the system browser, each with its "show_ads" event.
#include <string>
#include <vector>

#include "android/launcher/JvmLauncher.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/WebView.h"
#include "remote_support.h"
#include "services/InnerWebScene.h"
#include "services/ShowAdsButton.h"
#include "support/JvmEnvironment.h"

using ns_common::VykCommonParamGet;
using remotetest::RemoteTest;

namespace {

static const bool kJvm = support::useJvm();

class ShowAdsTouch : public RemoteTest {
protected:
    void TearDown() override {
        VykCommonParamGet::destroy();
        RemoteTest::TearDown();
    }
    support::JvmScope scope;
};

TEST_F(ShowAdsTouch, EachOpenModeReachesItsJavaCallWithTheShowAdsEvent) {
    const struct {
        int slot;
        const char* link;
        const char* url;    // opened, and the event's label
        const char* call;   // the line the Java part records ("" none)
        bool innerPage;
    } cases[] = {
        {1, "http://page", "http://page", "", true},
        {11, "http://l?&VYK_OPEN=0", "pkg.store", "GameActHelper.gotoAppStore(\"pkg.store\")", false},
        {11, "http://l?&VYK_OPEN=2", "http://l?", "GameActHelper.openUrl(\"http://l?\", true)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        engine::testing::TestDriver fresh;
        jvm::clearRecord();
        std::ofstream(fresh.writablePath() + "adsinfo" + std::to_string(c.slot) + ".txt", std::ios::binary)
            << "version:1;order:1;item:" << (c.slot == 1 ? c.link : "pkg.store") << ",second," << c.link << ",1;";
        VykCommonParamGet::destroy();
        VykCommonParamGet::getInstance()->loadMoreAds();
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        fresh.runScene(scene);
        // Only slot 1 has a button of its own; the others are touched through a button of their tag.
        engine::ui::Button* button = engine::ui::Button::create("ads.png");
        button->setTag(c.slot - 1);
        layer->addChild(button);
        ns_common::ComShosAdsBtnCallBack(button, engine::ui::Widget::TouchEventType::ENDED);
        fresh.step();
        EXPECT_EQ(jvm::recordedWith("BaseActivityHelper.onEvent"),
                  std::vector<std::string>{"BaseActivityHelper.onEvent(\"show_ads\", \"" + std::string(c.url) + "\")"});
        if (*c.call) {
            EXPECT_TRUE(jvm::recorded(c.call)) << ::testing::PrintToString(jvm::record());
        }
        auto* page = dynamic_cast<ns_common::InnerWebScene*>(engine::Director::getInstance()->getRunningScene());
        EXPECT_EQ(page != nullptr, c.innerPage);
        if (page) {
            // The page's web view fills its web layer and shows the entry.
            engine::Node* web = page->getChildByName("weblayer");
            ASSERT_NE(web, nullptr);
            ASSERT_EQ(web->getChildrenCount(), 1u);
            auto* view = dynamic_cast<engine::ui::WebView*>(web->getChildren().front());
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->getCurrentURL(), c.url);
            EXPECT_EQ(view->getContentSize(), web->getContentSize());
        }
    }
}

}  // namespace
