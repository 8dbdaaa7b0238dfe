#pragma once
// Small services of the block games: the end-of-game hook, the block-popping game's state and
// the local date and time of its progress records.

namespace engine {
class Node;
}

// States of the block-popping game, which alone sets and reads them.
enum GameStates : int {
    GAMESTATE_INIT = 0,       // layer made, not yet entered
    GAMESTATE_SETUP = 1,      // level being set up, or the lucky item's animation running
    GAMESTATE_PLAYING = 2,    // taps and items are taken
    GAMESTATE_PAUSED = 3,
    GAMESTATE_LEVEL_END = 4,  // no moves left, end of level running
    GAMESTATE_OVER = 5,       // game over, or a new game being started
};

// Called with flag 1 when a game ends and with 0 from the game-over dialogs' interstitial
// callbacks; acts only when the flag matches the build region (1 in this app, so only the
// game-end calls): the rate-the-app prompt over node when it is due, else an interstitial. True
// when it acted.
bool Tetris_OverShow(int flag, engine::Node* node);

void setGameState(GameStates state);
GameStates getGameState();

// Size of the buffer that getCurrentTime fills.
constexpr int CURRENT_TIME_BUFFER = 20;
// Writes the local date and time as year, separator, month, separator, day, " ", hour ":" minute,
// none padded ("2025/3/7 9:5"); the buffer holds CURRENT_TIME_BUFFER characters. Returns the number
// of characters written.
int getCurrentTime(const char* separator, char* buffer);
