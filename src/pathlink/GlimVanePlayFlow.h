#pragma once
// The colour-path game's bookkeeping around a board, in the settings store and the one purse:
// a won pass (cleared count, the levels it opens, the first-win gold), moving on to the next
// pass, hints bought in the hint offer and in the shop, and the video reward. A plain model: the
// play screen and the shop call it and show what it answers.
class GlimVanePlayFlow {
public:
    static constexpr int HINT_PRICE = 10;  // the hint offer's one hint
    static constexpr int VIDEO_GOLD = 100;
    static constexpr int DEFAULT_HINTS = 8;
    static constexpr int DEFAULT_PASSES = 50;
    static constexpr int DEFAULT_OPEN_LEVEL = 2;
    static constexpr int LAST_LEVEL = 4;

    // The stored progress, each brought into its range when read (see PUB_GetStoredIntInRange):
    // the level 0 to LAST_LEVEL, the pass within the chosen level, a level's pass count 1 to
    // GlimVaneLevelFile::MAX_PASSES and its cleared count 0 to its pass count.
    static int chosenLevel();
    static int chosenPass();
    static int passCount(int level);
    static int clearedCount(int level);
    static int openLevel();
    static int hintCount();
    static void setHintCount(int hints);

    // Cleared count and level unlock of a won pass.
    static void bookWin(int level, int pass);
    // The first-win gold of the pass (the board size of its level), paid into the purse; 0 when
    // the pass was won before.
    static int payFirstWin(int level, int pass);

    struct Next {
        int level;
        int pass;
        bool allDone;  // the last pass of the hardest level: nothing follows
    };
    // Stores the next level and pass to play (and the last shown), opening the next level after
    // a level's last pass.
    static Next nextPass(int level, int pass);

    // The hint offer: 10 gold for one hint, leaving one hint. False (nothing changed) with less
    // than 10 gold.
    static bool buyOfferHint();

    enum ShopResult { SHOP_BOUGHT, SHOP_NO_GOLD, SHOP_NO_OFFER };
    // The shop's offers by button tag: 81 ten gold for one hint, 82 a hundred for twelve. The
    // gold is checked in the purse it is paid from.
    static ShopResult buyInShop(int tag);
    static int shopPrice(int tag);

    // A watched video (result 0) pays 100 gold; true when it paid.
    static bool videoReward(int result);
};
