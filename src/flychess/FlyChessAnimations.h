#pragma once
// The animations of the local aeroplane chess that follow the skins in use, made once into the
// engine's animation cache and played by name.

// The die rolling (eight frames of the dice skin in use).
extern const char* const FLY_DICE_ANI_NAME;       // "FlyChessDiceAniName"
// The extra effect of the dice skins that have one; absent for the others.
extern const char* const FLY_DICE2_ANI_NAME;      // "FlyChessDice2AniName"
// The exhaust behind a human's moving plane; absent for plane skins without exhaust frames.
extern const char* const FLY_PENQI_ANI_NAME;      // "FlyChessPenqiAniName"

// Replaces the three animations by those of the dice and plane skins in use.
void LoadDiceAni();
