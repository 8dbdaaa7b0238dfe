// Links opened inside the app: a web view over the node that asked.
#include <gtest/gtest.h>

#include "common/PUB_AppInfo.h"
#include "common/QuenzilNodeHelper.h"
#include "engine/Layer.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/WebView.h"

namespace {

TEST(InAppPage, AnInAppLinkCoversTheNodeWithAWebViewOnTop) {
    engine::testing::TestDriver driver;
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(engine::Size(300, 400));
    // A child with a higher z-order is already there, so the web view is searched for by type and
    // not by its place among the children.
    layer->addChild(engine::Layer::create(), 1000);
    pub_OpenUrl("https://example.test/page", false, layer);
    engine::ui::WebView* web = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* w = dynamic_cast<engine::ui::WebView*>(child)) web = w;
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->getLocalZOrder(), 999);
    EXPECT_EQ(web->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(web->getPosition(), engine::Vec2(0, 0));
    // With the anchor and position both at (0, 0), taking over the layer's 300 x 400 size makes
    // the web view cover it exactly.
    EXPECT_EQ(web->getContentSize(), engine::Size(300, 400));
    EXPECT_EQ(web->getCurrentURL(), "https://example.test/page");
}

TEST(InAppPage, WithoutAPictureThereIsNoPublisherLogo) {
    engine::testing::TestDriver driver;
    engine::Layer* layer = engine::Layer::create();
    // No logo picture is available in this test; the call must then leave the layer without any
    // child, not even an empty sprite.
    quenzil::common::createPubLogo(layer, engine::Vec2(10, 10), engine::Size(50, 50), 5, engine::Vec2(0, 0));
    EXPECT_TRUE(layer->getChildren().empty());
}

}  // namespace
