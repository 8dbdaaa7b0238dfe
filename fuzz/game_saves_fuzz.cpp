// The binary saves of the tetromino, capsule and hexagon line-clear games and the block-popping
// game's save ("standard.data": a JSON object holding the grid snapshots), read back and checked
// as the games read them.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "blocks/capsule/MarioSaveFile.h"
#include "blocks/hexline/HexBoard.h"
#include "blocks/hexline/HexSaveFile.h"
#include "blocks/popping/PopBoard.h"
#include "blocks/tetromino/TetrisSaveFile.h"

FUZZ_TARGET {
    fuzz::SetUp();
    const int n = static_cast<int>(size);
    TetrisSaveRecord tetris;
    if (TetrisSaveDecode(data, n, &tetris)) TetrisSaveIsPlayable(tetris);
    static MarioGameArch capsule;  // 39 kB: kept off the stack
    if (MarioSaveDecode(data, n, &capsule)) MarioSaveIsPlayable(capsule);
    std::vector<unsigned char> hexBytes(HEX_DATA_SIZE, 0);
    for (size_t i = 0; i < size && i < HEX_DATA_SIZE; ++i) hexBytes[i] = data[i];
    HexData hex;
    DecodeHexData(hexBytes.data(), &hex);
    static HexBoard board("fuzz_hex.data");
    board.ContinueGame(hex);
    PopBoard pop;
    pop.setColorTotal(PopBoard::MAX_COLORS);
    if (pop.readSave(reinterpret_cast<const char*>(data), size, 0)) {
        pop.loadSnapshot(pop.getPreviousSnapshot());
        pop.loadSnapshot(pop.getCurrentSnapshot());
    }
    pop.loadSnapshot(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
