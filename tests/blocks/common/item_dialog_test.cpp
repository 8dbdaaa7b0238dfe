/*
 * Tests the item purchase dialog on real resources: its hidden starting state, the texts and
 * picture it takes from an item, and its two buttons. The fixture sets up the resource paths
 * before it asks for the dialog, because building it needs them. Tests then show an item, find
 * widgets by name and tap them, and a counter tells whether the accept handler ran.
 */
#include <gtest/gtest.h>

#include <string>

#include "blocks/common/GameItem.h"
#include "blocks/common/GameItemUI.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "shell/MyUserHelper.h"

namespace {

// The handler is a plain function that can't carry state, so it counts in a global, which SetUp()
// resets for each test.
int g_accepted = 0;
void accept() { ++g_accepted; }

// GAME_RES_ROOT wins and is used as it is; GAME_SOURCE_DIR gets "/res" added. With neither set,
// the path of this source file is cut at its last "/tests/", so "/w/tests/blocks/a.cpp" gives
// "/w/res".
std::string resRoot() {
    const char* root = std::getenv("GAME_RES_ROOT");
    const char* source = std::getenv("GAME_SOURCE_DIR");
    if (root) return root;
    if (source) return std::string(source) + "/res";
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

class ItemDialog : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(resRoot());
        engine::FileUtils::getInstance()->setSearchPaths({"PublicRes/pub", "PublicRes/en", "PublicRes/zh"});
        scene = engine::Scene::create();
        driver.runScene(scene);
        dialog = GameItemUI::getInstance(scene);
        ASSERT_NE(dialog, nullptr);
        g_accepted = 0;
    }
    // Gives null both when no widget has the name and when it has another type, so the name and T
    // must both match.
    template <typename T>
    T* widget(const char* name) {
        return dynamic_cast<T*>(engine::ui::Helper::seekWidgetByName(dialog, name));
    }
    engine::Vec2 centreOf(const char* name) {
        const engine::Rect box = widget<engine::ui::Widget>(name)->getWorldBoundingBox();
        return engine::Vec2(box.getMidX(), box.getMidY());
    }

    engine::testing::TestDriver driver;
    engine::Scene* scene = nullptr;
    GameItemUI* dialog = nullptr;
};

}  // namespace

TEST_F(ItemDialog, madeHiddenOverTheLayerAndCentred) {
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->getLocalZOrder(), 100);
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_FALSE(widget<engine::ui::Widget>("txt_description")->isVisible());
    EXPECT_FALSE(widget<engine::ui::Text>("txt_item_memo")->isVisible()) << "no ads wall, no note line";
    EXPECT_EQ(widget<engine::ui::Button>("btn_ok")->getNormalFile(), "CashGift/CGLbtok.png");
    EXPECT_EQ(widget<engine::ui::Button>("btn_cancel")->getNormalFile(), "CashGift/CGLbtno.png");
    EXPECT_EQ(widget<engine::ui::Button>("btn_ok")->getPressedFile(), "");
    const engine::Rect panel = widget<engine::ui::Widget>("game_item_panel")->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(panel.getMidX(), 360.f);
}

TEST_F(ItemDialog, showsTheItemAndOkRunsTheAcceptHandlerThenHides) {
    // A copy, so the test's texts don't change the shared item record.
    GAME_ITEM item = GAME_ITEM_LUCKY;
    item.name = "Lucky";
    item.info = "Clears a group";
    // 44 characters is the longest note that keeps the info area at 180; the next test uses 45 and
    // gets 225.
    item.note = std::string(44, 'n');
    ns_common::MyUserHelper::getInstance()->changeUserGold(
        1234 - ns_common::MyUserHelper::getInstance()->getTotalUserGold());
    dialog->showGameItem(item, "50", accept);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(widget<engine::ui::Text>("txt_item_title")->getString(), "Lucky");
    EXPECT_EQ(widget<engine::ui::Text>("txt_item_info")->getString(), "Clears a group");
    EXPECT_EQ(widget<engine::ui::Text>("txt_item_price")->getString(), "50");
    EXPECT_EQ(widget<engine::ui::Text>("txt_user_gold")->getString(), "1234") << "the player's gold";
    EXPECT_EQ(widget<engine::ui::ImageView>("img_item")->getRenderFile(), "item_ico_lucky.png");
    EXPECT_EQ(widget<engine::ui::Text>("txt_item_info")->getTextAreaSize().height, 180.f);

    driver.tap(centreOf("btn_ok"));
    EXPECT_EQ(g_accepted, 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ItemDialog, aLongNoteGivesTheInfoTheShorterAreaAndCancelAcceptsNothing) {
    dialog->showGameItem2("t", "i", std::string(45, 'n').c_str(), "", "10", accept);
    EXPECT_EQ(widget<engine::ui::Text>("txt_item_info")->getTextAreaSize().height, 225.f);
    driver.tap(centreOf("btn_cancel"));
    EXPECT_EQ(g_accepted, 0);
    EXPECT_FALSE(dialog->isVisible());
}

// The retry item has an empty picture name, and then the image isn't touched. The break item is
// shown first so that there is a known picture to find afterwards.
TEST_F(ItemDialog, retryItemLeavesThePictureAsItWas) {
    dialog->showGameItem(GAME_ITEM_BREAK, "10", accept);
    dialog->hiddenUI();
    dialog->showGameItem(GAME_ITEM_RETRY, "100", accept);
    EXPECT_EQ(widget<engine::ui::ImageView>("img_item")->getRenderFile(), "item_ico_break.png");
}
