// The five items of the block-popping game: prices by the uses in the level, three uses a game,
// each item's effect and refusals, bought through the item dialog.
#include <gtest/gtest.h>

#include "blocks/common/GameItemUI.h"
#include "engine/ui/Button.h"
#include "screen_support.h"

namespace {

using popping_test::PopScreen;
using popping_test::rows;

// Builds a full grid from its lowest lines: each line is padded with empty cells on the right, and
// empty rows are put on top. grid({"bg", "gb"}) gives eight empty rows, then "bg........" and
// "gb........". It takes at most ten lines of at most ten characters, because the unsigned
// subtractions would wrap beyond that.
std::vector<std::string> grid(const std::vector<std::string>& bottomLines) {
    std::vector<std::string> out(10 - bottomLines.size(), "..........");
    for (const std::string& line : bottomLines) out.push_back(line + std::string(10 - line.size(), '.'));
    return out;
}

// A full board with pairs to tap and no colour near a majority.
std::vector<std::string> fullBoard() {
    // The bottom line of noPairs() is "rybgprybgp" and becomes "yybgprybpp". With 20 blocks of
    // each colour to begin with, y and p end at 21 and r and g at 19.
    std::vector<std::string> out = popping_test::noPairs();
    out[9][0] = out[9][1];  // a pair at the bottom left
    out[9][8] = out[9][9];
    return out;
}

// Adds two lookups to the popping screen. toasted() searches the log, which keeps growing, so a
// case clears the log before the action whose hint it expects. itemButton() gives null when the
// widget is absent or is not a button.
class PopItemShop : public PopScreen {
protected:
    bool toasted(const char* text) const { return driver.logContains(std::string("showHint=") + text); }
    engine::ui::Button* itemButton(const char* name) { return dynamic_cast<engine::ui::Button*>(widget(name)); }
};

TEST_F(PopItemShop, pricesRiseWithTheUsesInTheLevelAndAGameAllowsThreeOfEach) {
    const struct {
        const char* name;
        void (*buy)();
        PlayScene::Item item;
        const char* button;
        int prices[3];
    } cases[] = {
        {"lucky", doLuckyEvent, PlayScene::ITEM_LUCKY, "btn_lucky", {50, 100, 200}},
        {"refresh", doRefreshEvent, PlayScene::ITEM_REFRESH, "btn_refresh", {20, 40, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openOn(fullBoard());
        purse()->setTotalUserGold(1000);
        int gold = 1000;
        // The price follows the number of uses so far: lucky takes 1000 to 950, 850 and 650, and
        // refresh takes it to 980, 940 and 880.
        for (int price : c.prices) {
            c.buy();
            // The item's animation has to finish before the next purchase, since lucky holds the
            // game in its setup state meanwhile.
            driver.advance(0.6f);
            gold -= price;
            EXPECT_EQ(purse()->getTotalUserGold(), gold);
        }
        EXPECT_EQ(game->getItemCount(c.item), 3);
        // Two counters are stored per item, one for the whole game and one for the level. Both
        // stand at 3 here, as the uses all fell in one level.
        EXPECT_EQ(settings()->getIntegerForKey(c.item == PlayScene::ITEM_LUCKY ? "BuyItemLucky" : "BuyItemRefresh", 0), 3);
        EXPECT_EQ(settings()->getIntegerForKey(c.item == PlayScene::ITEM_LUCKY ? "BuyItemLuckyLevel" : "BuyItemRefreshLevel", 0),
                  3);
        EXPECT_FALSE(itemButton(c.button)->isEnabled());
        EXPECT_EQ(itemButton(c.button)->getOpacity(), 120);
        driver.clearLog();
        c.buy();
        EXPECT_EQ(purse()->getTotalUserGold(), gold) << "a fourth use is refused";
    }
    // The game counter outlives the level: a resumed later level still refuses the fourth use.
    settings()->setIntegerForKey("BuyItemRefresh", 3);
    // With the level counter at 0 and the game counter at 3, a refusal can come from the game
    // counter alone. Both are written before openOn() so that the resumed game finds them.
    settings()->setIntegerForKey("BuyItemRefreshLevel", 0);
    openOn(fullBoard(), 3000, 3);
    purse()->setTotalUserGold(1000);
    driver.clearLog();
    doRefreshEvent();
    EXPECT_EQ(purse()->getTotalUserGold(), 1000);
    EXPECT_TRUE(toasted("beyond-times"));
}

TEST_F(PopItemShop, anItemIsBoughtOnlyWhenTheDialogIsConfirmedAndOnlyWithTheGold) {
    openOn(fullBoard());
    purse()->setTotalUserGold(30);
    // The tap on the item just opens the dialog. The purchase follows from btn_ok, which takes 10
    // of the 30 gold.
    ASSERT_TRUE(tapWidget(itemButton("btn_break")));
    GameItemUI* dialog = game->getItemDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(purse()->getTotalUserGold(), 30) << "nothing is bought before the confirmation";
    ASSERT_TRUE(tapWidget(engine::ui::Helper::seekWidgetByName(dialog, "btn_ok")));
    EXPECT_EQ(purse()->getTotalUserGold(), 20);
    EXPECT_TRUE(game->getOverlay()->isVisible()) << "the break waits for a block";

    purse()->setTotalUserGold(5);
    driver.clearLog();
    game->getOverlay()->setVisible(false);
    openOn(fullBoard());
    purse()->setTotalUserGold(5);
    // Magic colour costs 20, so 5 gold is refused before the overlay opens or a use is counted.
    doMagicColorEvent();
    EXPECT_TRUE(toasted("no-gold"));
    EXPECT_EQ(purse()->getTotalUserGold(), 5);
    EXPECT_FALSE(game->getOverlay()->isVisible());
    EXPECT_EQ(game->getItemCount(PlayScene::ITEM_MAGICCOLOR), 0);
}

TEST_F(PopItemShop, luckyNeedsTheFullBoardAndTurnsFiveBlocksToTheMostCommonColour) {
    openOn(fullBoard());
    purse()->setTotalUserGold(500);
    // Both values are read before the purchase, because lucky itself changes the counts. On
    // fullBoard() p and y tie at 21 and the lower index wins, so p goes from 21 to 26.
    const int most = game->board().mostCommonColour();
    const int before = game->board().colourCount(most);
    doLuckyEvent();
    EXPECT_EQ(getGameState(), GAMESTATE_SETUP) << "the lucky animation holds the taps";
    driver.advance(0.6f);
    EXPECT_EQ(getGameState(), GAMESTATE_PLAYING);
    EXPECT_EQ(game->board().colourCount(most), before + 5);
    int shown = 0;
    // Counts the sprites by their own colour, so a change that reached the model but not the
    // screen would be caught.
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r)
            if (game->starAt(c, r)->getMyID() == most) ++shown;
    EXPECT_EQ(shown, before + 5) << "the blocks on screen took the colour";
    EXPECT_TRUE(driver.logContains("showHint=lucky "));

    // Removing a group leaves the board short of 100 blocks, and lucky then has to refuse without
    // taking gold.
    tapCell(0, 0);
    settle();
    ASSERT_FALSE(game->board().isFull());
    driver.clearLog();
    const int gold = purse()->getTotalUserGold();
    doLuckyEvent();
    EXPECT_TRUE(toasted("start-use"));
    EXPECT_EQ(purse()->getTotalUserGold(), gold);
}

TEST_F(PopItemShop, magicColourRecoloursTheChosenBlockButNeverToItsOwnColour) {
    // The bottom row is "gb" with "bg" above it, so no two neighbours match, and the first tap
    // below can only pick a block for the item.
    openOn(grid({"bg", "gb"}));
    purse()->setTotalUserGold(100);
    doMagicColorEvent();
    ASSERT_TRUE(game->getOverlay()->isVisible());
    tapCell(0, 0);
    EXPECT_EQ(game->board().blockCount(), 4) << "the grid takes no tap while the item waits";
    ASSERT_EQ(game->getChosenStar(), game->starAt(0, 0));
    ASSERT_TRUE(game->getColourPanel()->isVisible());
    auto* own = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(game->getColourPanel(), "btn_star_g"));
    auto* blue = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(game->getColourPanel(), "btn_star_b"));
    EXPECT_FALSE(own->isEnabled());
    EXPECT_EQ(own->getOpacity(), 100);
    // The panel follows the chosen block: (1, 0) is blue, so the blue button is switched off and
    // the green one comes back on.
    tapCell(1, 0);
    EXPECT_EQ(game->getChosenStar(), game->starAt(1, 0)) << "another block moves the highlight";
    EXPECT_TRUE(own->isEnabled());
    EXPECT_FALSE(blue->isEnabled());
    ASSERT_TRUE(tapWidget(own));
    // Colour 1 is green, the second letter of "bgpry".
    EXPECT_EQ(game->board().colourAt(1, 0), 1);
    EXPECT_EQ(game->starAt(1, 0)->getMyID(), 1);
    EXPECT_FALSE(game->getOverlay()->isVisible());
    EXPECT_FALSE(game->getColourPanel()->isVisible());
    EXPECT_EQ(purse()->getTotalUserGold(), 80);
    tapCell(0, 0);
    settle();
    // The recoloured block joins (0, 0) and (1, 1) in a group of three worth 45. The blue block at
    // (0, 1) is left over, and a single remaining block earns a bonus of 900.
    EXPECT_EQ(game->getTotalScore(), 45 + 900) << "the new colour joins the group, one block is left";
}

TEST_F(PopItemShop, refreshKeepsAPairAtTheStartOrChangesNothingWithoutOne) {
    // Five blocks of five different colours hold no two alike, so no order could give a pair. The
    // 20 gold is spent all the same.
    openOn(grid({"bgpry"}));
    purse()->setTotalUserGold(100);
    doRefreshEvent();
    EXPECT_EQ(purse()->getTotalUserGold(), 80) << "the purchase stands";
    EXPECT_EQ(rows(game->board()), grid({"bgpry"}));

    openOn(popping_test::noPairs());
    purse()->setTotalUserGold(100);
    doRefreshEvent();
    driver.advance(0.3f);
    // The pair is put in the first two cells in cell order, which on a full board are the two
    // lowest of column 0.
    EXPECT_EQ(game->board().colourAt(0, 0), game->board().colourAt(0, 1));
    EXPECT_EQ(shownRows(), rows(game->board()));
}

TEST_F(PopItemShop, undoBringsBackTheBoardAndScoreOfTheLatestTapOnce) {
    // A new game has had no tap yet, so there is nothing to go back to and no gold is taken.
    openNew();
    purse()->setTotalUserGold(100);
    driver.clearLog();
    doUndoEvent();
    EXPECT_TRUE(toasted("cant-use-on-start"));
    EXPECT_EQ(purse()->getTotalUserGold(), 100);

    const std::vector<std::string> board = grid({"rrg", "bby", "bgy"});
    openOn(board, 100);
    purse()->setTotalUserGold(100);
    // The three b blocks pay 45 on top of the opening 100. The two y blocks in column 2 remain a
    // pair for the next tap.
    tapCell(0, 0);
    settle();
    EXPECT_EQ(game->getTotalScore(), 145);
    const std::vector<std::string> between = rows(game->board());
    // The y pair pays 20. The g above it falls beside another g, so moves remain and no level
    // bonus blurs the 165.
    tapCell(2, 0);
    settle();
    EXPECT_EQ(game->getTotalScore(), 165);
    doUndoEvent();
    driver.advance(0.5f);
    EXPECT_EQ(rows(game->board()), between) << "the board of the latest tap";
    EXPECT_EQ(game->getTotalScore(), 145) << "the score before the latest removal";
    EXPECT_EQ(purse()->getTotalUserGold(), 90);
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_EQ(shownRows(), between);
    driver.clearLog();
    // The first undo used up the remembered board, so a second one without a tap in between is
    // refused and costs nothing.
    doUndoEvent();
    EXPECT_TRUE(toasted("cant-use-repeat"));
    EXPECT_EQ(purse()->getTotalUserGold(), 90);
}

TEST_F(PopItemShop, breakRemovesALoneBlockForTenPointsAndTheBlocksAboveFall) {
    // The "bb" at the bottom is a pair, so the level does not end after the break and no bonus
    // joins the 10 points.
    openOn(grid({"g", "r", "bb"}));
    purse()->setTotalUserGold(100);
    doBreakEvent();
    ASSERT_TRUE(game->getOverlay()->isVisible());
    tapCell(5, 5);
    EXPECT_TRUE(game->getOverlay()->isVisible()) << "a tap on no block keeps the item waiting";
    // This is the r between g and bb. An ordinary group of one would count 5 by the rules, while
    // the item pays a fixed 10.
    tapCell(0, 1);
    EXPECT_FALSE(game->getOverlay()->isVisible());
    settle();
    EXPECT_EQ(game->getTotalScore(), 10);
    EXPECT_EQ(rows(game->board()), grid({"g", "bb"}));
    EXPECT_EQ(shownRows(), grid({"g", "bb"}));
    EXPECT_EQ(purse()->getTotalUserGold(), 90);
}

}  // namespace
