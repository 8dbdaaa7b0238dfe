// The pause dialog: its buttons by tag and the codes they report, the restart question, the
// remove button's state, the sound switch.
#include <vector>

#include "android/native/ShareKit.h"
#include "common_chess_support.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "flychess/CPauseLayerFly.h"
#include "shell/CStartScene.h"

namespace {

using chess_test::ChessScreen;

// Taps the pause dialog's widgets, found by tag, and records the codes its callback reports.
// Opening adds the dialog to the scene and runs time past its opening animation before any tap.
// The tests look at the reported codes and at whether the dialog is still in the scene together,
// because the buttons differ: some report and close, close reports first and goes later, and sound
// and share do neither.
class PauseDialog : public ChessScreen {
protected:
    CPauseLayerFly* open(int variant, std::vector<int> kinds = {0, 1, 1, 1}) {
        // Seat kinds are 0 for a human, 1 for a computer and 2 for an empty seat, so the default
        // is one human against three computers.
        CPauseLayerFly* dialog = CPauseLayerFly::create(variant, kinds.data(), [this](int code) { codes.push_back(code); });
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        scene->addChild(dialog, 1);
        driver.advance(0.8f);  // the opening wobble
        return dialog;
    }
    engine::ui::Button* button(CPauseLayerFly* dialog, int tag) {
        // Gives null both when the tag is missing and when the widget is not a button.
        return dynamic_cast<engine::ui::Button*>(widgetByTag(dialog->getLayoutFrame(), tag));
    }
    bool isOpen() const { return scene->getChildByName("PauseLayer") != nullptr; }
    std::vector<int> codes;
};

TEST_F(PauseDialog, ButtonsReportTheirCodeAndCloseTheDialog) {
    struct Case {
        int tag;
        int code;
    } cases[] = {{0, 0}, {2, 2}, {4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        codes.clear();
        CPauseLayerFly* dialog = open(0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getName(), "PauseLayer");
        ASSERT_TRUE(tapNode(button(dialog, c.tag)));
        // Comparing the whole list also proves that the code came exactly once.
        EXPECT_EQ(codes, std::vector<int>{c.code});
        EXPECT_FALSE(isOpen());
    }
}

TEST_F(PauseDialog, CloseReportsAtOnceAndTheDialogGoesAfterItsAnimation) {
    CPauseLayerFly* dialog = open(2);
    ASSERT_TRUE(tapNode(button(dialog, 11)));
    EXPECT_EQ(codes, std::vector<int>{11});
    // The code is already out while the dialog is still closing. The second look at codes, after
    // 0.4 seconds, shows that the end of the animation does not report again.
    EXPECT_TRUE(isOpen());
    driver.advance(0.4f);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(codes, std::vector<int>{11});
}

TEST_F(PauseDialog, RestartAsksFirstAndEitherAnswerClosesTheWholeDialog) {
    struct Case {
        const char* answer;
        int code;
    } cases[] = {{"Btn_Back", 0}, {"Btn_Confirm", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        codes.clear();
        CPauseLayerFly* dialog = open(0);
        ASSERT_TRUE(tapNode(button(dialog, 1)));
        // The restart button only puts up the question; a code comes with the answer. "Btn_Back"
        // gives 0, the same code as the button tagged 0, and "Btn_Confirm" gives 1.
        EXPECT_TRUE(codes.empty());
        engine::Node* box = dialog->getChildByName("ReplayConfirm");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getLocalZOrder(), 99);
        // The pause buttons under the question do not react.
        tapNode(button(dialog, 0));
        EXPECT_TRUE(codes.empty());
        ASSERT_TRUE(tapNode(engine::ui::Helper::seekWidgetByName(box, c.answer)));
        EXPECT_EQ(codes, std::vector<int>{c.code});
        EXPECT_FALSE(isOpen());
    }
}

TEST_F(PauseDialog, RemoveNeedsThreeOccupiedSeatsWithAHuman) {
    // {0, 1, 2, 1} still has three occupied seats and passes. {1, 1, 1, 2} has three as well, but
    // no 0 among them, so it is refused.
    struct Case {
        std::vector<int> kinds;
        bool enabled;
    } cases[] = {
        {{0, 1, 1, 1}, true},
        {{0, 1, 2, 1}, true},
        {{0, 0, 0, 0}, true},
        {{0, 1, 2, 2}, false},  // two seats
        {{1, 1, 1, 2}, false},  // computers only, a human was removed earlier
        {{2, 2, 2, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kinds[0] << c.kinds[1] << c.kinds[2] << c.kinds[3]);
        CPauseLayerFly* dialog = open(0, c.kinds);
        engine::ui::Button* remove = button(dialog, 2);
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->isEnabled(), c.enabled);
        if (!c.enabled) {
            EXPECT_EQ(remove->getShownPicture(), "PauseLayer/RemoveDark.png");
            codes.clear();
            // The button is disabled, so the tap's result is not asserted; what counts is that no
            // code arrives.
            tapNode(remove);
            EXPECT_TRUE(codes.empty());
        }
        // Nothing in this loop closes the dialog, so it is removed before the next case opens its
        // own.
        dialog->removeFromParent();
    }
}

TEST_F(PauseDialog, FightVariantHasNoHelpButton) {
    for (int variant : {0, 1, 2}) {
        CPauseLayerFly* dialog = open(variant);
        // Variant 1 hides the button but keeps it in the layout, so looking it up by tag still
        // works.
        EXPECT_EQ(button(dialog, 4)->isVisible(), variant != 1) << variant;
        dialog->removeFromParent();
    }
}

TEST_F(PauseDialog, SoundButtonFlipsTheChessSoundSettingAndItsPicture) {
    // Stored before the dialog opens, so that the first picture is known to be the "on" one.
    engine::UserDefault::getInstance()->setIntegerForKey("FlychessSoundTag", 1);
    CPauseLayerFly* dialog = open(0);
    engine::ui::Button* sound = button(dialog, 5);
    EXPECT_EQ(sound->getShownPicture(), "PauseLayer/Sound.png");
    tapNode(sound);
    // The default of -1 tells a missing key from a stored 0. The two taps take the setting from 1
    // to 0 and back to 1.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("FlychessSoundTag", -1), 0);
    EXPECT_EQ(sound->getShownPicture(), "PauseLayer/SoundClose.png");
    tapNode(sound);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("FlychessSoundTag", -1), 1);
    EXPECT_EQ(sound->getShownPicture(), "PauseLayer/Sound.png");
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(isOpen());
}

TEST_F(PauseDialog, ShareSharesTheAppWithoutACodeAndKeepsTheDialog) {
    CPauseLayerFly* dialog = open(0);
    // Without the Java part the share switch is on.
    EXPECT_TRUE(button(dialog, 6)->isVisible());
    // Drops calls recorded earlier, so the check for a non-empty list can only be met by this tap.
    ShareKit::clearCalls();
    tapNode(button(dialog, 6));
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(ShareKit::calls().empty()) << "the share button must share the app";
}

TEST_F(PauseDialog, HomeOpensTheStartMenuWithoutReportingACode) {
    CPauseLayerFly* dialog = open(0);
    ASSERT_TRUE(tapNode(button(dialog, 3)));
    // The new scene becomes the running one only after a step.
    driver.step(1);
    EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
    EXPECT_TRUE(codes.empty()) << "the game must not resume or restart under the start menu";
}

}  // namespace
