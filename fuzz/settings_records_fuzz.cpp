// The block games' settings and prop-count records.
#include "FuzzSupport.h"
#include "blocks/common/PropConfig.h"
#include "blocks/common/TetrisConfig.h"

// Stores the same bytes as two record files, then builds both objects from them and uses one
// getter of each.
FUZZ_TARGET {
    fuzz::SetUp();
    fuzz::WriteRecordFile("fuzz_tetris.dat", data, size);
    fuzz::WriteRecordFile("fuzz_prop.dat", data, size);
    TetrisConfig settings("fuzz_tetris.dat");
    PropConfig props("fuzz_prop.dat");
    return settings.getPlayMode() + props.getAddCell() > 1 << 30;
}
