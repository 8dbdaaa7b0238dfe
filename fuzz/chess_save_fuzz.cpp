// The classic chess save ("GameData.vyk": JSON in a record file).
#include <vector>

#include "FuzzSupport.h"
#include "flychess/CGameData.h"

FUZZ_TARGET {
    fuzz::SetUp();
    fuzz::WriteRecordFile("fuzz_game.vyk", data, size);
    CGameData save("fuzz_game.vyk");
    std::vector<AirplaneInfo> planes;
    int index = 0, points = 0, over = 0;
    int ranks[CGameData::kRankCount];
    save.ReadData("GameData", planes, index, points, over, ranks);
    return 0;
}
