// The continue-or-restart question over a saved game.
#include "common_chess_support.h"
#include "flychess/CChoiceLayer.h"
#include "flychess/CFlyDefaultCfg.h"

namespace {

// Opens the choice dialog on the chess screen's game layer and taps its two buttons. The continue
// callback is counted here and restarts are counted by the layer, so each test can show that one
// path ran and the other did not.
class ChoiceDialog : public chess_test::ChessScreen {
protected:
    CChoiceLayer* open() {
        CChoiceLayer* dialog = CChoiceLayer::create([this]() { ++continued; });
        EXPECT_NE(dialog, nullptr);
        if (dialog) layer->addChild(dialog, 99);
        return dialog;
    }
    bool isOpen() const { return layer->getChildByName("ChoiceLayerName") != nullptr; }
    int continued = 0;
};

TEST_F(ChoiceDialog, ContinueKeepsTheSavedGame) {
    CChoiceLayer* dialog = open();
    ASSERT_TRUE(tapNode(widgetByTag(dialog->getBgSprite(), CChoiceLayer::CHOICE_CONTINUE)));
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(layer->replays, 0);
    EXPECT_FALSE(isOpen());
}

TEST_F(ChoiceDialog, NewGameRestartsTheGameLayerForEveryLocalVariant) {
    for (int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        CFlyDefaultCfg::GetInstance()->SetGameId(variant);
        // The layer outlives each turn, so its count starts again from 0; continued is not reset
        // because it must stay 0 throughout.
        layer->replays = 0;
        CChoiceLayer* dialog = open();
        ASSERT_TRUE(tapNode(widgetByTag(dialog->getBgSprite(), CChoiceLayer::CHOICE_NEW_GAME)));
        EXPECT_EQ(layer->replays, 1);
        EXPECT_EQ(layer->lastFlag, 1);
        EXPECT_EQ(continued, 0);
        EXPECT_FALSE(isOpen());
    }
}

TEST_F(ChoiceDialog, NewGameDoesNothingForAnUnknownStoredVariant) {
    for (int variant : {3, -1}) {
        CFlyDefaultCfg::GetInstance()->SetGameId(variant);
        CChoiceLayer* dialog = open();
        // The tap's own result is not checked, as only its lack of effect matters. 3 and -1 lie
        // just outside the variants 0 to 2.
        tapNode(widgetByTag(dialog->getBgSprite(), CChoiceLayer::CHOICE_NEW_GAME));
        EXPECT_EQ(layer->replays, 0) << variant;
        EXPECT_TRUE(isOpen()) << variant;
        // The dialog stayed open, so it is taken away by hand before the next one is added.
        dialog->removeFromParent();
    }
}

}  // namespace
