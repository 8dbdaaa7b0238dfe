// The remove-players dialog: its rows, the boxes, what a confirmation reports or refuses, cancel.
#include <algorithm>
#include <string>
#include <vector>

#include "common_chess_support.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "flychess/CRemoveLayer.h"

namespace {

// Opens the remove-players dialog, ticks boxes by colour and checks what confirm and cancel hand
// to the callback. Each callback call is stored as a code with its list of colours, so a refusal
// is seen as an empty result list and a dialog that is still open. A box carries its colour as tag
// and is a direct child of the dialog, while the confirm and cancel buttons are looked up by their
// own tags.
struct Result {
    int code;
    std::vector<int> colours;
};

class RemoveDialog : public chess_test::ChessScreen {
protected:
    CRemoveLayer* open(std::vector<int> kinds, std::vector<int> numbers, int firstColour) {
        // create takes the numbers before the kinds, the reverse of open's parameters. Both are
        // plain int pointers, so swapping them would compile without a word.
        CRemoveLayer* dialog = CRemoveLayer::create(numbers.data(), kinds.data(), firstColour,
                                                    [this](int code, std::vector<int> colours) {
                                                        results.push_back({code, colours});
                                                    });
        EXPECT_NE(dialog, nullptr);
        if (dialog) scene->addChild(dialog, 999);
        return dialog;
    }
    // The box of a colour's row (tag = colour), a direct child of the dialog.
    static engine::ui::Button* box(CRemoveLayer* dialog, int colour) {
        return dynamic_cast<engine::ui::Button*>(dialog->getChildByTag(colour));
    }
    // A failed ASSERT leaves only this helper; the test itself carries on.
    void tick(CRemoveLayer* dialog, int colour) { ASSERT_TRUE(tapNode(box(dialog, colour))); }
    // True means that the tap landed, not that the dialog accepted the removal.
    bool confirm(CRemoveLayer* dialog) { return tapNode(widgetByTag(dialog, CRemoveLayer::REMOVE_CONFIRM)); }
    bool isOpen() const { return scene->getChildByName("RemoveLayer") != nullptr; }

    std::vector<Result> results;
};

TEST_F(RemoveDialog, RowsGoRoundFromTheBoardCornerAndSkipSeatsWithoutAPlayer) {
    // Blue is empty, and a seat numbered 0 has no name on the board.
    CRemoveLayer* dialog = open({0, 1, 2, 1}, {1, 1, 0, 2}, 2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "RemoveLayer");
    EXPECT_EQ(box(dialog, 2), nullptr);
    // From first colour 2 the order is 2, 3, 0, 1. Blue (2) is skipped without leaving a gap, so
    // green gets the top row at 870, red 710 and yellow 550.
    struct Row {
        int colour;
        engine::Vec2 position;
        const char* seat;
        const char* word;
        const char* number;
    } rows[] = {
        {3, {360, 870}, "SettingScece/GreenSys.png", "PauseLayer/Dianniao.png", "PauseLayer/2.png"},
        {0, {360, 710}, "SettingScece/RedUser.png", "PauseLayer/Wanjia.png", "PauseLayer/1.png"},
        {1, {360, 550}, "SettingScece/YellowSys.png", "PauseLayer/Dianniao.png", "PauseLayer/1.png"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.colour);
        engine::ui::Button* b = box(dialog, r.colour);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getPosition(), r.position);
        EXPECT_EQ(b->getShownPicture(), "PauseLayer/RemoveNo.png");
        ASSERT_EQ(b->getChildren().size(), 3u);
        // The children's order is fixed: seat picture, seat word, number.
        const char* pictures[] = {r.seat, r.word, r.number};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(static_cast<engine::Sprite*>(b->getChildren()[i])->getPictureName(), pictures[i]) << i;
        EXPECT_FLOAT_EQ(b->getChildren()[0]->getScale(), 0.55f);
    }
}

TEST_F(RemoveDialog, TapTogglesTheBox) {
    CRemoveLayer* dialog = open({0, 1, 1, 1}, {1, 1, 2, 3}, 0);
    tick(dialog, 2);
    EXPECT_TRUE(dialog->isTicked(2));
    EXPECT_EQ(box(dialog, 2)->getShownPicture(), "PauseLayer/RemoveYes.png");
    tick(dialog, 2);
    EXPECT_FALSE(dialog->isTicked(2));
    EXPECT_EQ(box(dialog, 2)->getShownPicture(), "PauseLayer/RemoveNo.png");
}

// Kinds are 0 human, 1 computer, 2 empty. {0, 1, 2, 1} has three seats, so ticking two leaves one
// and is too few. Ticking colour 0 in {0, 1, 1, 1} leaves three seats, which is enough, but no
// human among them.
TEST_F(RemoveDialog, ConfirmRemovesOnlyWhenTwoSeatsAndAHumanStay) {
    struct Case {
        const char* what;
        std::vector<int> kinds;
        std::vector<int> ticked;
        int tip;  // -1: confirmed
    } cases[] = {
        {"nothing ticked", {0, 1, 1, 1}, {}, CRemoveLayer::REMOVE_TIP_NONE_TICKED},
        {"three seats, two ticked", {0, 1, 2, 1}, {1, 3}, CRemoveLayer::REMOVE_TIP_TOO_FEW},
        {"all but one ticked", {0, 1, 1, 1}, {1, 2, 3}, CRemoveLayer::REMOVE_TIP_TOO_FEW},
        {"the only human ticked", {0, 1, 1, 1}, {0}, CRemoveLayer::REMOVE_TIP_NO_HUMAN},
        {"both humans ticked", {0, 0, 1, 1}, {0, 1}, CRemoveLayer::REMOVE_TIP_NO_HUMAN},
        {"two computers of four", {0, 1, 1, 1}, {3, 1}, -1},
        {"one computer of three", {2, 0, 1, 1}, {2}, -1},
        {"one human of two humans", {0, 0, 1, 2}, {0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        CRemoveLayer* dialog = open(c.kinds, {1, 2, 3, 4}, 1);
        for (int colour : c.ticked) tick(dialog, colour);
        // Asserted for refused cases as well, since the button reacts and only the outcome
        // differs.
        ASSERT_TRUE(confirm(dialog));
        if (c.tip >= 0) {
            EXPECT_TRUE(results.empty());
            EXPECT_TRUE(isOpen());
            // The shown tip doubles as the number in the picture's file name.
            EXPECT_EQ(dialog->getShownTip(), c.tip);
            auto* tip = static_cast<engine::Sprite*>(dialog->getChildByName("RemoveTip"));
            EXPECT_EQ(tip->getPictureName(), "MainScene/RemoveTip" + std::to_string(c.tip) + ".png");
            EXPECT_EQ(tip->getPosition(), engine::Vec2(360, 720));
            // A refused dialog stays in the scene, so it is removed here before the next case
            // opens one.
            dialog->removeFromParent();
            continue;
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].code, CRemoveLayer::REMOVE_CONFIRM);
        // Boxes may be ticked in any order, but the report goes by colour: ticking 3 and then 1
        // gives {1, 3}.
        std::vector<int> inColourOrder = c.ticked;
        std::sort(inColourOrder.begin(), inColourOrder.end());
        EXPECT_EQ(results[0].colours, inColourOrder);
        EXPECT_FALSE(isOpen());
    }
}

TEST_F(RemoveDialog, WarningHidesAfterItsMomentAndTheDialogStays) {
    CRemoveLayer* dialog = open({0, 1, 1, 1}, {1, 1, 2, 3}, 0);
    confirm(dialog);
    // 0 is the tip for nothing ticked, and -1 means that no tip is shown.
    EXPECT_EQ(dialog->getShownTip(), 0);
    driver.advance(1.1f);
    EXPECT_EQ(dialog->getShownTip(), 0);
    // The tip is still up at 1.1 seconds and gone at 1.3, so its time must end between the two.
    driver.advance(0.2f);
    EXPECT_EQ(dialog->getShownTip(), -1);
    EXPECT_TRUE(isOpen());
}

// Confirm takes over the ticked colours even when it refuses, so a later cancel reports {0}
// although nobody was removed. A receiver has to go by the code, not by the list.
TEST_F(RemoveDialog, CancelReportsTheLastConfirmedList) {
    struct Case {
        const char* what;
        std::vector<int> tickedBeforeConfirm;  // empty: no confirmation before cancel
        std::vector<int> reported;
    } cases[] = {
        {"no confirmation", {}, {}},
        {"a refused confirmation", {0}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        CRemoveLayer* dialog = open({0, 1, 1, 1}, {1, 1, 2, 3}, 0);
        for (int colour : c.tickedBeforeConfirm) tick(dialog, colour);
        // An empty list means going straight to cancel, which must then report no colours.
        if (!c.tickedBeforeConfirm.empty()) confirm(dialog);
        ASSERT_TRUE(tapNode(widgetByTag(dialog, CRemoveLayer::REMOVE_CANCEL)));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].code, CRemoveLayer::REMOVE_CANCEL);
        EXPECT_EQ(results[0].colours, c.reported);
        EXPECT_FALSE(isOpen());
    }
}

}  // namespace
