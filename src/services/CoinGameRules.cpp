/*
 * Answers the price, permission and prize questions of both coin games from constants and fixed
 * tables, without keeping any state. DialLight is the exception: it counts frames from Start on,
 * and its owner calls Frame once per frame.
 */
#include "services/CoinGameRules.h"

#include <ctime>

#include "common/PUB_Time.h"

namespace ns_common {

namespace {

const int kDialCoins[CoinGameRules::kDialCells] = {1, 5, 10, 1, 20, 1, 5, 10, 1, 5, 1, 50};
const int kSlotCoins[CoinGameRules::kSlotSymbols] = {1, 5, 10, 20, 50};
// Of the 12 places symbol 0 has five, 1 three, 2 two, and 3 and 4 one each, so the dearer symbols
// come up less often.
const int kSlotList[12] = {0, 1, 2, 0, 3, 0, 1, 2, 0, 1, 0, 4};

}  // namespace

int CoinGameRules::DialCellCoins(int cell) { return cell >= 0 && cell < kDialCells ? kDialCoins[cell] : 0; }

// Counts 0 to 2 are free, 3 to 9 need 9 coins, and from 10 on the answer is no.
bool CoinGameRules::DialPlayAllowed(int playsToday, int coins) {
    return playsToday < kDialMaxPlays && (playsToday < kDialFreePlays || coins >= kDialPlayCost);
}

int CoinGameRules::DialPlayCost(int playsToday) { return playsToday < kDialFreePlays ? 0 : kDialPlayCost; }

int CoinGameRules::DialInfoState(int playsToday, int coins) {
    if (playsToday < kDialFreePlays) return 1;
    if (playsToday >= kDialMaxPlays) return 4;
    return coins >= kDialPlayCost ? 2 : 3;
}

int CoinGameRules::SlotSymbolCoins(int symbol) {
    return symbol >= 0 && symbol < kSlotSymbols ? kSlotCoins[symbol] : 0;
}

int CoinGameRules::SlotDrawList(int index) { return index >= 0 && index < 12 ? kSlotList[index] : 0; }

// The first spin has the count 1 and is free; 2 to 10 need 27 coins.
bool CoinGameRules::SlotSpinAllowed(int spinsToday, int coins) {
    return spinsToday <= kSlotMaxSpins && (spinsToday == 1 || coins >= kSlotPlayCost);
}

int CoinGameRules::SlotSpinCost(int spinsToday) { return spinsToday == 1 ? 0 : kSlotPlayCost; }

int CoinGameRules::SlotInfoState(int spinsToday, int coins) {
    if (spinsToday <= 0) return 1;
    if (spinsToday > kSlotMaxSpins) return 4;
    return coins >= kSlotPlayCost ? 2 : 3;
}

std::string CoinGameRules::TodayKey() { return PUB_TmToStr(PUB_GetCurrentTime(), "%Y%m%d"); }

void DialLight::Start(int firstCell) {
    m_stepsAtPace = 0;
    m_frames = 0;
    m_pace = kFirstPace;
    m_lit = firstCell;
}

bool DialLight::Frame() {
    if (++m_frames < m_pace) return false;
    m_frames = 0;
    // Every third step raises the pace, so it passes 8 on step 21, at frame 105.
    if (++m_stepsAtPace > kStepsPerPace) {
        ++m_pace;
        m_stepsAtPace = 0;
    }
    m_lit = (m_lit + 1 + CoinGameRules::kDialCells) % CoinGameRules::kDialCells;
    return true;
}

}  // namespace ns_common
