#pragma once
// The Ludo save "LudoChess.data": one record of little-endian 32-bit words, written at once after
// every roll, every move and every passed turn or removal. The first 620 bytes are the record
// older versions wrote and read; one word after them keeps the current colour's sixes of the
// turn. A 620-byte file still loads (its count is taken from the waiting value).
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct Ludo_Piece_Record_S {
    int32_t used;     // 1, or 0 for an empty record
    int32_t colour;   // with number, the piece's place in the game
    int32_t number;   // 0..3 within the colour
    int32_t numberWord;  // the piece's own number word (0 for every piece)
    int32_t pieceColour;
    int32_t index;    // -1 in the base, 0..56 on the route
    int32_t kind;     // the seat kind of its colour
    int32_t order;    // place in the stack on its cell
    float baseScale;
};

struct Ludo_Data_S {
    int32_t state;  // 0 game in progress, 1 game over
    int32_t curColour;
    int32_t dicePoint;  // -1 when no value waits
    int32_t lastDicePoint;
    int32_t orientation;
    int32_t level;
    int32_t takeOffRule;
    Ludo_Piece_Record_S pieces[16];
    int32_t rank[4];  // 0 for a colour without a die
    int32_t sixCount;  // sixes the current colour rolled in this turn, 0..3
};
#pragma pack(pop)
static_assert(sizeof(Ludo_Piece_Record_S) == 36, "a piece record is 36 bytes");
static_assert(sizeof(Ludo_Data_S) == 624, "the Ludo save is 624 bytes");

enum {
    LUDO_DATA_SIZE = 624,
    LUDO_DATA_SIZE_620 = 620,  // without the six count
    LUDO_STATE_PLAYING = 0,
    LUDO_STATE_OVER = 1,
};

// The record as its bytes.
void EncodeLudoData(const Ludo_Data_S& record, unsigned char out[LUDO_DATA_SIZE]);
// Reads at most LUDO_DATA_SIZE bytes; a shorter record leaves the rest zero, except that a record
// without the six count counts a waiting 6 as the turn's first.
void DecodeLudoData(const unsigned char* data, size_t length, Ludo_Data_S* record);
// Whether a game in progress can be continued from the record: colours, piece numbers,
// positions, seat kinds, ranks and the waiting value in their ranges, no piece twice, every playing
// colour with its four pieces, and the current colour among them.
bool IsLudoDataPlayable(const Ludo_Data_S& record);
