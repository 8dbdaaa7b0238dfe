#include "addone/N2048GameSetMode.h"

const N2048_GAME_SET_MODE GAME_SET_MODE_ADDONE = {
    11,
    "ADDONE",
    "点我加一",
    "Numbrava",
    "Numbrava.png",
    "Numbrava_en.png",
    "bestScoreADDONE",
    "curscoreADDONE",
    "targetADDONE",
    "positionADDONE",
    "positionPreADDONE",
    "costtimeADDONE",
    "stepcountADDONE",
    "loadoldADDONE",
    "buyrefreshADDONE",
    "buychangeNumberADDONE",
    "buyhammerADDONE",
    "buyundoADDONE",
    "buyhalfADDONE",
    "buypausetimeADDONE",
    0,
    5,
    5,
    11,
};

// Initialised in this file after the constant above, so the copy sees it filled.
N2048_GAME_SET_MODE N2048_CurGameSet = GAME_SET_MODE_ADDONE;
