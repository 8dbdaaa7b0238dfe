/*
 * Converts the Ludo save record to and from a fixed byte layout and judges whether a decoded
 * record describes a position that can be played on. Both directions go through an array of 32-bit
 * words: one pair of helpers fixes the order of the fields, the other the byte order within a
 * word. Decoding accepts short or null input and does not judge the values, so the playability
 * check has to follow before the numbers are used as colours or positions.
 */
#include "flychess/LudoData.h"

#include <cstring>

namespace {

const int kWords = LUDO_DATA_SIZE / 4;

// The lowest byte goes first whatever the machine's own byte order; the value 6 is stored as 6, 0,
// 0, 0.
void putWord(unsigned char* out, int word, uint32_t value) {
    for (int b = 0; b < 4; ++b) out[4 * word + b] = static_cast<unsigned char>(value >> (8 * b));
}

uint32_t getWord(const unsigned char* in, int word) {
    uint32_t value = 0;
    // The cast comes before the shift because a byte would otherwise be promoted to a signed int,
    // and a high byte shifted by 24 could overflow it.
    for (int b = 0; b < 4; ++b) value |= static_cast<uint32_t>(in[4 * word + b]) << (8 * b);
    return value;
}

// The record as 156 words in file order.
void toWords(const Ludo_Data_S& r, uint32_t* w) {
    // The order of these calls is the file format, and fromWords must read in the same order. The
    // total is 7 + 16 * 9 + 4 + 1 = 156 words, which must equal kWords.
    int k = 0;
    auto put = [&](int32_t v) { w[k++] = static_cast<uint32_t>(v); };
    put(r.state);
    put(r.curColour);
    put(r.dicePoint);
    put(r.lastDicePoint);
    put(r.orientation);
    put(r.level);
    put(r.takeOffRule);
    for (const Ludo_Piece_Record_S& p : r.pieces) {
        put(p.used);
        put(p.colour);
        put(p.number);
        put(p.numberWord);
        put(p.pieceColour);
        put(p.index);
        put(p.kind);
        put(p.order);
        uint32_t bits;
        // Copies the bit pattern of the float; a cast would convert the number and lose its
        // fraction.
        memcpy(&bits, &p.baseScale, 4);
        w[k++] = bits;
    }
    for (int32_t v : r.rank) put(v);
    put(r.sixCount);
}

void fromWords(const uint32_t* w, Ludo_Data_S* r) {
    int k = 0;
    auto get = [&]() { return static_cast<int32_t>(w[k++]); };
    r->state = get();
    r->curColour = get();
    r->dicePoint = get();
    r->lastDicePoint = get();
    r->orientation = get();
    r->level = get();
    r->takeOffRule = get();
    for (Ludo_Piece_Record_S& p : r->pieces) {
        p.used = get();
        p.colour = get();
        p.number = get();
        p.numberWord = get();
        p.pieceColour = get();
        p.index = get();
        p.kind = get();
        p.order = get();
        const uint32_t bits = w[k++];
        memcpy(&p.baseScale, &bits, 4);
    }
    for (int32_t& v : r->rank) v = get();
    r->sixCount = get();
}

}  // namespace

void EncodeLudoData(const Ludo_Data_S& record, unsigned char out[LUDO_DATA_SIZE]) {
    uint32_t words[kWords];
    toWords(record, words);
    for (int i = 0; i < kWords; ++i) putWord(out, i, words[i]);
}

void DecodeLudoData(const unsigned char* data, size_t length, Ludo_Data_S* record) {
    unsigned char bytes[LUDO_DATA_SIZE] = {};
    // Bytes beyond the record are ignored, and those the input lacks stay zero.
    if (data) memcpy(bytes, data, length < sizeof bytes ? length : sizeof bytes);
    uint32_t words[kWords];
    for (int i = 0; i < kWords; ++i) words[i] = getWord(bytes, i);
    fromWords(words, record);
    if (!data || length < LUDO_DATA_SIZE) record->sixCount = record->dicePoint == 6 ? 1 : 0;
}

bool IsLudoDataPlayable(const Ludo_Data_S& r) {
    if (r.curColour < 0 || r.curColour > 3 || r.orientation < 0 || r.orientation > 3) return false;
    if (r.dicePoint != -1 && (r.dicePoint < 1 || r.dicePoint > 6)) return false;
    if (r.sixCount < 0 || r.sixCount > 3) return false;
    for (int32_t rank : r.rank)
        if (rank < 0 || rank > 4) return false;
    int perColour[4] = {};
    bool seen[4][4] = {};
    int kindOf[4] = {-1, -1, -1, -1};
    for (const Ludo_Piece_Record_S& p : r.pieces) {
        if (p.used == 0) continue;
        // Anything but 0 or 1 here marks a damaged record.
        if (p.used != 1) return false;
        if (p.colour < 0 || p.colour > 3 || p.number < 0 || p.number > 3) return false;
        if (p.index < -1 || p.index > 56) return false;
        if (p.kind != 0 && p.kind != 1) return false;
        // The ranges were checked above, so colour and number can index the arrays. A repeated
        // pair would overwrite one piece with another on loading.
        if (seen[p.colour][p.number]) return false;
        // One seat plays all pieces of a colour, so they must agree on the kind; -1 means no piece
        // of the colour has been met yet.
        if (kindOf[p.colour] != -1 && kindOf[p.colour] != p.kind) return false;
        seen[p.colour][p.number] = true;
        kindOf[p.colour] = p.kind;
        ++perColour[p.colour];
    }
    for (int c = 0; c < 4; ++c)
        if (perColour[c] != 0 && perColour[c] != 4) return false;
    // By now a colour has either none or all four pieces, so this rejects a turn that belongs to
    // an absent colour.
    return perColour[r.curColour] == 4;
}
