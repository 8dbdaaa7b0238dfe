/*
 * Decides what is shown when a game ends, holds the block-popping game's single state value and
 * formats the local time into a caller's buffer. The state is one plain variable without locking.
 */
#include "blocks/common/GameState.h"

#include <cstdio>
#include <ctime>

#include "common/PUB_FeatureSwitch.h"
#include "common/PUB_Time.h"
#include "common/QuenzilAd.h"
#include "shell/GameReputationLayer.h"

namespace {
GameStates g_gameState = GAMESTATE_LEVEL_END;
}

bool Tetris_OverShow(int flag, engine::Node* node) {
    const int region = PUB_getAppLocal();
    const bool acts = (flag != 0 && region == 1) || (flag == 0 && region == 0);
    if (!acts) return false;
    // The interstitial is the fallback: it is requested only when the prompt was not shown.
    if (!GameReputationLayer::showReputationDialog(node, 3, 3)) QuenzilAd::showInterstitial(1);
    return true;
}

void setGameState(GameStates state) { g_gameState = state; }

GameStates getGameState() { return g_gameState; }

int getCurrentTime(const char* separator, char* buffer) {
    if (!buffer) return 0;
    const char* sep = separator ? separator : "";
    const time_t now = PUB_GetCurrentTime();
    struct tm local = {};
    localtime_r(&now, &local);
    const int n = std::snprintf(buffer, CURRENT_TIME_BUFFER, "%d%s%d%s%d %d:%d", local.tm_year + 1900, sep,
                                local.tm_mon + 1, sep, local.tm_mday, local.tm_hour, local.tm_min);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // snprintf returns the length it wanted, not what fitted. With a long separator wanting 25
    // characters, 19 are in the buffer and 19 is returned.
    return n < CURRENT_TIME_BUFFER ? n : CURRENT_TIME_BUFFER - 1;
}
