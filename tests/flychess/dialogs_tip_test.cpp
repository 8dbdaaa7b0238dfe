// The rule tips: the switch each button stores, the pictures by code, the fight tip's tick box.
#include <cstdio>
#include <string>

#include "common_chess_support.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "flychess/CFightTipLayer.h"
#include "flychess/CTipLayer.h"

namespace {

using chess_test::ChessScreen;
using engine::UserDefault;

// Taps through the two kinds of rule tip and reads back the switch each one stores. The plain tip
// keeps it under "Tip_" plus the code and the fight tip under "Fight_Tip_" plus the code, with -1
// here meaning that nothing was stored. The other tests build a tip for a code and compare the
// picture names of its parts, most of them looked up by node name.
int storedSwitch(const char* format, int code) {
    char key[32];
    snprintf(key, sizeof key, format, code);
    return UserDefault::getInstance()->getIntegerForKey(key, -1);
}

std::string pictureOf(engine::Node* parent, const char* name) {
    // A missing parent, a missing child and a child that is not a sprite all end as "(none)", so
    // the comparison fails with readable text instead of a crash.
    auto* sprite = dynamic_cast<engine::Sprite*>(parent ? parent->getChildByName(name) : nullptr);
    return sprite ? sprite->getPictureName() : std::string("(none)");
}

using TipDialog = ChessScreen;

TEST_F(TipDialog, IKnowStopsTheTipAndContinueKeepsIt) {
    struct Case {
        int code;
        int tag;
        int stored;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {7, 0, 0}, {8, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " button " << c.tag);
        int done = 0;
        CTipLayer* tip = CTipLayer::create(c.code, [&done]() { ++done; });
        ASSERT_NE(tip, nullptr);
        scene->addChild(tip, 1);
        ASSERT_TRUE(tapNode(widgetByTag(tip, c.tag)));
        EXPECT_EQ(done, 1);
        EXPECT_EQ(storedSwitch("Tip_%d", c.code), c.stored);
        EXPECT_EQ(CTipLayer::IsTipShown(c.code), c.stored == 1);
        EXPECT_EQ(scene->getChildByName("TipLayerName"), nullptr);
    }
}

TEST_F(TipDialog, TipsAreShownUntilSwitchedOff) {
    // This tests the default, so it needs a store without old switches: the 0 that the test above
    // leaves for code 7 would make it fail.
    for (int code = 0; code < CTipLayer::TIP_CODES; ++code) EXPECT_TRUE(CTipLayer::IsTipShown(code)) << code;
}

TEST_F(TipDialog, TitleAndContentFollowTheCode) {
    struct Case {
        int code;
        const char* title;
        const char* content;
    } cases[] = {{0, "Tip/Zhuangji.png", "Tip/ZhuangDieji.png"},
                 {3, "Tip/Dieji.png", "Tip/DiejiDecs.png"},
                 {7, "Tip/Liantou.png", "Tip/LiantouDecs.png"},
                 {8, "Tip/Zhuangji.png", "Tip/ZhuangjiDecs.png"}};
    for (const Case& c : cases) {
        // The tip is never added to the scene and has no callback, since only the pictures chosen
        // at creation are examined.
        CTipLayer* tip = CTipLayer::create(c.code, nullptr);
        ASSERT_NE(tip, nullptr);
        engine::Node* frame = tip->getChildByName("TipFrame");
        EXPECT_EQ(pictureOf(frame, "TipTitle"), c.title) << c.code;
        EXPECT_EQ(pictureOf(frame, "TipContent"), c.content) << c.code;
    }
}

using FightTipDialog = ChessScreen;

TEST_F(FightTipDialog, TickMeansHelpOnForTheTaskTipAndNoMoreTipsForTheOthers) {
    // The tick has opposite meanings. For code 7 a ticked box stores 1, for the other codes it
    // stores 0, and unticking turns each around: code 3 gives 0 when left alone and 1 after a tap
    // on "QuanName".
    struct Case {
        int code;
        const char* toggleBy;  // null: left ticked
        int stored;
    } cases[] = {
        {7, nullptr, 1},
        {7, "QuanName", 0},
        {7, "FightTipLabel", 0},
        {3, nullptr, 0},
        {3, "QuanName", 1},
        {0, "FightTipLabel", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " toggled by " << (c.toggleBy ? c.toggleBy : "-"));
        int done = 0;
        CFightTipLayer* tip = CFightTipLayer::create(c.code, [&done]() { ++done; });
        ASSERT_NE(tip, nullptr);
        scene->addChild(tip, 1);
        // The box starts ticked whatever was stored before: the third case opens code 7 right
        // after the second stored 0 for it.
        EXPECT_TRUE(tip->isTicked());
        if (c.toggleBy) {
            // The box and its label are separate widgets, and a tap on either one toggles the same
            // tick.
            ASSERT_TRUE(tapNode(engine::ui::Helper::seekWidgetByName(tip, c.toggleBy)));
            EXPECT_FALSE(tip->isTicked());
        }
        // This one button closes the tip for every code; what is stored depends on the tick, not
        // on the button.
        ASSERT_TRUE(tapNode(engine::ui::Helper::seekWidgetByName(tip, "FightTipButton")));
        EXPECT_EQ(done, 1);
        EXPECT_EQ(storedSwitch("Fight_Tip_%d", c.code), c.stored);
        EXPECT_EQ(scene->getChildByName("FightTipLayerName"), nullptr);
    }
}

// Code 7 has its own frame, button and label pictures; code 2 shows the other set.
TEST_F(FightTipDialog, TaskTipHasItsOwnFrameButtonAndLabel) {
    struct Case {
        int code;
        const char* frame;
        const char* button;
        const char* label;
    } cases[] = {
        {7, "fightfly_all/Fight_TaskBox.png", "fightfly_all/FightTip_Continue.png", "fightfly_all/FightTip_OpenHelp.png"},
        {2, "fightfly_all/FlyTipBox.png", "fightfly_all/Fight_IKnow.png", "fightfly_all/FightTip_NoTip.png"},
    };
    for (const Case& c : cases) {
        CFightTipLayer* tip = CFightTipLayer::create(c.code, nullptr);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(pictureOf(tip, "FightTipFrame"), c.frame);
        auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(tip, "FightTipButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getNormalFile(), c.button);
        auto* label = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(tip, "FightTipLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getRenderFile(), c.label);
    }
}

}  // namespace
