#pragma once
// The drag-and-drop game's save: one game kept as JSON in the record file "data.json".
#include <cstdint>
#include <memory>

class CFileRD;

constexpr int FREE_SAVE_CELLS = 100;
constexpr int FREE_SAVE_SLOTS = 3;

struct SAVE_DATA_VALUE {
    uint8_t saved = 0;  // 1 while a game is under way
    int32_t score = 0;
    int32_t best = 0;
    // Row-major, row 0 the bottom row: 0 empty, 1 to 5 a colour.
    int8_t cells[FREE_SAVE_CELLS] = {};
    // Tray slots 1 to 3; 0 for an empty slot.
    int32_t shapeIds[FREE_SAVE_SLOTS] = {};
};

class FreeSaveFile {
public:
    explicit FreeSaveFile(const char* fileName = "data.json");
    // Finishes a deferred write still waiting.
    ~FreeSaveFile();
    FreeSaveFile(const FreeSaveFile&) = delete;
    FreeSaveFile& operator=(const FreeSaveFile&) = delete;

    // A finished game (saved 0) is written at once, a game under way through the deferred writer.
    void saveLocalData(const SAVE_DATA_VALUE& record);
    // The stored record. A missing, damaged or foreign file reads as no game and best 0; a game
    // whose shape ids lie outside the shape table or whose cells are neither empty nor a colour
    // reads as no game, keeping its best score.
    SAVE_DATA_VALUE getLocalData();

private:
    std::unique_ptr<CFileRD> m_file;
    // What this object last handed to the file, so that a read right after a deferred write sees
    // it even before the writer thread has put it on disk.
    bool m_hasLast = false;
    SAVE_DATA_VALUE m_last;
};

// False for a game that must not be resumed: a shape id outside the shape table (0 is an empty
// slot) or a cell that is neither empty nor a colour once folded.
bool FreeSaveIsPlayable(const SAVE_DATA_VALUE& record);
// The cell value a resumed game shows for a saved one: values of 6 and more fold onto the colours.
int FreeSaveCellColor(int saved);
