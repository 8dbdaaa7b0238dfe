#pragma once
// The rules of the two coin games, apart from their pages so they can be checked on their own:
// what a play costs and when it is allowed, which info state a page shows, the prize tables and
// the light of the dial, which slows down over its paces before it may stop.
#include <string>

namespace ns_common {

class CoinGameRules {
public:
    // ---- lucky dial ----
    static const int kDialCells = 12;
    static const int kDialFreePlays = 3;
    static const int kDialPlayCost = 9;
    static const int kDialMaxPlays = 10;
    // The prize of each cell in ring order (clockwise from the top-left corner).
    static int DialCellCoins(int cell);
    static bool DialPlayAllowed(int playsToday, int coins);
    // 0 for a free play, else the cost of the next play.
    static int DialPlayCost(int playsToday);
    // 1 free plays left, 2 a paid play affordable, 3 not affordable, 4 no more today.
    static int DialInfoState(int playsToday, int coins);

    // ---- slot machine ----
    static const int kSlotSymbols = 5;
    static const int kSlotPlayCost = 27;
    static const int kSlotMaxSpins = 10;
    static int SlotSymbolCoins(int symbol);
    // The symbol at index 0 to 11 of the list every reel draws from.
    static int SlotDrawList(int index);
    // spinsToday counts the spin being started.
    static bool SlotSpinAllowed(int spinsToday, int coins);
    static int SlotSpinCost(int spinsToday);
    static int SlotInfoState(int spinsToday, int coins);

    // The day key of the play-count rows, "%04d%02d%02d" of the local date.
    static std::string TodayKey();
};

// The light of the dial: a step every `pace` frames; the pace grows by a frame after every
// `stepsPerPace` + 1 steps at it, and the light may stop on the result once the pace has passed
// the slowest.
class DialLight {
public:
    void Start(int firstCell);
    // One frame; true when a step was made (the lit cell changed).
    bool Frame();
    // The light may stop now (when it stands on the result).
    bool MayStop() const { return m_pace > kSlowestPace; }
    int LitCell() const { return m_lit; }
    int Pace() const { return m_pace; }

    static const int kFirstPace = 2;
    static const int kStepsPerPace = 2;
    static const int kSlowestPace = 8;

private:
    int m_stepsAtPace = 0;
    int m_frames = 0;
    int m_pace = kFirstPace;
    int m_lit = -1;
};

}  // namespace ns_common
