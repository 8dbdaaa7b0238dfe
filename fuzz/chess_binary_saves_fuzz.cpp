// The Ludo and fight saves: fixed-size little-endian records and their range checks.
#include "FuzzSupport.h"
#include "flychess/FightFlyData.h"
#include "flychess/LudoData.h"

FUZZ_TARGET {
    fuzz::SetUp();
    Ludo_Data_S ludo;
    DecodeLudoData(data, size, &ludo);
    IsLudoDataPlayable(ludo);
    FightFlyData fight;
    fight.Decode(data, static_cast<int>(size));
    fight.IsValid();
    return 0;
}
